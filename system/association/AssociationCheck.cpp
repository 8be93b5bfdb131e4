/*
 * Decides in stages whether this program is the default for a picture extension.
 * isExtensionAssociated finds the ProgID in the association table, and isExtensionAssociatedTo
 * first requires isRegistered and then reads the default lists, the user's before the system's.
 * The object keeps only the install kind, which controls both where isRegistered searches and
 * whether isSystemDefault is asked at all.
 */
#include "system/association/AssociationCheck.h"

#include "platform/association/AssociationNames.h"
#include "platform/association/DesktopKeyFile.h"
#include "platform/association/MimeAppsLists.h"
#include "platform/association/PictureMimeType.h"
#include "system/association/AssociationTable.h"
#include "system/association/InstallPerUser.h"

using platform::MimeAppsLists;

namespace {

// False for an empty path or an entry that does not load. Letter case is ignored for the ProgID,
// unlike the desktop id in namesProgram.
bool entryListsProgId(const QString &entryPath, const QString &progId)
{
    platform::DesktopKeyFile entry;
    if (entryPath.isEmpty() || !entry.load(entryPath))
        return false;
    const QStringList progIds
        = entry.stringList(QStringLiteral("Desktop Entry"), platform::associationProgIdsKey());
    return progIds.contains(progId, Qt::CaseInsensitive);
}

bool namesProgram(const QStringList &defaults)
{
    // A list that names this program second counts as a no. value(0) also copes with an empty
    // list, where at(0) would be out of range.
    return defaults.value(0) == platform::associationDesktopId();
}

} // namespace

AssociationCheck::AssociationCheck(bool installPerUser)
    : m_installPerUser(installPerUser)
{
}

bool AssociationCheck::isExtensionAssociated(const QString &extension) const
{
    const auto entry = associationTable().constFind(extension);
    if (entry == associationTable().constEnd())
        return false;
    return isExtensionAssociatedTo(extension, entry.value());
}

bool AssociationCheck::isExtensionAssociatedTo(const QString &extension,
                                               const QString &progId) const
{
    if (!isRegistered(progId))
        return false;
    const QString type = platform::pictureMimeType(extension);
    const QString config = MimeAppsLists::userConfigDir();
    // The first desktop with a default for the type ends the search either way. If the first
    // desktop has none and the second names another program, the answer is false and the user's
    // mimeapps.list is not read.
    for (const QString &desktop : MimeAppsLists::currentDesktops()) {
        const QStringList latest = MimeAppsLists::defaultApplications(
            config + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"), type);
        if (!latest.isEmpty())
            return namesProgram(latest)
                && MimeAppsLists::resolvedDefault(type) == platform::associationDesktopId();
    }
    const QStringList choice
        = MimeAppsLists::defaultApplications(config + QStringLiteral("/mimeapps.list"), type);
    if (!choice.isEmpty())
        return namesProgram(choice);
    // For a machine-wide install the answer here is false even if a system list names the program.
    return m_installPerUser && isSystemDefault(type);
}

bool AssociationCheck::isRegistered(const QString &progId) const
{
    const QString id = platform::associationDesktopId();
    if (entryListsProgId(MimeAppsLists::installedDesktopEntry(id, { MimeAppsLists::userDataDir() }),
                         progId))
        return true;
    if (m_installPerUser)
        return false;
    // Each folder is asked separately, so an entry that lacks the ProgID in one folder does not
    // end the search before a later folder that lists it.
    for (const QString &folder : MimeAppsLists::dataDirs()) {
        if (entryListsProgId(MimeAppsLists::installedDesktopEntry(id, { folder }), progId))
            return true;
    }
    return false;
}

// The defaults the system's data folders give the type, the first folder naming one deciding.
bool AssociationCheck::isSystemDefault(const QString &type) const
{
    for (const QString &folder : MimeAppsLists::dataDirs()) {
        const QString applications = folder + QStringLiteral("/applications/");
        // Within a folder mimeapps.list outranks defaults.list: once the first names a default,
        // even another program, the second is not read.
        for (const QString &name :
             { QStringLiteral("mimeapps.list"), QStringLiteral("defaults.list") }) {
            const QStringList defaults
                = MimeAppsLists::defaultApplications(applications + name, type);
            if (!defaults.isEmpty())
                return namesProgram(defaults);
        }
    }
    return false;
}

bool isExtensionAssociated(const QString &extension)
{
    return AssociationCheck(isInstallPerUser()).isExtensionAssociated(extension);
}
