#pragma once

#include "image/model/ImageBase.h"

#include <QByteArray>
#include <QMutex>

// GIF pictures: the file is read into memory once, every frame's records are checked, and frame 0
// is decoded at its own size. A GIF that fails here is decoded again by the default decoder. The
// kept bytes let pixmapAt decode frame 0 afresh under the decode mutex, from any thread.
class ImageGif : public ImageBase
{
public:
    // Larger files are left to the default decoder.
    static constexpr qint64 kMaxFileBytes = qint64(512) << 20;

    explicit ImageGif(ImageWrapper *owner);
    ~ImageGif() override;

    bool load(ImageFormat *format) override;
    QSize imageSize(int frame) const override;
    int frameCount() const override;
    QPixmap pixmapAt(int frame, int width, int height) override;
    QImage imageAt(int frame, int width, int height) override;
    QImage frameImage(int frame) override;

    QImage rawImageForSave(int frame, int width, int height) const;

private:
    QImage decodeFrame() const;

    QSize m_pictureSize;
    QImage m_frame0;
    QByteArray m_bytes;
    mutable QMutex m_decodeMutex;
};
