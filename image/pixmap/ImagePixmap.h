#pragma once

#include "image/model/ImageBase.h"

#include <QVector>
#include <memory>
#include <mutex>

class QImageReader;

namespace platform {
class IKBitmapFactory;
class IKBitmapReader;
} // namespace platform

// The decoder of every format without one of its own, and the second try for a GIF that its
// own decoder rejects: the photo-kit layer first (still, animated, XMind, camera RAW, HEIC), the
// codec plug-ins for AI pictures, Qt's reader last. load() runs once on the thread that makes
// the wrapper; afterwards frames are read from any thread under the frame lock and turned
// outside it. Each outcome of load() is reported as a usage event with its code.
class ImagePixmap : public ImageBase
{
public:
    explicit ImagePixmap(ImageWrapper *owner);
    ~ImagePixmap() override;

    bool load(ImageFormat *format) override;
    QSize imageSize(int frame) const override;
    int frameCount() const override;
    QPixmap pixmapAt(int frame, int width, int height) override;
    QImage imageAt(int frame, int width, int height) override;
    QImage frameImage(int frame) override;
    void setAllowScaledDecode(bool allow) override;

    bool tryRegisterHeicSdkCodec();
    bool loadFallbackByQt(ImageFormat *format);
    bool loadDefault(ImageFormat *format);
    bool loadAnimatedImage(ImageFormat *format);
    bool loadXMind(ImageFormat *format);

private:
    struct KitSession
    {
        std::unique_ptr<platform::IKBitmapFactory> factory;
        std::unique_ptr<platform::IKBitmapReader> reader;
    };

    struct OrientedFrame
    {
        int orientation = 0;
        int frame = -1;
        QImage image;
    };

    bool loadAi(ImageFormat *format);
    bool decodeGuarded(ImageFormat *format);
    bool decodeByPhotoKit(ImageFormat *format);
    bool loadByQtOrReport(ImageFormat *format);
    void report(bool result, int code) const;
    bool openKit(const char *function, ImageFormat *format, KitSession &session) const;
    bool setRawPreview(const char *function, KitSession &session) const;
    bool knownSize(platform::IKBitmapReader &reader, const char *function, int *width,
                   int *height) const;
    void refuseAboveHardCap(qint64 pixels) const;
    void readKitFrames(platform::IKBitmapReader &reader, int count, const char *function, bool raw,
                       bool icon);
    void readQtFrames(QImageReader &reader);
    bool shrinkToScreenIfOverBudget(QImageReader &reader, const ImageFormat &format);
    QImage cachedOrientedFrame(int frame, int orientation) const;

    QVector<QImage> m_frames;
    mutable std::recursive_mutex m_frameLock;
    bool m_allowScaledDecode = true;
    OrientedFrame m_orientedCache;
};
