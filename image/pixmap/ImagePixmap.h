#pragma once

#include "image/model/ImageBase.h"

#include <QRecursiveMutex>
#include <QVector>

class QImageReader;

// The decoder of every format without one of its own, and the second try for a GIF that its
// own decoder rejects. load() runs once on the thread that makes the wrapper; afterwards frames
// are read from any thread under the frame lock and turned outside it.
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

    bool loadFallbackByQt(ImageFormat *format);

private:
    struct OrientedFrame
    {
        int orientation = 0;
        int frame = -1;
        QImage image;
    };

    void readQtFrames(QImageReader &reader);
    void shrinkToScreenIfOverBudget(QImageReader &reader, const ImageFormat &format);
    QImage cachedOrientedFrame(int frame, int orientation) const;
    static QImage orientedForImage(const QImage &frame, int orientation);
    static QImage orientedForPixmap(const QImage &frame, int orientation);

    QVector<QImage> m_frames;
    mutable QRecursiveMutex m_frameLock;
    bool m_allowScaledDecode = true;
    OrientedFrame m_orientedCache;
};
