#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <atomic>

class ImageWrapper;
struct ImageFormat;

// The decoder of one picture file, owned by its wrapper, which outlives it. Created, loaded and
// first read on the thread that makes the wrapper; the classes that are read from other threads
// afterwards keep their own lock.
class ImageBase
{
public:
    static constexpr qint64 kDefaultPixelBudget = 104857600;

    explicit ImageBase(ImageWrapper *owner);
    virtual ~ImageBase();
    ImageBase(const ImageBase &) = delete;
    ImageBase &operator=(const ImageBase &) = delete;

    virtual bool load(ImageFormat *format) = 0;
    // The frame's size as shown.
    virtual QSize imageSize(int frame) const = 0;
    virtual int frameCount() const = 0;
    virtual QPixmap pixmapAt(int frame, int width, int height) = 0;
    // The frame as shown: turned and mirrored by the picture's EXIF orientation.
    virtual QImage imageAt(int frame, int width, int height) = 0;
    // The frame before any orientation.
    virtual QImage frameImage(int frame) = 0;
    virtual bool setIgnoreOrientation(bool ignore);
    virtual void setPixelBudget(const qint64 &pixels);
    virtual void setAllowScaledDecode(bool allow);

protected:
    // The EXIF orientation that pictures go out with: 1 while orientation is ignored.
    int shownOrientation() const;

    ImageWrapper *const m_owner;
    // Set by every picture request, which may come from several threads.
    std::atomic<bool> m_ignoreOrientation { false };
    qint64 m_pixelBudget = kDefaultPixelBudget;
};
