#include "platform/instance/RuntimeFolder.h"

#include <QStandardPaths>

namespace platform {

QString runtimeFolder()
{
    // Qt checks the folder's owner and mode and makes a private one when the variable is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace platform
