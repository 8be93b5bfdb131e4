#pragma once

#include "platform/photokit/IKBitmap.h"

#include <QImage>

namespace platform {

// A frame of the linked layer: the decoded picture itself.
//
// A conversion is only noted, and done on the first read of the pixels: a frame converted and
// then scaled down is scaled first, so the conversion touches the small frame, not the decoded
// one; the two orders differ only by the scaler's rounding. A frame is used by one thread at a
// time.
class KitBitmap : public IKBitmap
{
public:
    explicit KitBitmap(QImage image)
        : m_image(std::move(image))
    {
    }

    bool isEmpty() const override { return m_image.isNull(); }
    int dotsPerMeterX() const override { return m_image.dotsPerMeterX(); }
    int dotsPerMeterY() const override { return m_image.dotsPerMeterY(); }
    bool size(int &width, int &height) const override;
    std::unique_ptr<IKBitmap> ConvertToFormat(int format, int) const override;
    bool Scale(int width, int height, int mode, int) override;

    const QImage &image() const;

private:
    KitBitmap(QImage image, QImage::Format pending)
        : m_image(std::move(image))
        , m_pendingFormat(pending)
    {
    }

    mutable QImage m_image;
    mutable QImage::Format m_pendingFormat = QImage::Format_Invalid;
};

} // namespace platform
