#include "platform/storage/SystemStorageFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

struct MountEntry
{
    QString mountPoint;
    QString fsType;
};

// mountinfo escapes blanks and backslashes in paths as octal "\040".
QString unescapeMountPath(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        bool ok = false;
        const int value
            = field[i] == '\\' && field.size() - i > 3 ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
        if (ok) {
            out.append(char(value));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QString::fromLocal8Bit(out);
}

// The entry whose mount point holds path most closely; the later of equal points wins, as a
// later mount hides an earlier one.
MountEntry mountOf(const QString &path)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    MountEntry best;
    if (!table.open(QIODevice::ReadOnly))
        return best;
    // Files of /proc report no size, so they are read to their end rather than up to it.
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const int separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size())
            continue;
        const QString point = unescapeMountPath(fields[4]);
        const bool holds = path == point
            || path.startsWith(point == QLatin1String("/") ? point : point + QLatin1Char('/'));
        if (holds && point.size() >= best.mountPoint.size())
            best = { point, QString::fromLatin1(fields[separator + 1]) };
    }
    return best;
}

// The nearest existing folder at or above path, symbolic links resolved.
QString existingPath(const QString &path)
{
    QString current = QDir::cleanPath(path);
    while (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.exists())
            return info.canonicalFilePath();
        const QString parent = info.path();
        if (parent == current)
            break;
        current = parent;
    }
    return QStringLiteral("/");
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
}

} // namespace

QString SystemStorageFacts::fileSystemType(const QString &path) const
{
    return mountOf(existingPath(path)).fsType;
}

bool SystemStorageFacts::isMountRoot(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QString canonical = info.canonicalFilePath();
    return mountOf(canonical).mountPoint == canonical;
}

bool SystemStorageFacts::isRemovableOrUsb(const QString &path) const
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(existingPath(path)).constData(), &status) != 0)
        return false;
    const QString device = QStringLiteral("/sys/dev/block/%1:%2")
                               .arg(major(status.st_dev))
                               .arg(minor(status.st_dev));
    QString node = QFileInfo(device).canonicalFilePath();
    if (node.isEmpty())
        return false;
    if (node.contains(QLatin1String("/usb")))
        return true;
    // A partition's own folder says nothing about the medium: its disk is the folder above.
    if (QFileInfo::exists(node + QLatin1String("/partition")))
        node = QFileInfo(node).path();
    return readSmallFile(node + QLatin1String("/removable")) == "1";
}

} // namespace platform
