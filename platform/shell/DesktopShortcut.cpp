/*
 * Writes a launcher's text through the shared user-file writer.
 */
#include "platform/shell/DesktopShortcut.h"

#include "platform/shell/UserFile.h"

namespace platform {

bool writeDesktopShortcut(const DesktopEntry &entry, const QString &shortcutPath)
{
    // The permissions add up to 0755: everyone may read and run it, only the owner may write.
    return writeUserFile(shortcutPath, desktopEntryText(entry, QStringLiteral("Application")),
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

} // namespace platform
