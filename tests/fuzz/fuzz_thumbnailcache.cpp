// An entry of the freedesktop thumbnail store as any program may have left it: the bytes become
// the large entry of one picture, which is then asked for its thumbnail and its size.

#include "platform/thumbnails/FreedesktopThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString picture = [] {
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(path, "PNG");
        return path;
    }();
    platform::FreedesktopThumbnailCache cache(folder.filePath(QStringLiteral("thumbnails")));
    const QString entry = cache.largeEntryPath(picture);
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QFile file(entry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    QSize pictureSize;
    cache.thumbnail(picture, 64, &pictureSize);
    cache.pictureSize(picture);
    QFile::remove(entry);
    QFile::remove(cache.failEntryPath(picture));
    return 0;
}
