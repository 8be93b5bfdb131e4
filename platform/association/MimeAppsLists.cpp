/*
 * Finds the application that opens a MIME type by walking the default-application lists in order.
 * resolvedDefault takes the list files from the config and data folders, reads the ids each one
 * gives for the type, and returns the first id that has a desktop entry in a data folder. The
 * folders come from XDG variables, with fallbacks where these hold no absolute path.
 */
#include "platform/association/MimeAppsLists.h"

#include "platform/association/DesktopKeyFile.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
const QString kDefaultsGroup = QStringLiteral("Default Applications");
const QString kListName = QStringLiteral("mimeapps.list");

// A relative value is treated like an unset one, since XDG base folders must be absolute.
QString homePath(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

// Empty and relative parts are dropped, so "/a::b:/c" gives "/a" and "/c". The fallback applies
// only when no absolute part is left.
QStringList pathList(const char *variable, const QStringList &fallback)
{
    QStringList paths;
    const QStringList values = qEnvironmentVariable(variable).split(QLatin1Char(':'));
    for (const QString &value : values) {
        if (QDir::isAbsolutePath(value))
            paths << value;
    }
    return paths.isEmpty() ? fallback : paths;
}

// The desktop-specific lists of one folder, then its common one.
QStringList listsIn(const QString &folder)
{
    // With XDG_CURRENT_DESKTOP set to "ubuntu:GNOME" the names are ubuntu-mimeapps.list,
    // gnome-mimeapps.list and mimeapps.list, in that order.
    QStringList lists;
    for (const QString &desktop : MimeAppsLists::currentDesktops())
        lists << folder + QLatin1Char('/') + desktop + QLatin1Char('-') + kListName;
    lists << folder + QLatin1Char('/') + kListName;
    return lists;
}

// The user's folder comes first, so a list or desktop entry of the user's own is found before a
// system-wide one.
QStringList allDataDirs()
{
    return QStringList { MimeAppsLists::userDataDir() } + MimeAppsLists::dataDirs();
}
} // namespace

QString MimeAppsLists::userConfigDir()
{
    return homePath("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QStringList MimeAppsLists::configDirs()
{
    return pathList("XDG_CONFIG_DIRS", { QStringLiteral("/etc/xdg") });
}

QString MimeAppsLists::userDataDir()
{
    return homePath("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QStringList MimeAppsLists::dataDirs()
{
    return pathList("XDG_DATA_DIRS",
                    { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") });
}

QStringList MimeAppsLists::currentDesktops()
{
    QStringList desktops;
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString &name : names) {
        // A name is one file-name part; anything else could point the list elsewhere.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
            && name != QLatin1String(".."))
            desktops << name.toLower();
    }
    return desktops;
}

QStringList MimeAppsLists::defaultApplications(const QString &listPath, const QString &type)
{
    DesktopKeyFile file;
    if (!file.load(listPath))
        return {};
    QStringList ids = file.stringList(kDefaultsGroup, type);
    // An empty id, as a doubled ';' leaves behind, names no application.
    ids.removeAll(QString());
    return ids;
}

QStringList MimeAppsLists::listFilesInPrecedence()
{
    QStringList lists = listsIn(userConfigDir());
    for (const QString &folder : configDirs())
        lists << listsIn(folder);
    for (const QString &folder : allDataDirs()) {
        const QString applications = folder + QStringLiteral("/applications");
        // defaults.list follows the other lists of its folder, so it counts only when none of
        // those before it names an installed application.
        lists << listsIn(applications) << applications + QStringLiteral("/defaults.list");
    }
    return lists;
}

QString MimeAppsLists::resolvedDefault(const QString &type)
{
    // Built once before the loops, because each call reads the environment again.
    const QStringList dataFolders = allDataDirs();
    for (const QString &list : listFilesInPrecedence()) {
        for (const QString &id : defaultApplications(list, type)) {
            // An id without a desktop entry, such as that of a removed program, is passed over,
            // and the search goes on with the next id and then the next list.
            if (!installedDesktopEntry(id, dataFolders).isEmpty())
                return id;
        }
    }
    return QString();
}

QString MimeAppsLists::installedDesktopEntry(const QString &desktopId, const QStringList &dataDirs)
{
    // An id with a slash, such as "../x.desktop", could lead out of the applications folder, so it
    // counts as not installed.
    if (desktopId.contains(QLatin1Char('/')))
        return QString();
    for (const QString &folder : dataDirs) {
        const QString path = folder + QStringLiteral("/applications/") + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace platform
