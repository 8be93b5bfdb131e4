#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// Decodes the formats that only a codec plug-in reads (AI pictures). Called on whatever thread
// decodes the picture.
class CodecPluginDecoder
{
public:
    virtual ~CodecPluginDecoder() = default;
    // The file's frames; empty when no plug-in can decode it now.
    virtual QVector<QImage> decodeWithCodecPlugin(const QString &path) = 0;
};
