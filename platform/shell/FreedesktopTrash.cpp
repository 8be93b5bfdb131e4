#include "platform/shell/FreedesktopTrash.h"

#include "platform/files/ErrnoKeeper.h"
#include "platform/files/FileDescriptor.h"
#include "platform/shell/SeamSlot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Names in use in the trash are many, but not this many: beyond it something else is wrong.
constexpr int kMaxNameAttempts = 10000;

// Where an entry goes: the trash folder ("files" and "info" below it) and, for the trash at the
// top of another volume, that volume's top folder, to which the recorded path is relative.
struct TrashPlace
{
    QString folder;
    QString topFolder;
};

bool lstatPath(const QString &path, struct stat *status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

// A trash folder the user owns alone: made 0700 when missing, and refused when it is a link, not
// a folder or someone else's.
bool ensureOwnFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {
    };
    return lstatPath(path, &status) && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

bool ensureTrashFolders(const QString &trash)
{
    return ensureOwnFolder(trash) && ensureOwnFolder(trash + QStringLiteral("/files"))
        && ensureOwnFolder(trash + QStringLiteral("/info"));
}

// The user's own trash. Qt puts "files" and "info" into the current folder, and reports success,
// when it cannot make it: a data folder that does not exist yet is enough for that, so it is made.
QString homeTrash()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return QString();
    return data + QStringLiteral("/Trash");
}

// The highest folder above the entry on the entry's volume.
QString topFolderOf(const QString &folder, dev_t device)
{
    QDir current(folder);
    for (;;) {
        QDir parent = current;
        struct stat status
        {
        };
        if (!parent.cdUp() || parent.path() == current.path() || !lstatPath(parent.path(), &status)
            || status.st_dev != device)
            return current.path();
        current = parent;
    }
}

// A volume's shared ".Trash" counts only as the administrator made it: a real folder with the
// sticky bit. Otherwise the user's own ".Trash-<uid>" there.
QString volumeTrash(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat status
    {
    };
    if (lstatPath(shared, &status) && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) {
        const QString own = shared + QLatin1Char('/') + uid;
        if (ensureTrashFolders(own))
            return own;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    return ensureTrashFolders(own) ? own : QString();
}

// The trash on the entry's own volume: an entry never crosses volumes on its way in, so a move
// to the trash is a rename and cannot leave half a copy.
bool findTrashPlace(const QString &folder, const struct stat &entry, TrashPlace *place)
{
    const QString home = homeTrash();
    struct stat homeStatus
    {
    };
    if (!home.isEmpty() && ensureTrashFolders(home) && lstatPath(home, &homeStatus)
        && homeStatus.st_dev == entry.st_dev) {
        *place = { home, QString() };
        return true;
    }
    const QString top = topFolderOf(folder, entry.st_dev);
    const QString trash = volumeTrash(top);
    if (trash.isEmpty())
        return false;
    *place = { trash, top };
    return true;
}

// The record the desktop restores from; the path is percent-escaped, as a URI path is.
QByteArray trashInfo(const QString &recordedPath)
{
    return QByteArrayLiteral("[Trash Info]\nPath=")
        + QFile::encodeName(recordedPath).toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';
}

QString candidateName(const QString &name, int attempt)
{
    return attempt == 0 ? name : name + QLatin1Char('.') + QString::number(attempt + 1);
}

enum class Claim { Done, Taken, Failed };

// The record is written completely and on disk before the entry moves, so a trash that cannot
// record never receives an entry it could not give back.
Claim writeInfo(const QString &infoPath, const QByteArray &info)
{
    const QByteArray path = QFile::encodeName(infoPath);
    FileDescriptor file(
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid())
        return errno == EEXIST ? Claim::Taken : Claim::Failed;
    if (file.writeAll(info) && ::fsync(file.get()) == 0 && file.close())
        return Claim::Done;
    const ErrnoKeeper reason;
    ::unlink(path.constData());
    return Claim::Failed;
}

// The trash's "files" is the user's alone and the name was just found free, so where the file
// system has no no-replace rename a plain one is as safe.
bool moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    return errno == EINVAL && ::rename(source.constData(), target.constData()) == 0;
}

Claim trashAs(const QString &path, const TrashPlace &place, const QString &trashName,
              const QByteArray &info)
{
    const QString infoPath
        = place.folder + QStringLiteral("/info/") + trashName + QStringLiteral(".trashinfo");
    const QString target = place.folder + QStringLiteral("/files/") + trashName;
    struct stat status
    {
    };
    if (lstatPath(target, &status))
        return Claim::Taken;
    const Claim claimed = writeInfo(infoPath, info);
    if (claimed != Claim::Done)
        return claimed;
    if (moveWithoutReplacing(path, target))
        return Claim::Done;
    const bool taken = errno == EEXIST;
    ::unlink(QFile::encodeName(infoPath).constData());
    return taken ? Claim::Taken : Claim::Failed;
}

} // namespace

bool FreedesktopTrash::moveToTrash(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo given(path);
    // The entry itself is trashed, a link as a link: only its folder is resolved.
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    struct stat entry
    {
    };
    if (folder.isEmpty() || given.fileName().isEmpty()
        || !lstatPath(folder + QLatin1Char('/') + given.fileName(), &entry))
        return false;
    const QString absolute = folder + QLatin1Char('/') + given.fileName();
    TrashPlace place;
    if (!findTrashPlace(folder, entry, &place))
        return false;
    const QByteArray info = trashInfo(
        place.topFolder.isEmpty() ? absolute : QDir(place.topFolder).relativeFilePath(absolute));
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        switch (trashAs(absolute, place, candidateName(given.fileName(), attempt), info)) {
        case Claim::Done:
            return true;
        case Claim::Taken:
            continue;
        case Claim::Failed:
            return false;
        }
    }
    return false;
}

Trash &Trash::current()
{
    return SeamSlot<Trash, FreedesktopTrash>::current();
}

void Trash::setCurrent(Trash *fake)
{
    SeamSlot<Trash, FreedesktopTrash>::setCurrent(fake);
}

} // namespace platform
