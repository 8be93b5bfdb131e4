/*
 * Derives the socket's place from the runtime folder, prepares that folder and identifies peers.
 * An empty runtime folder passes through folder() and path() as an empty string and makes
 * ensureFolder() fail.
 */
#include "platform/sorrel/SorrelSocket.h"

#include "platform/instance/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sorrelsocket {

QString folder()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/ovra-sorrel");
}

QString path()
{
    const QString base = folder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/sorrel.sock");
}

bool ensureFolder()
{
    const QString base = folder();
    if (base.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(base);
    // EEXIST says only that something has this name, so the checks below still decide whether it
    // is usable.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {
    };
    // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR.
    if (lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != geteuid())
        return false;
    // Mode 0755 leaves 055 under the mask and is tightened; 0700 leaves 0 and skips chmod.
    return (status.st_mode & 077) == 0 || chmod(native.constData(), 0700) == 0;
}

qint64 sameUserPeerId(const QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    const int descriptor = int(socket.socketDescriptor());
    if (descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials || credentials.uid != geteuid())
        return 0;
    return credentials.pid;
}

} // namespace platform::sorrelsocket
