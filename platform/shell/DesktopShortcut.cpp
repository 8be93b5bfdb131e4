#include "platform/shell/DesktopShortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool writeDesktopShortcut(const DesktopEntry &entry, const QString &shortcutPath)
{
    if (!QDir().mkpath(QFileInfo(shortcutPath).absolutePath()))
        return false;
    QSaveFile file(shortcutPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(desktopEntryText(entry, QStringLiteral("Application")));
    if (!file.commit())
        return false;
    return QFile::setPermissions(shortcutPath,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                     | QFile::ExeOther);
}

} // namespace platform
