#pragma once

#include "platform/photokit/FrameSource.h"

#include <QByteArray>

namespace platform {

// The "Quite OK Image" format, which no installed image plug-in reads.
class QoiFrameSource : public FrameSource
{
public:
    // The reference decoder's own limit on the pixels of one picture.
    static constexpr qint64 kMaxPixels = 400000000;

    explicit QoiFrameSource(const QByteArray &bytes);

    bool size(int &width, int &height) override;
    void setDecodeSize(const QSize &size) override;
    int frameCount() override;
    QImage readFrame() override;

private:
    QImage decode() const;

    QByteArray m_bytes;
    quint32 m_width = 0;
    quint32 m_height = 0;
    quint8 m_channels = 0;
    QSize m_decodeSize;
    bool m_frameRead = false;
};

} // namespace platform
