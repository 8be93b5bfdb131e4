#pragma once

#include "platform/photokit/FrameSource.h"

#include <QByteArray>

struct heif_context;
struct heif_image_handle;

namespace platform {

// The primary picture of an HEIF container through libheif, which applies the container's
// rotation and mirroring itself unless asked to keep the picture as stored.
class HeifFrameSource : public FrameSource
{
public:
    HeifFrameSource(const QByteArray &bytes, bool asStored);
    ~HeifFrameSource() override;
    HeifFrameSource(const HeifFrameSource &) = delete;
    HeifFrameSource &operator=(const HeifFrameSource &) = delete;

    bool size(int &width, int &height) override;
    void setDecodeSize(const QSize &size) override;
    int frameCount() override;
    QImage readFrame() override;

    // The EXIF block of the primary picture, beginning with its TIFF header; empty when none.
    QByteArray exifBlock() const;

private:
    bool m_asStored;
    QSize m_decodeSize;
    bool m_frameRead = false;
    heif_context *m_context = nullptr;
    heif_image_handle *m_primary = nullptr;
};

} // namespace platform
