#pragma once

#include "platform/photokit/IKBitmap.h"

#include <QImage>

namespace platform {

// A frame of the linked layer: the decoded picture itself.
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

    const QImage &image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace platform
