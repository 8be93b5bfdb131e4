#pragma once

#include <QString>

class QLocalSocket;

// Where the cloud client listens and who may talk to it: a socket in a folder of the user's
// runtime folder that only the user can enter, and only peers running as the same user.
namespace platform::sorrelsocket {

// $XDG_RUNTIME_DIR/ovra-sorrel; empty without a runtime folder.
QString folder();
// folder()/sorrel.sock; empty without a runtime folder.
QString path();
// Makes the folder (mode 0700) when missing and tightens its mode; false when it cannot be had
// or belongs to another user.
bool ensureFolder();
// The process id of the connected peer when it runs as this process's user, else 0.
qint64 sameUserPeerId(const QLocalSocket &socket);

} // namespace platform::sorrelsocket
