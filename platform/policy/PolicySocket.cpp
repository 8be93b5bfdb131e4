/*
 * Maps port names to socket paths in the user's runtime folder and checks who is at the other end
 * through the kernel's peer credentials.
 */
#include "platform/policy/PolicySocket.h"

#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

QString policySocketPath(const QString &portName)
{
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeFolder.isEmpty())
        return QString();
    // "\Foo\Bar" gives "Bar"; without a backslash, lastIndexOf returns -1 and the whole name
    // stays.
    QString name = portName.mid(portName.lastIndexOf(QLatin1Char('\\')) + 1);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return runtimeFolder + QStringLiteral("/photolumigrid-") + name;
}

bool peerIsSameUser(const QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    const int descriptor = int(socket.socketDescriptor());
    // A failed lookup counts as another user.
    if (descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials)
        return false;
    return credentials.uid == geteuid();
}

} // namespace platform
