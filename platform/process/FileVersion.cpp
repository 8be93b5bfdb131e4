#include "platform/process/FileVersion.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QStringList>

namespace platform {

namespace {
constexpr qint64 kLargestImage = 256 * 1024 * 1024;
constexpr int kLongestVersion = 23; // "65535.65535.65535.65535"

QString normalisedVersion(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return QString();
    QStringList numbers;
    for (const QByteArray &part : parts) {
        bool ok = false;
        const uint number = part.toUInt(&ok);
        if (!ok || number > 0xFFFF)
            return QString();
        numbers << QString::number(number);
    }
    return numbers.join(QLatin1Char('.'));
}
} // namespace

QString fileVersionOf(const QString &path)
{
    QFile file;
    if (!openRegularFileForRead(file, path) || file.size() > kLargestImage)
        return QString();
    const QByteArray image = file.readAll();
    // The reader's own copy of the marker text (followed by no version) is in every image that
    // links it, so the first marker that carries a version counts.
    const QByteArray marker(PHOTO_FILE_VERSION_MARKER);
    for (int at = image.indexOf(marker); at >= 0; at = image.indexOf(marker, at + 1)) {
        const int start = at + marker.size();
        const int end = image.indexOf('\0', start);
        if (end < 0)
            break;
        if (end - start > kLongestVersion)
            continue;
        const QString version = normalisedVersion(image.mid(start, end - start));
        if (!version.isEmpty())
            return version;
    }
    return QString();
}

} // namespace platform
