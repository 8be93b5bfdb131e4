#include "platform/thumbnails/FreedesktopThumbnailCache.h"

#include "platform/files/LocalAvailability.h"
#include "platform/photokit/DecodeLimit.h"
#include "platform/thumbnails/PrivateFolder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QUrl>
#include <QtEndian>
#include <zlib.h>

namespace platform {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

QString defaultRoot()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

// Pictures are shown turned by their EXIF orientation. Sizes handed out have the sides the user
// sees; entries keep the stored sides, as other programs write them.
QSize shownSides(QImageReader &reader, const QSize &stored)
{
    const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
    return quarterTurn ? stored.transposed() : stored;
}

// A file whose content is not on the disk is not opened for its orientation.
QSize shownSides(const QString &path, const QSize &stored)
{
    if (!isFileLocallyAvailable(path))
        return stored;
    QImageReader reader(path);
    return shownSides(reader, stored);
}

QByteArray inflated(const QByteArray &deflated)
{
    constexpr uLong kMaxText = 64 * 1024;
    QByteArray out(int(kMaxText), '\0');
    uLongf length = kMaxText;
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &length,
                   reinterpret_cast<const Bytef *>(deflated.constData()), uLong(deflated.size()))
        != Z_OK)
        return QByteArray();
    out.truncate(int(length));
    return out;
}

// The text of one tEXt, zTXt or iTXt chunk's data under its keyword; other programs write
// their entries' keys in any of the three.
bool readTextChunk(const QByteArray &type, const QByteArray &data, QByteArray *key,
                   QByteArray *text)
{
    const int zero = data.indexOf('\0');
    if (zero <= 0)
        return false;
    *key = data.left(zero);
    if (type == "tEXt") {
        *text = data.mid(zero + 1);
        return true;
    }
    if (type == "zTXt") {
        *text = inflated(data.mid(zero + 2));
        return true;
    }
    // iTXt: compression flag, method, language tag, translated keyword, then the text.
    if (data.size() < zero + 3)
        return false;
    const bool compressed = data.at(zero + 1) != 0;
    const int language = data.indexOf('\0', zero + 3);
    const int translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
    if (translated < 0)
        return false;
    const QByteArray body = data.mid(translated + 1);
    *text = compressed ? inflated(body) : body;
    return true;
}

// The text chunks of a PNG before its pixels, read without decoding them.
QMap<QByteArray, QByteArray> pngTextChunks(const QByteArray &png)
{
    QMap<QByteArray, QByteArray> texts;
    if (!png.startsWith(kPngSignature))
        return texts;
    int at = kPngSignature.size();
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (length > quint32(png.size() - at - 12))
            break;
        QByteArray key;
        QByteArray text;
        if ((type == "tEXt" || type == "zTXt" || type == "iTXt")
            && readTextChunk(type, png.mid(at + 8, int(length)), &key, &text))
            texts.insert(key, text);
        else if (type == "IDAT" || type == "IEND")
            break;
        at += 12 + int(length);
    }
    return texts;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type;
    chunk += data;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(type.constData()), uInt(type.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
    QByteArray crcBytes(4, '\0');
    qToBigEndian<quint32>(quint32(crc), crcBytes.data());
    return chunk + crcBytes;
}

// The keys go in as plain tEXt chunks right after the header, as the store's other writers
// put them (Qt's writer would compress the longer ones).
QByteArray withTextChunks(const QByteArray &png, const QList<QPair<QByteArray, QByteArray>> &keys)
{
    constexpr int kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    if (!png.startsWith(kPngSignature) || png.size() < kHeaderEnd)
        return QByteArray();
    QByteArray out = png.left(kHeaderEnd);
    for (const auto &key : keys)
        out += pngChunk("tEXt", key.first + '\0' + key.second);
    out += png.mid(kHeaderEnd);
    return out;
}

// Entries are PNGs whose rows are stored unfiltered in deflate's uncompressed blocks: choosing
// filters and deflating took a third of a cold thumbnail, undoing them most of a warm one, for
// entries of about 150 KB instead of 90 KB at 256 px.
QByteArray encodedEntry(const QImage &image)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage rows
        = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (rows.isNull())
        return QByteArray();
    const int rowBytes = rows.width() * (alpha ? 4 : 3);
    QByteArray raw;
    raw.reserve((rowBytes + 1) * rows.height());
    for (int y = 0; y < rows.height(); ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char *>(rows.constScanLine(y)), rowBytes);
    }
    uLongf deflatedSize = compressBound(uLong(raw.size()));
    QByteArray deflated(int(deflatedSize), '\0');
    if (compress2(reinterpret_cast<Bytef *>(deflated.data()), &deflatedSize,
                  reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()),
                  Z_NO_COMPRESSION)
        != Z_OK)
        return QByteArray();
    deflated.resize(int(deflatedSize));
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(rows.width()), header.data());
    qToBigEndian<quint32>(quint32(rows.height()), header.data() + 4);
    header[8] = 8;
    header[9] = alpha ? 6 : 2;
    return kPngSignature + pngChunk("IHDR", header) + pngChunk("IDAT", deflated)
        + pngChunk("IEND", QByteArray());
}

// An entry of the large size is a small PNG; anything larger is not one.
constexpr qint64 kMaxEntryBytes = 4 << 20;
constexpr int kMaxEntrySide = 1024;

// Entries are PNGs of at most the largest size the store knows, which their header says before
// anything is decoded.
QImage decodedEntry(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxEntrySide || size.height() > kMaxEntrySide)
        return QImage();
    return reader.read();
}

} // namespace

struct FreedesktopThumbnailCache::Entry
{
    QImage image;
    QSize pictureSize;
};

FreedesktopThumbnailCache::FreedesktopThumbnailCache(const QString &root)
    : m_root(root.isEmpty() ? defaultRoot() : root)
{
}

QByteArray FreedesktopThumbnailCache::fileUri(const QString &absolutePath)
{
    return QUrl::fromLocalFile(absolutePath).toEncoded();
}

QString FreedesktopThumbnailCache::largeEntryPath(const QString &path) const
{
    return m_root + QStringLiteral("/large/") + entryName(path);
}

QString FreedesktopThumbnailCache::failEntryPath(const QString &path) const
{
    return m_root + QStringLiteral("/fail/photolumigrid/") + entryName(path);
}

QString FreedesktopThumbnailCache::entryName(const QString &path)
{
    const QByteArray uri = fileUri(QFileInfo(path).absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

// An entry counts for the file as it is now: its URI, modification time and, where the entry
// gives it, size must all match (a file rewritten within the same second differs in size).
bool FreedesktopThumbnailCache::readEntry(const PrivateFolder &folder, const QString &name,
                                          const Stamp &stamp, Entry *entry) const
{
    QByteArray png;
    if (!folder.readFile(name, kMaxEntryBytes, &png))
        return false;
    const QMap<QByteArray, QByteArray> texts = pngTextChunks(png);
    if (texts.value("Thumb::URI") != stamp.uri
        || texts.value("Thumb::MTime") != QByteArray::number(stamp.mtime)
        || (texts.contains("Thumb::Size")
            && texts.value("Thumb::Size") != QByteArray::number(stamp.size)))
        return false;
    if (entry) {
        entry->image = decodedEntry(png);
        entry->pictureSize = QSize(texts.value("Thumb::Image::Width").toInt(),
                                   texts.value("Thumb::Image::Height").toInt());
    }
    return true;
}

bool FreedesktopThumbnailCache::writeEntry(const PrivateFolder &folder, const QString &name,
                                           const QImage &image, const Stamp &stamp,
                                           const QSize &pictureSize) const
{
    const QByteArray png = encodedEntry(image);
    if (png.isEmpty())
        return false;
    QList<QPair<QByteArray, QByteArray>> keys = {
        { "Thumb::URI", stamp.uri },
        { "Thumb::MTime", QByteArray::number(stamp.mtime) },
        { "Thumb::Size", QByteArray::number(stamp.size) },
        { "Software", "photolumigrid" },
    };
    if (pictureSize.width() > 0 && pictureSize.height() > 0) {
        keys.append({ "Thumb::Image::Width", QByteArray::number(pictureSize.width()) });
        keys.append({ "Thumb::Image::Height", QByteArray::number(pictureSize.height()) });
    }
    const QByteArray content = withTextChunks(png, keys);
    return !content.isEmpty() && folder.writeFile(name, content);
}

QImage FreedesktopThumbnailCache::decodeScaled(const QString &path, QSize *pictureSize)
{
    ++m_decodes;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = DecodeLimit::storedSize(reader);
    const QSize bounds(kLargeEdge, kLargeEdge);
    QSize target = full;
    // JPEG readers scale while decoding, which costs a fraction of a full decode.
    if (full.width() > kLargeEdge || full.height() > kLargeEdge) {
        target = full.scaled(bounds, Qt::KeepAspectRatio);
        reader.setScaledSize(target);
    }
    if (!DecodeLimit::admits(DecodeLimit::heldSize(reader.format(), full, target)))
        return QImage();
    QImage image = reader.read();
    if (image.isNull())
        return image;
    *pictureSize = full;
    if (image.width() > kLargeEdge || image.height() > kLargeEdge)
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

FreedesktopThumbnailCache::Stamp FreedesktopThumbnailCache::stampOf(const QFileInfo &info)
{
    return { fileUri(info.absoluteFilePath()), info.lastModified().toSecsSinceEpoch(),
             info.size() };
}

QImage FreedesktopThumbnailCache::thumbnail(const QString &path, int edge, QSize *pictureSize)
{
    QSize size(0, 0);
    QImage image;
    const QFileInfo info(path);
    if (!path.isEmpty() && edge >= 1 && info.isFile()) {
        const Stamp stamp = stampOf(info);
        const QString name = entryName(path);
        const PrivateFolder root(m_root, true);
        const PrivateFolder large(root, QStringLiteral("large"), true);
        const PrivateFolder fail(PrivateFolder(root, QStringLiteral("fail"), true),
                                 QStringLiteral("photolumigrid"), true);
        Entry entry;
        if (readEntry(large, name, stamp, &entry) && !entry.image.isNull()) {
            image = entry.image;
            size = entry.pictureSize;
        } else if (!readEntry(fail, name, stamp, nullptr) && isFileLocallyAvailable(path)) {
            image = decodeScaled(path, &size);
            if (!image.isNull()) {
                writeEntry(large, name, image, stamp, size);
            } else {
                QImage mark(1, 1, QImage::Format_ARGB32);
                mark.fill(Qt::transparent);
                writeEntry(fail, name, mark, stamp, QSize());
            }
        }
    }
    if (!image.isNull() && (image.width() > edge || image.height() > edge))
        image = image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (pictureSize)
        *pictureSize = size.isEmpty() ? size : shownSides(path, size);
    return image;
}

QSize FreedesktopThumbnailCache::pictureSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QSize(0, 0);
    Entry entry;
    const PrivateFolder root(m_root, false);
    if (readEntry(PrivateFolder(root, QStringLiteral("large"), false), entryName(path),
                  stampOf(info), &entry)
        && entry.pictureSize.width() > 0 && entry.pictureSize.height() > 0)
        return shownSides(path, entry.pictureSize);
    if (!isFileLocallyAvailable(path))
        return QSize(0, 0);
    QImageReader reader(path);
    const QSize header = DecodeLimit::storedSize(reader);
    return header.isValid() ? shownSides(reader, header) : QSize(0, 0);
}

} // namespace platform
