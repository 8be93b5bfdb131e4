/*
 * Derives the suite's and the plug-in's locations by joining fixed names to a few base values: the
 * install root, the module file and the host executable. The base values come from settings or
 * from the context's seams, and much of what is found is kept in that context's cache. Because the
 * context is looked up afresh, installing another one switches both seams and kept values for
 * later calls. Missing bases mostly travel on as empty texts, so guards stand where joining would
 * turn one into a plausible path.
 */
#include "foundation/helpers/InstallPaths.h"

#include "foundation/helpers/InstallPathContext.h"
#include "foundation/launch/InstallLookup.h"
#include "platform/process/FileVersion.h"
#include "platform/suite/PluginFolders.h"
#include "platform/suite/UiLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// The suite's own photo program; on this system programs carry no ".exe".
const QString kProductExecutable = QStringLiteral("zudidizor+");
const QString kSuiteVersionKey = QStringLiteral("Software\\talmere\\zevazi\\6.0\\Common");
const QString kPhotoPlugin = QStringLiteral("photo");

InstallPathCache &cache()
{
    return InstallPathContext::current().cache();
}

const InstallPathSeams &seams()
{
    return InstallPathContext::current().seams();
}

QString separator()
{
    return QString(QDir::separator());
}
} // namespace

QString zevaziInstallRoot()
{
    return cache().installRoot.get([] {
        return corvolite::readProductString(corvolite::kCommonKey, QStringLiteral("InstallRoot"),
                                            true);
    });
}

QString suiteProgramDir()
{
    return zevaziInstallRoot() + separator() + QStringLiteral("corebin");
}

QString addonsFolderOf(const QString &installRoot)
{
    // Joining to an empty root would give "/corebin/addons", an absolute path that callers testing
    // for emptiness would accept.
    if (installRoot.isEmpty())
        return QString();
    return installRoot + QStringLiteral("/corebin/addons");
}

QString suiteAddonsDir()
{
    return addonsFolderOf(zevaziInstallRoot());
}

QString pixgateLauncherPath()
{
    return suiteProgramDir() + separator() + QStringLiteral("pixgate");
}

QString editorHostPath()
{
    return suiteProgramDir() + separator() + QStringLiteral("editorhost");
}

QString getPluginPath(const QString &pluginName)
{
    const QString addons = suiteAddonsDir();
    // Without a root the addons folder would be the file system's own.
    if (addons.isEmpty())
        return QString();
    return platform::installedPluginFolder(addons, pluginName);
}

QString suiteLauncherPath()
{
    QDir root(zevaziInstallRoot());
    // With the root "/opt/suite" this climbs to "/opt", so the result is "/opt/zoalaunch".
    root.cdUp();
    return root.absoluteFilePath(QStringLiteral("zoalaunch"));
}

QString suiteVersion()
{
    QString version;
    corvolite::readRegistryString(corvolite::ProductBranch::CurrentUser, kSuiteVersionKey,
                                  QStringLiteral("Version"), &version);
    return version;
}

bool isModuleInsideInstallRoot()
{
    const QString root = QDir::cleanPath(zevaziInstallRoot());
    if (root.isEmpty())
        return false;
    // Whole folder names only: "/opt/suite-old" does not lie in "/opt/suite".
    const QString folder = QDir::cleanPath(moduleDir());
    // cleanPath() leaves no trailing slash except on "/" itself; adding one there would give "//",
    // which no cleaned folder starts with.
    const QString rootFolder = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder == root || folder.startsWith(rootFolder, Qt::CaseSensitive);
}

QString ownModulePath()
{
    return cache().ownModulePath.get([] { return seams().modulePath(); });
}

QString moduleDir()
{
    return cache().moduleDir.get([] {
        const QString module = ownModulePath();
        // An empty module path must stay empty: its absoluteDir() would be the current folder, and
        // that non-empty answer would then be kept.
        return module.isEmpty() ? QString() : QFileInfo(module).absoluteDir().absolutePath();
    });
}

QString hostExecutablePath()
{
    return seams().executablePath();
}

QString hostExecutableDir()
{
    return cache().hostExecutableDir.get([] {
        const QString executable = hostExecutablePath();
        return executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
    });
}

bool isRunningInProductExe()
{
    // One reference serves the whole call, so the load and the store reach the same context's
    // cache.
    InstallPathCache &kept = cache();
    if (kept.runningInProductExe.load())
        return true;
    // The file name only: the maker's data folders carry the same word, the executable's folder
    // must not count.
    const bool product = QFileInfo(hostExecutablePath())
                             .fileName()
                             .contains(kProductExecutable, Qt::CaseSensitive);
    if (product)
        kept.runningInProductExe.store(true);
    return product;
}

QString systemDirectory()
{
    return QStringLiteral("/usr/bin");
}

QString appDataFolder(bool common)
{
    return corvolite::roamingDataFolder(common);
}

QString makerAppDataDir()
{
    return cache().makerAppDataDir.get([] {
        const QString folder = appDataFolder(false);
        // Without this test the text "/talmere" would count as found and be kept.
        return folder.isEmpty() ? QString() : folder + separator() + QStringLiteral("talmere");
    });
}

QString fileVersionString(const QString &path)
{
    const QString version = path.isEmpty() ? QString() : platform::fileVersionOf(path);
    // Callers get a printable text in every case, so a test for emptiness does not detect a
    // missing version here.
    return version.isEmpty() ? QStringLiteral("UNKNOWN") : version;
}

QString pluginFileVersion()
{
    // "UNKNOWN" is not empty, so it is kept like a real version.
    return cache().pluginFileVersion.get([] { return fileVersionString(ownModulePath()); });
}

QString pluginVersionFromPath()
{
    // The last path part is the folder's name; an empty plug-in path gives an empty name, which
    // the pattern rejects.
    const QString name = getPluginPath(kPhotoPlugin).section(QLatin1Char('/'), -1);
    static const QRegularExpression versioned(
        QRegularExpression::anchoredPattern(QStringLiteral("photo_\\d*.\\d*.\\d*.\\d*")));
    // The 6 skips "photo_"; a folder named plain "photo" does not match and gives an empty text.
    return versioned.match(name).hasMatch() ? name.mid(6) : QString();
}

QString photoAppId()
{
    return QStringLiteral("1000120");
}

QString muiResourcePath(const QString &fileName)
{
    const QString base = moduleDir() + separator() + QStringLiteral("mui") + separator();
    const QString fallback = base + QStringLiteral("default");
    if (fileName.isEmpty())
        return fallback;
    // value(0) gives an empty text when no language is listed. Later languages in the list are not
    // tried.
    const QString language = uiLanguages().value(0);
    const QString candidate = base + language + separator() + fileName;
    // With an empty language the candidate would point into "mui" itself, so a file lying there
    // must not be taken for a translation.
    if (!language.isEmpty() && QFile::exists(candidate))
        return candidate;
    return fallback + separator() + fileName;
}
