/*
 * Registers the "pixhook" program with the file managers when its library is on disk, and
 * otherwise requests the plug-in and waits for it. The waiting path stores the caller's arguments
 * in the awaited members and opens one signal connection; the matching loaded status closes it and
 * runs the update again with those arguments. The two paths also meet in the remembered program
 * path, which a successful registration writes and the rename aside reads.
 */
#include "app/controller/ShellContextMenuSync.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/ShellExtPluginInfo.h"
#include "foundation/settings/PSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

constexpr int kPsdFormat = 11;
const QString kExtensionPlugin = QStringLiteral("pixhook");
// The program the file managers start; the 64-bit variant belongs to 64-bit Windows only.
const QString kExtensionProgram = QStringLiteral("pixhook");

// Compares cleaned absolute paths: with folder "/x/addons", "/x/addons/p/a" is inside, while
// "/x/addons/../a" becomes "/x/a" and is not. The added slash keeps "/x/addons2/a" out, and the
// folder itself does not count.
bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return cleanPath.startsWith(cleanFolder + QLatin1Char('/'));
}

} // namespace

ShellContextMenuSync::ShellContextMenuSync(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

bool ShellContextMenuSync::updateShellContextMenu(const QString &source, bool quiet)
{
    PSettings &settings = m_services.settings;
    // Runs before the plug-in lookup, so the setting is switched on even when the call then
    // returns false; nothing here switches it off again.
    if (m_services.isFormatAssociated && m_services.isFormatAssociated(kPsdFormat)
        && !settings.hasUserThumbnailProvider())
        settings.setUserThumbnailProvider(true);
    ShellExtPluginInfo plugin;
    if (!m_services.plugins.shellExtInfo(kExtensionPlugin, &plugin))
        return false;
    const QString library = m_services.plugins.pluginDllPath(plugin.pluginName);
    // A path that is known but has no file behind it is handled like no path at all. The result is
    // still true, since the app list does name the plug-in.
    if (library.isEmpty() || !QFileInfo::exists(library)) {
        onPluginMissing(plugin.pluginName, source, quiet);
        return true;
    }
    if (!quiet)
        m_services.events.reportRightClickDllLoadResult(QStringLiteral("1"), QString(),
                                                        plugin.version);
    const QString program
        = QFileInfo(library).absolutePath() + QLatin1Char('/') + kExtensionProgram;
    // Only a registration that took is remembered: the rename aside acts on this path later.
    if (m_services.registerExtension && m_services.registerExtension(program))
        settings.setCxtShellPath(program);
    else
        logWriteFmt(2, "", 0, "PImageControl::updateShellContextMenu", "photo",
                    "extension not registered[path:%s]", qUtf8Printable(program), kLogEnd);
    return true;
}

void ShellContextMenuSync::onPluginMissing(const QString &packageName, const QString &source,
                                           bool quiet)
{
    m_services.plugins.requestPlugin(packageName, true);
    m_services.events.reportRightClickDllLoad(source);
    renameOldExtensionAside();
    m_awaitedPackage = packageName;
    m_awaitedSource = source;
    m_awaitedQuiet = quiet;
    // A second call while waiting replaces the awaited values but keeps the one connection;
    // connecting again would run the slot twice for each signal.
    if (!m_statusWatch)
        m_statusWatch
            = connect(&m_services.plugins, &PhotoPluginManager::pluginControlStatusChanged, this,
                      &ShellContextMenuSync::onPluginStatusChanged);
}

void ShellContextMenuSync::renameOldExtensionAside()
{
    const QString old = m_services.settings.cxtShellPath();
    // The setting is not cleared after a rename, so a later call finds no file under the old path
    // and stops here.
    if (old.isEmpty() || !QFileInfo::exists(old))
        return;
    // The setting names a file; only the plug-ins' own tree may be touched through it.
    if (!isInside(old, m_services.addonsFolder)) {
        logWriteFmt(2, "", 0, "PImageControl::updateShellContextMenu", "photo",
                    "not renamed outside the addons folder[path:%s]", qUtf8Printable(old), kLogEnd);
        return;
    }
    // Position 1 skips the opening brace of the UUID text: "{1b4e28ba-..." gives "1b4e28", and
    // "pixhook" becomes "pixhook1b4e28".
    const QString mark = QUuid::createUuid().toString().mid(1, 6);
    QFile::rename(old, old + mark);
}

void ShellContextMenuSync::onPluginStatusChanged(const PhotoPluginStatus &status)
{
    // Other packages and other states leave the watch in place, so waiting goes on until the
    // awaited package is loaded.
    if (status.pluginName != m_awaitedPackage || status.status != PhotoPluginStatus::PluginLoaded)
        return;
    // The watch must be gone before the update runs: if the library is still missing, that call
    // has to be able to connect afresh.
    disconnect(m_statusWatch);
    m_statusWatch = {};
    updateShellContextMenu(m_awaitedSource, m_awaitedQuiet);
}
