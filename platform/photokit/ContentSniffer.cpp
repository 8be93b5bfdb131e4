/*
 * Decides a picture's format, and the decoder for it, from its bytes. Fixed signatures are tried
 * first; only when none matches is Qt's reader asked, and its format name is then mapped to a
 * suffix. A signature whose format has no decoder here still answers a suffix, with the backend
 * left at None. Bytes that neither step recognises give an empty suffix.
 */
#include "platform/photokit/ContentSniffer.h"

#include <QBuffer>
#include <QImageReader>
#include <QMap>
#include <QStringList>
#include <libheif/heif.h>

namespace platform {

namespace {

// Qt plug-in names whose format owns several suffixes of the registry; the first is answered
// when the file's own suffix is not one of them.
const QMap<QByteArray, QStringList> &suffixFamilies()
{
    // Lookups are exact, so the keys are lower case and both spellings of JPEG and TIFF are
    // listed.
    static const QMap<QByteArray, QStringList> families {
        { "jpeg", { "jpg", "jpeg", "jpe", "jfif", "tbi" } },
        { "jpg", { "jpg", "jpeg", "jpe", "jfif", "tbi" } },
        { "tiff", { "tif", "tiff" } },
        { "tif", { "tif", "tiff" } },
        { "psd", { "psd", "psb" } },
        { "wbmp", { "wbmp", "wap", "wbm" } },
        { "heif", { "heic" } },
    };
    return families;
}

bool startsWith(const QByteArray &bytes, const char *signature, int length, int offset = 0)
{
    // The size is tested before memcmp runs, so input that is too short is a mismatch and not a
    // read past its end.
    return bytes.size() >= offset + length
        && memcmp(bytes.constData() + offset, signature, size_t(length)) == 0;
}

bool isHeic(const QByteArray &bytes)
{
    // The size, type and major brand of the leading ftyp box fill 12 bytes; fewer cannot name a
    // brand.
    if (bytes.size() < 12)
        return false;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const QByteArray mime(heif_get_file_mime_type(data, bytes.size()));
    // The library also names types such as image/jpeg and image/avif; those are left to the later
    // checks.
    return mime == "image/heic" || mime == "image/heif";
}

bool isWmf(const QByteArray &bytes)
{
    return startsWith(bytes, "\xD7\xCD\xC6\x9A", 4) || startsWith(bytes, "\x01\x00\x09\x00", 4)
        || startsWith(bytes, "\x02\x00\x09\x00", 4);
}

bool isEmf(const QByteArray &bytes)
{
    // Four bytes this plain could open many files, so the mark at byte 40 must match too, which
    // takes at least 44 bytes.
    return startsWith(bytes, "\x01\x00\x00\x00", 4) && startsWith(bytes, " EMF", 4, 40);
}

SniffedFormat only(const char *suffix, PictureBackend backend = PictureBackend::None)
{
    return { QString::fromLatin1(suffix), backend, QByteArray() };
}

} // namespace

SniffedFormat ContentSniffer::sniff(const QByteArray &bytes, const QString &nameSuffix)
{
    SniffedFormat format = sniffBySignature(bytes);
    // The suffix is lowered here because suffixForQtFormat compares it as given.
    return format.suffix.isEmpty() ? sniffByQt(bytes, nameSuffix.toLower()) : format;
}

QString ContentSniffer::suffixForQtFormat(const QByteArray &qtFormat, const QString &nameSuffix)
{
    const QByteArray format = qtFormat.toLower();
    const QStringList family = suffixFamilies().value(format);
    if (family.isEmpty())
        return QString::fromLatin1(format);
    // For "jpeg", the name suffix "jpe" is kept while "png" gives "jpg".
    return family.contains(nameSuffix) ? nameSuffix : family.first();
}

// Goes by the suffix alone, in either case. sniff never answers the Raw backend, so a caller has
// to ask this separately.
bool ContentSniffer::isRawSuffix(const QString &suffix)
{
    static const QStringList raw { "crw", "cr2", "cr3", "arw", "nef", "raf",
                                   "dng", "pef", "orf", "mrw", "x3f", "rw2" };
    return raw.contains(suffix.toLower());
}

SniffedFormat ContentSniffer::sniffBySignature(const QByteArray &bytes)
{
    if (isHeic(bytes))
        return only("heic", PictureBackend::Heif);
    if (startsWith(bytes, "qoif", 4))
        return only("qoi", PictureBackend::Qoi);
    if (startsWith(bytes, "II\xBC", 3))
        return only("wdp", PictureBackend::Jxr);
    if (isWmf(bytes))
        return only("wmf");
    if (isEmf(bytes))
        return only("emf");
    if (startsWith(bytes, "PK\x03\x04", 4))
        return only("xmind");
    if (startsWith(bytes, "%PDF", 4))
        return only("ai");
    return {};
}

SniffedFormat ContentSniffer::sniffByQt(const QByteArray &bytes, const QString &nameSuffix)
{
    // Wraps the caller's bytes without copying them; the buffer ends with this call, before the
    // bytes can go away.
    QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    const QByteArray qtFormat = QImageReader::imageFormat(&buffer).toLower();
    if (qtFormat.isEmpty())
        return {};
    return { suffixForQtFormat(qtFormat, nameSuffix), PictureBackend::Qt, qtFormat };
}

} // namespace platform
