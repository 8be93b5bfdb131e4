#pragma once

#include <QString>

class QLocalSocket;

namespace platform {

// The local socket that stands for a named policy port: the port's last path component in the
// user's runtime folder (which only the user can enter). Empty when there is no runtime folder.
QString policySocketPath(const QString &portName);

// Whether the process at the other end of the connected socket runs as this process's user.
bool peerIsSameUser(const QLocalSocket &socket);

} // namespace platform
