/*
 * Reads frames from memory through QImageReader, which pulls its data from m_buffer over m_bytes.
 * Each readFrame call asks the reader for the next image, so the decode size must be set before
 * the first one.
 */
#include "platform/photokit/QtFrameSource.h"

#include "platform/photokit/DecodeLimit.h"

namespace platform {

// The bytes are only referenced and must outlive this object.
QtFrameSource::QtFrameSource(const QByteArray &bytes, const QByteArray &format)
    : m_bytes(QByteArray::fromRawData(bytes.constData(), bytes.size()))
    , m_buffer(&m_bytes)
{
    m_buffer.open(QIODevice::ReadOnly);
    m_reader.setDevice(&m_buffer);
    m_reader.setFormat(format);
    m_reader.setAutoTransform(false);
}

bool QtFrameSource::size(int &width, int &height)
{
    const QSize stored = DecodeLimit::storedSize(m_reader);
    if (!stored.isValid())
        return false;
    width = stored.width();
    height = stored.height();
    return true;
}

void QtFrameSource::setDecodeSize(const QSize &size)
{
    m_decodeSize = size;
    // Handlers without this option decode at full size, and readFrame scales the result.
    if (m_reader.supportsOption(QImageIOHandler::ScaledSize))
        m_reader.setScaledSize(size);
}

int QtFrameSource::frameCount()
{
    // A count of 0 can mean that the format cannot tell, so canRead decides.
    const int count = m_reader.imageCount();
    if (count > 0)
        return count;
    return m_reader.canRead() ? 1 : -1;
}

QImage QtFrameSource::readFrame()
{
    QImage frame = m_reader.read();
    if (!frame.isNull() && m_decodeSize.isValid() && frame.size() != m_decodeSize)
        frame = frame.scaled(m_decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return frame;
}

} // namespace platform
