#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The freedesktop default-application store of this session (the freedesktop mime-apps rules):
// where its files lie, what one of them names as defaults for a type, and which application
// the desktop opens a type with. Everything is read from the environment and the files at each
// call; nothing is cached, so a change made by another program is seen at once.
class MimeAppsLists
{
public:
    // The XDG base folders, with the XDG defaults for unset variables.
    static QString userConfigDir();
    static QStringList configDirs();
    static QString userDataDir();
    static QStringList dataDirs();
    // XDG_CURRENT_DESKTOP's names in lower case, as the desktop-specific lists are named.
    static QStringList currentDesktops();

    // The "Default Applications" entries for the type in one list file, in order; empty when
    // the file is missing or malformed or has no entry for the type.
    static QStringList defaultApplications(const QString &listPath, const QString &type);
    // The list files in the order the desktop consults them, most important first.
    static QStringList listFilesInPrecedence();
    // The first default that is installed, looked for in the list files in precedence order:
    // the application the desktop opens the type with. Empty when no list names one.
    static QString resolvedDefault(const QString &type);
    // The path of the installed desktop entry with that id in the first of the data folders
    // that holds it; empty when none does.
    static QString installedDesktopEntry(const QString &desktopId, const QStringList &dataDirs);
};

} // namespace platform
