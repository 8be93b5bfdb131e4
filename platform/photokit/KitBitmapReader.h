#pragma once

#include "platform/photokit/ContentSniffer.h"
#include "platform/photokit/IKBitmapReader.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace platform {

class FrameSource;

// The linked layer's reader. A file is read into memory once, after the regular-file check: it
// is never mapped, so a file cut short while it is decoded cannot bring the process down. The
// decoder behind the reader is chosen from the content when it is first needed.
class KitBitmapReader : public IKBitmapReader
{
public:
    // Files above this are not read at all.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

    KitBitmapReader();
    ~KitBitmapReader() override;

    bool setStream(const std::shared_ptr<IKMemoryStream> &stream) override;
    bool open(const QString &path) override;
    QString formatName() override;
    bool setModeA(bool on) override;
    bool size(int &width, int &height) override;
    bool setDecodeSize(int width, int height) override;
    bool setModeB(bool on) override;
    std::unique_ptr<IKBitmap> readFrame() override;
    bool nextIconImage() override;
    int frameCount() override;
    bool setOption(int id, const IKVarValue &value) override;
    bool hasMetadata(int kind) override;
    std::unique_ptr<IKMetadataReader> metadataReader() override;
    bool setModeC(bool on) override;
    int lastErrorCode() const override { return m_errorCode; }
    QString lastErrorMessage() const override { return m_errorMessage; }

private:
    void resetDecoding();
    const SniffedFormat &format();
    FrameSource *source();
    std::unique_ptr<FrameSource> makeSource();
    std::unique_ptr<IKMetadataReader> readMetadata();
    bool fail(int code, const QString &message);

    QByteArray m_bytes;
    std::shared_ptr<IKMemoryStream> m_stream;
    QString m_nameSuffix;
    bool m_byContent = true;
    bool m_asStored = false;
    bool m_premultiplied = false;
    bool m_rawPreview = false;
    QSize m_decodeSize;
    bool m_formatKnown = false;
    SniffedFormat m_format;
    std::unique_ptr<FrameSource> m_source;
    int m_errorCode = 0;
    QString m_errorMessage;
};

} // namespace platform
