#pragma once

#include "platform/photokit/FrameSource.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace platform {

// Qt's image plug-ins (with the extra formats of the image-format plug-in packages). JPEG scales
// in the decoder itself; the other formats decode whole and are scaled afterwards.
class QtFrameSource : public FrameSource
{
public:
    QtFrameSource(const QByteArray &bytes, const QByteArray &format);

    bool size(int &width, int &height) override;
    void setDecodeSize(const QSize &size) override;
    int frameCount() override;
    QImage readFrame() override;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
    QSize m_decodeSize;
};

} // namespace platform
