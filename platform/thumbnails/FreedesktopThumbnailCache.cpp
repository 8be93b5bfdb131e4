#include "platform/thumbnails/FreedesktopThumbnailCache.h"

#include "platform/files/LocalAvailability.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>
#include <cstdio>
#include <sys/stat.h>
#include <zlib.h>

namespace platform {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
// Entries are stored without compression: deflating took a third of a cold thumbnail and
// inflating most of a warm one, for entries of about 150 KB instead of 90 KB at 256 px.
constexpr int kFastPngQuality = 100;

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

bool makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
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
    const QByteArray uri = fileUri(QFileInfo(path).absoluteFilePath());
    return m_root + QStringLiteral("/large/")
        + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

QString FreedesktopThumbnailCache::failEntryPath(const QString &path) const
{
    const QByteArray uri = fileUri(QFileInfo(path).absoluteFilePath());
    return m_root + QStringLiteral("/fail/photolumigrid/")
        + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

bool FreedesktopThumbnailCache::readEntry(const QString &entryPath, const QByteArray &uri,
                                          qint64 mtime, Entry *entry) const
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray png = file.readAll();
    const QMap<QByteArray, QByteArray> texts = pngTextChunks(png);
    if (texts.value("Thumb::URI") != uri
        || texts.value("Thumb::MTime") != QByteArray::number(mtime))
        return false;
    if (entry) {
        entry->image.loadFromData(png, "PNG");
        entry->pictureSize = QSize(texts.value("Thumb::Image::Width").toInt(),
                                   texts.value("Thumb::Image::Height").toInt());
    }
    return true;
}

bool FreedesktopThumbnailCache::writeEntry(const QString &entryPath, const QImage &image,
                                           const QByteArray &uri, qint64 mtime, qint64 size,
                                           const QSize &pictureSize) const
{
    const QString folder = QFileInfo(entryPath).absolutePath();
    if (!makePrivateFolder(folder))
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(kFastPngQuality);
    if (!writer.write(image))
        return false;
    QList<QPair<QByteArray, QByteArray>> keys = {
        { "Thumb::URI", uri },
        { "Thumb::MTime", QByteArray::number(mtime) },
        { "Thumb::Size", QByteArray::number(size) },
        { "Software", "photolumigrid" },
    };
    if (pictureSize.width() > 0 && pictureSize.height() > 0) {
        keys.append({ "Thumb::Image::Width", QByteArray::number(pictureSize.width()) });
        keys.append({ "Thumb::Image::Height", QByteArray::number(pictureSize.height()) });
    }
    const QByteArray content = withTextChunks(png, keys);
    // Readers must never see half an entry: it is written under a private name in the same
    // folder and renamed into place. QTemporaryFile makes it 0600.
    QTemporaryFile temp(folder + QStringLiteral("/.photolumigrid-XXXXXX.png"));
    temp.setAutoRemove(false);
    if (content.isEmpty() || !temp.open() || temp.write(content) != content.size()) {
        temp.remove();
        return false;
    }
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(entryPath).constData())
        != 0) {
        temp.remove();
        return false;
    }
    return true;
}

QImage FreedesktopThumbnailCache::decodeScaled(const QString &path, QSize *pictureSize)
{
    ++m_decodes;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const QSize bounds(kLargeEdge, kLargeEdge);
    // JPEG readers scale while decoding, which costs a fraction of a full decode.
    if (full.isValid() && (full.width() > kLargeEdge || full.height() > kLargeEdge))
        reader.setScaledSize(full.scaled(bounds, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return image;
    *pictureSize = full.isValid() ? full : image.size();
    if (image.width() > kLargeEdge || image.height() > kLargeEdge)
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage FreedesktopThumbnailCache::thumbnail(const QString &path, int edge, QSize *pictureSize)
{
    QSize size(0, 0);
    QImage image;
    const QFileInfo info(path);
    if (!path.isEmpty() && edge >= 1 && info.isFile()) {
        const QByteArray uri = fileUri(info.absoluteFilePath());
        const qint64 mtime = info.lastModified().toSecsSinceEpoch();
        Entry entry;
        if (readEntry(largeEntryPath(path), uri, mtime, &entry) && !entry.image.isNull()) {
            image = entry.image;
            size = entry.pictureSize;
        } else if (!readEntry(failEntryPath(path), uri, mtime, nullptr)
                   && isFileLocallyAvailable(path)) {
            image = decodeScaled(path, &size);
            if (!image.isNull()) {
                writeEntry(largeEntryPath(path), image, uri, mtime, info.size(), size);
            } else {
                QImage mark(1, 1, QImage::Format_ARGB32);
                mark.fill(Qt::transparent);
                writeEntry(failEntryPath(path), mark, uri, mtime, info.size(), QSize());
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
    if (readEntry(largeEntryPath(path), fileUri(info.absoluteFilePath()),
                  info.lastModified().toSecsSinceEpoch(), &entry)
        && entry.pictureSize.width() > 0 && entry.pictureSize.height() > 0)
        return shownSides(path, entry.pictureSize);
    if (!isFileLocallyAvailable(path))
        return QSize(0, 0);
    QImageReader reader(path);
    const QSize header = reader.size();
    return header.isValid() ? shownSides(reader, header) : QSize(0, 0);
}

} // namespace platform
