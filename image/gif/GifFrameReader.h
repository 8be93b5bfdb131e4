#pragma once

#include <QByteArray>
#include <QImage>

// Walks the records of a GIF held in memory with giflib. Every image descriptor must lie inside
// the logical screen and every graphic control extension must be well formed; only frame 0's
// pixels are decoded, the data of later frames is skipped unread.
class GifFrameReader
{
public:
    enum class Walk { WholeFile, UpToFrame0 };

    explicit GifFrameReader(const QByteArray &bytes);

    // Frame 0 at its own size in premultiplied ARGB; null when the file fails a check, or when
    // frame 0 holds more than maxPixels.
    QImage frame0(Walk walk, qint64 maxPixels) const;

private:
    QByteArray m_bytes;
};
