/*
 * Holds a decoded picture and puts off its pixel conversion until image() is called. Scaling works
 * on the unconverted pixels and leaves the noted format pending.
 */
#include "platform/photokit/KitBitmap.h"

namespace platform {

bool KitBitmap::size(int &width, int &height) const
{
    if (m_image.isNull())
        return false;
    width = m_image.width();
    height = m_image.height();
    return true;
}

std::unique_ptr<IKBitmap> KitBitmap::ConvertToFormat(int format, int) const
{
    if (format != kFormatRgb888 || m_image.isNull())
        return nullptr;
    // The new frame shares the pixel data through QImage's implicit sharing; this frame keeps its
    // own format.
    return std::unique_ptr<IKBitmap>(new KitBitmap(m_image, QImage::Format_RGB888));
}

bool KitBitmap::Scale(int width, int height, int mode, int)
{
    if (width <= 0 || height <= 0 || (mode != kScaleFast && mode != kScaleSmooth)
        || m_image.isNull())
        return false;
    m_image
        = m_image.scaled(width, height, Qt::IgnoreAspectRatio,
                         mode == kScaleSmooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    return !m_image.isNull();
}

const QImage &KitBitmap::image() const
{
    if (m_pendingFormat != QImage::Format_Invalid) {
        m_image = m_image.convertToFormat(m_pendingFormat);
        // Clearing the mark keeps later reads from converting again.
        m_pendingFormat = QImage::Format_Invalid;
    }
    return m_image;
}

} // namespace platform
