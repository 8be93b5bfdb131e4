/*
 * Records the wanted associations in the settings and then starts an external tool with them.
 * applyFileAssociation builds the list once, so the settings and the tool receive the same string.
 * Its result comes from runAssociationHelper and tells only whether a process started.
 */
#include "system/association/FileAssociation.h"

#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/launch/SafeLaunch.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/suite/SuiteFileName.h"
#include "system/association/AssociationTable.h"

#include <QDir>

FileAssociation::FileAssociation(PluginSettings &settings, const QString &installRoot)
    : m_settings(settings)
    , m_installRoot(installRoot)
{
}

bool FileAssociation::applyFileAssociation(const QString &type)
{
    const QString extensions = extensionList();
    m_settings.setValue(QStringLiteral("Asso"), QStringLiteral(""));
    m_settings.setValue(QStringLiteral("NeedAsso"), extensions);
    m_settings.setGroupValue(QStringLiteral("asso"), QStringLiteral("assoType"), type);
    return runAssociationHelper(type, extensions);
}

QString FileAssociation::extensionList() const
{
    QString list;
    for (auto entry = associationTable().constBegin(); entry != associationTable().constEnd();
         ++entry) {
        // The bar also follows the last entry. With .ai not opted in, the list begins
        // ".arw|.bmp|".
        if (!isExtensionExcluded(entry.key()))
            list += entry.key() + QLatin1Char('|');
    }
    return list;
}

bool FileAssociation::isExtensionExcluded(const QString &extension) const
{
    // Letter case counts, so ".PSD" is not found and reads as not excluded; extensionList() passes
    // the lower-case keys.
    if (!optInAssociationTable().contains(extension))
        return false;
    return !m_settings.value(extension.mid(1).toUpper()).toBool();
}

QString FileAssociation::toolPath() const
{
    // An empty root would make this a path relative to the current folder, which is why
    // runAssociationHelper refuses one.
    return QDir(m_installRoot)
        .filePath(QStringLiteral("corebin/")
                  + platform::suiteFileName(QStringLiteral("zoamisc.exe")));
}

bool FileAssociation::runAssociationHelper(const QString &type, const QString &extensions) const
{
    const QString tool = toolPath();
    // Only a start that failed for another reason is tried again: a tool that does not verify
    // must never run.
    if (m_installRoot.isEmpty() || !corvolite::verifyLaunchTarget(tool))
        return false;
    const QStringList arguments { QStringLiteral("-assopic"), QStringLiteral("-type=") + type,
                                  extensions };
    // The second attempt differs only in its last argument, empty instead of the system folder,
    // and is skipped once the first has started the tool.
    return corvolite::safeCreateProcess(tool, arguments, systemDirectory())
        || corvolite::safeCreateProcess(tool, arguments, QString());
}

bool applyFileAssociation(const QString &type)
{
    PluginSettings settings;
    return FileAssociation(settings, zevaziInstallRoot()).applyFileAssociation(type);
}
