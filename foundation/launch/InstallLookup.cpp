/*
 * Finds where the suite is installed and where its data lives by combining the running
 * executable's place, the settings store and a helper library. Most lookups build on
 * programFolder(): the launcher path is cut out of it and the helper library is looked for in it.
 * Answers that are costly to get are kept in the current LaunchContext's InstallLookupCache, so a
 * different context starts with nothing remembered. The cache's mutexes are held just long enough
 * to copy a value in or out, and settings reads and library loading happen between them. Text
 * lookups report failure as an empty string, which callers test before they append to it.
 */
#include "foundation/launch/InstallLookup.h"

#include "foundation/launch/LaunchContext.h"
#include "platform/modules/LibraryExports.h"
#include "platform/probes/PlatformProbes.h"
#include "platform/process/FileVersion.h"
#include "platform/process/TrustedPlace.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace corvolite {

// The header's extern declarations give these constants external linkage; a const at namespace
// scope would otherwise be private to this source file.
const QString kCommonKey = QStringLiteral("Software\\Talmere\\Vedevu\\6.0\\Common");
const QString kUninstallKey
    = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Talmere Vedevu");
// Built from kCommonKey at start-up, so it has to stay below it: globals of one source file are
// initialised in the order they are written.
const QString kPackagedKey = kCommonKey + QStringLiteral("\\uwp");

namespace {
// The suite's core library; where it lies beside the executable, that folder is the program
// folder whatever the settings say.
const QString kCoreMarker = QStringLiteral("libzoa.so");
// Both the name that marks the running program as the launcher and the last component of the
// launcher path built below.
const QString kLauncherName = QStringLiteral("zoalaunch");
const QString kPackagedHelperName = QStringLiteral("libapxbridge.so");

// Looked up again on each call, so a context installed later brings its own cache with it.
InstallLookupCache &cache()
{
    return LaunchContext::current().installLookup();
}

platform::SettingsScope scopeOf(ProductBranch branch)
{
    return branch == ProductBranch::Machine ? platform::SettingsScope::System
                                            : platform::SettingsScope::User;
}

// A key for which the store gives no group leaves the bare value name; otherwise the two are
// joined as "group/name".
QString settingsKey(const QString &key, const QString &name)
{
    const QString group = platform::SettingsStore::groupOfBranchKey(key);
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// The empty text is ruled out first, so a failed lookup can be passed in directly.
bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The text before the last '/', or empty when there is none.
QString parentText(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Serves a launcher that lies beside versioned folders: for "/opt/v/zoalaunch" with version text
// "6.0.1" the candidate is "/opt/v/6.0.1/corebin". A program of another name, a missing version or
// a missing folder gives an empty text.
QString versionedLauncherFolder()
{
    const QString executable = LaunchContext::current().seams().executablePath;
    if (QFileInfo(executable).fileName() != kLauncherName)
        return QString();
    const QString version = fileVersionText(executable);
    if (version.isEmpty())
        return QString();
    const QString candidate
        = parentText(executable) + QLatin1Char('/') + version + QStringLiteral("/corebin");
    return exists(candidate) ? candidate : QString();
}

// Computed once for the context, and an empty result is kept as well: a program folder that
// appears later does not change the answer.
QString packagedHelperPath()
{
    return cache().packagedHelperPath.get([] {
        const QString folder = programFolder(true);
        return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kPackagedHelperName;
    });
}

// The helper is loaded only from its full path in the program folder, and only while no other
// user could have replaced it there: a bare library name would be searched for along
// LD_LIBRARY_PATH.
void *packagedHelperExport(const QByteArray &name)
{
    // Addresses found before are answered from the map without loading or checking again. Failures
    // are not stored, so a helper that becomes available later is still found.
    InstallLookupCache &lookup = cache();
    {
        const QMutexLocker lock(&lookup.packagedHelperMutex);
        if (void *known = lookup.packagedHelperExports.value(name))
            return known;
    }
    // Symbolic links are resolved first, so the place that is checked is the one the library is
    // loaded from.
    const QString path = longPathName(packagedHelperPath());
    if (!platform::isInTrustedPlace(path))
        return nullptr;
    // Runs without the mutex. Two threads may therefore resolve the same name at once, and the
    // later insert replaces the earlier entry.
    void *address = platform::exportOfLibraryAt(path, name.constData());
    if (address) {
        const QMutexLocker lock(&lookup.packagedHelperMutex);
        lookup.packagedHelperExports.insert(name, address);
    }
    return address;
}

QString helperAppDataPath()
{
    using AppDataPath = const char16_t *(*)(int);
    // The cast fixes the signature by hand: the exported function must take an int and return
    // zero-terminated UTF-16 text, and the compiler cannot check that it does.
    const auto appDataPath = reinterpret_cast<AppDataPath>(packagedHelperExport("appDataPath"));
    const char16_t *text = appDataPath ? appDataPath(0) : nullptr;
    // fromUtf16 copies the characters, so the result does not depend on the helper's buffer
    // afterwards.
    return text ? QString::fromUtf16(text) : QString();
}

QString standardRoamingFolder(bool common)
{
    const QStringList folders
        = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The user's folder comes from writableLocation; the list of locations matters just for the
    // common case, where its first entry is the user's own folder and is passed over.
    if (!common)
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The first system-wide data folder stands for the machine's common application data.
    return folders.size() > 1 ? folders.at(1) : QString();
}
} // namespace

// Copies the text piece by piece: with HOME set to "/home/u", "%HOME%/a" matches from 0 to 6,
// "/home/u" is appended, and the rest from 6 on, "/a", follows at the end. Inserted values are not
// searched for further names.
QString expandEnvironmentText(const QString &text)
{
    static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString expanded;
    int copied = 0;
    for (auto match = variable.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // An unknown name stays as it was written, as the system expansion leaves it.
        if (!environment.contains(found.captured(1)))
            continue;
        // copied marks the end of the last replaced name, so this also carries over unknown names
        // that were skipped since then.
        expanded += text.mid(copied, found.capturedStart() - copied);
        expanded += environment.value(found.captured(1));
        copied = found.capturedEnd();
    }
    return expanded + text.mid(copied);
}

// Works on the text alone, without asking the file system: "/a/b/../c" becomes "/a/c" even when b
// is a symbolic link. Quotes are removed wherever they stand, not just at the ends.
QString canonicalizePath(const QString &path)
{
    QString unquoted = path;
    unquoted.remove(QLatin1Char('"'));
    return unquoted.isEmpty() ? QString() : QDir::cleanPath(unquoted);
}

// Asks the file system, so the result can change between calls as files and links change.
QString longPathName(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Leaves *text untouched when it returns false, and a stored empty string counts as found. Callers
// for which empty means missing test for that themselves.
bool readRegistryString(ProductBranch branch, const QString &key, const QString &name,
                        QString *text)
{
    const QVariant value
        = platform::SettingsStore::instance().value(scopeOf(branch), settingsKey(key, name));
    if (value.userType() != QMetaType::QString)
        return false;
    *text = value.toString();
    return true;
}

bool writeRegistryString(ProductBranch branch, const QString &key, const QString &name,
                         const QString &text)
{
    platform::SettingsStore::instance().setValue(scopeOf(branch), settingsKey(key, name), text);
    return true;
}

// The unnamed last parameter has no effect here: the user's branch is read first whatever the
// caller passes.
QString readProductString(const QString &key, const QString &name, bool)
{
    QString text;
    if (readRegistryString(ProductBranch::CurrentUser, key, name, &text) && !text.isEmpty())
        return text;
    return readRegistryString(ProductBranch::Machine, key, name, &text) ? text : QString();
}

// The root is tidied but not checked for existence; programFolder() does that before it builds on
// it.
QString installRoot(bool asDesktopUser)
{
    const QString root
        = readProductString(kCommonKey, QStringLiteral("InstallRoot"), asDesktopUser);
    return root.isEmpty() ? root : canonicalizePath(root);
}

// Tries four sources in order: the executable's own folder when the core library lies there, the
// configured install root, the uninstall entry's root, and the launcher's versioned folder. The
// result is not kept, so each call repeats the search.
QString programFolder(bool asDesktopUser)
{
    const QString imageFolder = processImageFolder();
    if (!imageFolder.isEmpty() && QFileInfo::exists(imageFolder + QLatin1Char('/') + kCoreMarker))
        return imageFolder;
    QString root = installRoot(asDesktopUser);
    // An install root that is set but no longer exists is treated like a missing one, and the
    // uninstall entry gets its turn.
    if (!exists(root))
        root = readProductString(kUninstallKey, QStringLiteral("LocationRoot"), asDesktopUser);
    if (exists(root))
        return root + QStringLiteral("/corebin");
    return versionedLauncherFolder();
}

// The launcher lies two levels above the program folder: "/opt/v/6.0.1/corebin" is cut to "/opt/v"
// and gives "/opt/v/zoalaunch".
QString launcherExecutablePath()
{
    // Without a program folder there is no launcher; cutting an empty text would point at a
    // file in the file system's root instead.
    const QString installParent = parentText(parentText(programFolder(true)));
    return installParent.isEmpty() ? QString() : installParent + QLatin1Char('/') + kLauncherName;
}

QString processImageFolder()
{
    return parentText(LaunchContext::current().seams().executablePath);
}

QString fileVersionText(const QString &path)
{
    return platform::fileVersionOf(path);
}

// The user's and the common folder are kept apart. An empty answer is not kept, so a later call
// searches again.
QString roamingDataFolder(bool common)
{
    InstallLookupCache &lookup = cache();
    KeptText &kept = common ? lookup.commonRoamingFolder : lookup.roamingFolder;
    return kept.get([common] {
        const QString standard = standardRoamingFolder(common);
        if (!standard.isEmpty())
            return standard;
        // Reached for either kind of folder when the system names none; a process that is not
        // packaged then gets an empty text.
        return isPackagedProcess() ? packagedDataFolder(false) : QString();
    });
}

// Goes from the remembered folder to the stored setting and then to the helper library, stopping
// at the first text found. With refresh the helper is asked in every case, and its answer replaces
// the earlier one unless it is empty.
QString packagedDataFolder(bool refresh)
{
    InstallLookupCache &lookup = cache();
    QString folder;
    {
        const QMutexLocker lock(&lookup.packagedMutex);
        folder = lookup.packagedFolder;
    }
    if (folder.isEmpty())
        folder = readProductString(kPackagedKey, QStringLiteral("Appdata"), true);
    if (folder.isEmpty() || refresh) {
        const QString fromHelper = helperAppDataPath();
        if (!fromHelper.isEmpty())
            folder = fromHelper;
    }
    // Stored in the user's branch, which readProductString() consults first, so a later process
    // can find the folder without loading the helper.
    if (refresh)
        writeRegistryString(ProductBranch::CurrentUser, kPackagedKey, QStringLiteral("Appdata"),
                            folder);
    const QMutexLocker lock(&lookup.packagedMutex);
    lookup.packagedFolder = folder;
    return folder;
}

// The answer is kept per record and name, including one that came from defaultValue. The first
// caller's default thus also answers later calls that pass a different one.
bool productSwitch(const QString &name, bool defaultValue, const ProductRegRecord &record)
{
    InstallLookupCache &lookup = cache();
    {
        const QMutexLocker lock(&lookup.switchMutex);
        const auto known = lookup.switches.find(record);
        if (known != lookup.switches.end()) {
            const auto value = known->second.find(name);
            if (value != known->second.end())
                return value->second;
        }
    }
    const ProductBranch branch
        = record.machine ? ProductBranch::Machine : ProductBranch::CurrentUser;
    QString text;
    const bool read = readRegistryString(branch, productSubkey(record), name, &text);
    // A missing or empty value gives the default, while other text is judged: "TRUE" and "1" are
    // true, "0" and "yes" are false even when the default is true.
    const bool value = read && !text.isEmpty() ? isTrueText(text) : defaultValue;
    // The read runs outside the lock; of overlapping first reads the answer stored first stands.
    const QMutexLocker lock(&lookup.switchMutex);
    // emplace leaves an existing entry alone and returns it, so overlapping callers all get the
    // same answer.
    return lookup.switches[record].emplace(name, value).first->second;
}

bool isTrueText(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("1");
}

} // namespace corvolite
