#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Which decoder of the layer reads a picture.
enum class PictureBackend { None, Qt, Heif, Raw, Qoi, Jxr };

struct SniffedFormat
{
    // The registry's suffix of the content's format; empty when nothing recognises it.
    QString suffix;
    PictureBackend backend = PictureBackend::None;
    // The Qt image plug-in's format name when backend is Qt.
    QByteArray qtFormat;
};

// Tells a picture's format from its bytes, never from its name: the name's suffix only picks
// which of the format's own suffixes is answered (a JPEG named .jpeg stays "jpeg", one named
// .png becomes "jpg").
class ContentSniffer
{
public:
    static SniffedFormat sniff(const QByteArray &bytes, const QString &nameSuffix);
    static bool isRawSuffix(const QString &suffix);
    // The registry's suffix for a format that Qt's reader names.
    static QString suffixForQtFormat(const QByteArray &qtFormat, const QString &nameSuffix);

private:
    static SniffedFormat sniffBySignature(const QByteArray &bytes);
    static SniffedFormat sniffByQt(const QByteArray &bytes, const QString &nameSuffix);
};

} // namespace platform
