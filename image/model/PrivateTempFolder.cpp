/*
 * Picks a base folder, creates the subfolder, narrows its mode and then checks the result before
 * handing out the path.
 */
#include "image/model/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString baseFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

bool isOwnPrivateFolder(const QString &path)
{
    struct stat status
    {
    };
    // lstat examines a link itself instead of its target, so a link fails the folder test below.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid()
        && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

QString PrivateTempFolder::ensure()
{
    const QString base = baseFolder();
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/photolumigrid/temp");
    if (!QDir().mkpath(folder))
        return QString();
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    // The mode is read back from the disk: 0700 passes, while 0750 would be refused.
    return isOwnPrivateFolder(folder) ? folder : QString();
}
