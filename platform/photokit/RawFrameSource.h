#pragma once

#include "platform/photokit/FrameSource.h"

#include <QByteArray>
#include <memory>

class LibRaw;

namespace platform {

// Camera RAW through LibRaw. Frames come out as the sensor stores them (no turn of the camera's
// own): the picture model turns them by the EXIF orientation like every other picture.
class RawFrameSource : public FrameSource
{
public:
    RawFrameSource(const QByteArray &bytes, bool preferPreview);
    ~RawFrameSource() override;

    // Whether LibRaw recognised the bytes as camera RAW.
    bool isOpen() const { return m_open; }

    bool size(int &width, int &height) override;
    void setDecodeSize(const QSize &size) override;
    int frameCount() override;
    QImage readFrame() override;

private:
    QImage previewFrame();
    QImage developedFrame();
    QImage scaledToDecodeSize(QImage frame) const;

    std::unique_ptr<LibRaw> m_raw;
    bool m_open = false;
    bool m_preferPreview;
    bool m_frameRead = false;
    QSize m_decodeSize;
};

} // namespace platform
