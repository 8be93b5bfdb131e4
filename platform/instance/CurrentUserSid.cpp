/*
 * Appends the real user id: 1000 gives "S-1-22-1-1000".
 */
#include "platform/instance/CurrentUserSid.h"

#include <unistd.h>

namespace platform {

QString currentUserSidString()
{
    return QStringLiteral("S-1-22-1-%1").arg(static_cast<qulonglong>(getuid()));
}

} // namespace platform
