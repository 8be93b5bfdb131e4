/*
 * Decides whether a path may be started as a program or opened as a document. Both ways first turn
 * the path into one canonical text and then test that text. A program has to pass the file tests,
 * then verifyLaunchTrust(), then a test of the folder it lies in; a document has to be readable
 * and must not be something that runs. The two switches that turn checks off, the configuration
 * and the launcher's path are computed once and kept in the current LaunchContext, so a change on
 * disk does not reach a running process that has already used them.
 */
#include "foundation/launch/LaunchVerify.h"

#include "foundation/core/LogFacade.h"
#include "foundation/launch/HashLists.h"
#include "foundation/launch/InstallLookup.h"
#include "foundation/launch/LaunchContext.h"
#include "platform/files/RegularFile.h"
#include "platform/process/TrustedPlace.h"
#include "platform/signing/DetachedSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvolite {

namespace {
// Kinds of file that run code when they are opened: the scripts, shortcuts, installers and help
// files of the other desktop system, and those of this one.
const char *const kBlockedExtensions[] = {
    ".vbs",    ".js",       ".jse",  ".ws",   ".wsc",        ".wsf", ".wsh", ".hta",     ".htc",
    ".hlp",    ".lnk",      ".url",  ".chm",  ".html",       ".htm", ".bat", ".cmd",     ".cab",
    ".inf",    ".msi",      ".jar",  ".reg",  ".scr",        ".sct", ".ps1", ".ps1xml",  ".ps2",
    ".ps2xml", ".psc1",     ".psc2", ".psd1", ".psdm1",      ".py",  ".pyc", ".pyo",     ".pyw",
    ".pyz",    ".pyzw",     ".cpl",  ".vbe",  ".jse",        ".com", ".ocx", ".sys",     ".drv",
    ".pif",    ".msc",      ".wll",  ".cnv",  ".acm",        ".ax",  ".tsp", ".command", ".desktop",
    ".sh",     ".appimage", ".deb",  ".rpm",  ".flatpakref",
};

// Also listed in kSuiteApps; the two spellings must agree, because isAllowedSuiteApp() first looks
// in the list and then compares with this name.
const QString kLauncherName = QStringLiteral("zoalaunch");
const char *const kSuiteApps[] = { "zoawriter", "zoasheet", "zoaslides", "zoapdf", "zoalaunch" };
const char *const kUpdaters[] = { "renewer", "ovraupdate" };
// The subject names of the maker's code-signing certificates.
const char *const kMakerPublishers[]
    = { "Talmere Software Ltd.", "Talmere Software Co., Ltd.", "Ovra Technology Ltd." };

const QString kToolsFolder = QStringLiteral("tools");
const QString kConfigCenterFile = QStringLiteral("configcenter.json");
// Appended directly to the install root, hence the leading slash.
const QString kCodeSigningCertificates = QStringLiteral("/corebin/data/codesign.pem");
const QString kSignatureSuffix = QStringLiteral(".p7s");

const ProductRegRecord kCommonRecord { 1,
                                       QStringLiteral("Talmere"),
                                       QStringLiteral("Vedevu"),
                                       { QStringLiteral("6.0"), QStringLiteral("Common") } };

LaunchVerifyCache &cache()
{
    return LaunchContext::current().launchVerify();
}

// Compares whole names with case, so "ZoaWriter" does not match "zoawriter". The array is taken by
// reference so that its length N is deduced and a list can grow without further changes.
template<std::size_t N> bool isOneOf(const QString &name, const char *const (&names)[N])
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// A path handed on as one command-line word may come wrapped in a pair of quotes.
QString withoutSurroundingQuotes(const QString &path)
{
    const QChar quote = QLatin1Char('"');
    if (path.size() >= 2 && path.startsWith(quote) && path.endsWith(quote))
        return path.mid(1, path.size() - 2);
    return path;
}

// An empty path, which is what normalising a missing file gives, fails here before the file system
// is asked.
bool isAbsoluteReadable(const QString &normalisedPath)
{
    return !normalisedPath.isEmpty() && QDir::isAbsolutePath(normalisedPath)
        && canOpenForRead(normalisedPath);
}

// An unknown folder stays empty. Joining regardless would turn a missing program folder into
// "/addons", a real place in the root of the file system.
QString inFolder(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

// Returns the boolean switches by name. A missing, unreadable or malformed file gives an empty
// table, and configCenterSupports() reads an absent name as switched on.
QHash<QString, bool> readConfigCenter()
{
    // The switches count only from a file no other user could have written; otherwise every
    // check stays on.
    const QString path = longPathName(inFolder(programFolder(true), kConfigCenterFile));
    QHash<QString, bool> features;
    QFile file(path);
    // The place is checked before the file is opened, so content from elsewhere is not parsed at
    // all.
    if (!platform::isInTrustedPlace(path) || !file.open(QIODevice::ReadOnly))
        return features;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        logWriteFmt(2, "", 0, "corvolite::configCenterSupports", "photo",
                    "configuration unreadable[path:%s]", qUtf8Printable(path), kLogEnd);
        return features;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Values of other types are skipped: "VerifyFileHash": 0 or "false" in quotes leaves that
        // check on.
        if (it.value().isBool())
            features.insert(it.key(), it.value().toBool());
    }
    return features;
}

// The signature check of the file; the name comes only with a signature that verified.
platform::SignatureCheck signatureOf(const QString &normalisedPath)
{
    const QString root = installRoot(true);
    // Without an install root there is no certificate file to check against, so no verification is
    // attempted.
    if (normalisedPath.isEmpty() || root.isEmpty())
        return platform::SignatureCheck();
    return platform::verifyDetachedSignature(normalisedPath, normalisedPath + kSignatureSuffix,
                                             root + kCodeSigningCertificates);
}
} // namespace

// The order matters: names are expanded first because their values may contain quotes or "..", and
// links are resolved last because that needs a finished path.
QString normalisedLaunchPath(const QString &path)
{
    return longPathName(canonicalizePath(expandEnvironmentText(path)));
}

// Both sides are resolved again here, so callers may pass a folder as it was configured. The
// folder itself counts as lying inside.
bool isUnderFolder(const QString &normalisedPath, const QString &folder)
{
    const QString resolvedFolder = longPathName(canonicalizePath(folder));
    const QString resolvedPath = longPathName(canonicalizePath(normalisedPath));
    if (resolvedFolder.isEmpty() || resolvedPath.isEmpty())
        return false;
    if (resolvedPath == resolvedFolder)
        return true;
    // The closing slash keeps the comparison to whole components: with the folder "/opt/v/tools",
    // "/opt/v/tools/a" matches and "/opt/v/tools2/a" does not. The root folder already ends in a
    // slash and must not get a second one.
    const QString prefix = resolvedFolder.endsWith(QLatin1Char('/'))
        ? resolvedFolder
        : resolvedFolder + QLatin1Char('/');
    return resolvedPath.startsWith(prefix);
}

bool isUnderAddonsFolder(const QString &normalisedPath)
{
    return isUnderFolder(normalisedPath, inFolder(programFolder(true), QStringLiteral("addons")));
}

bool isUnderProgramFolder(const QString &normalisedPath)
{
    return isUnderFolder(normalisedPath, programFolder(true));
}

bool isUnderUtilityFolder(const QString &normalisedPath)
{
    return isUnderFolder(normalisedPath, inFolder(installRoot(true), QStringLiteral("utility")));
}

bool isUnderToolsFolder(const QString &normalisedPath)
{
    return isUnderFolder(normalisedPath, inFolder(installRoot(true), kToolsFolder));
}

bool isUnderRoamingMakerFolder(const QString &normalisedPath)
{
    return isUnderFolder(normalisedPath,
                         inFolder(roamingDataFolder(false), QStringLiteral("talmere")));
}

// Normalises once and discards the result. A caller that goes on to start the file should
// normalise it itself and use the function below, so that the text checked is the text run.
bool verifyLaunchTarget(const QString &path)
{
    return !path.isEmpty() && verifyNormalisedLaunchTarget(normalisedLaunchPath(path));
}

bool verifyNormalisedLaunchTarget(const QString &normalised)
{
    // The file tests come first; the digest and signature checks that follow have to read the
    // file.
    if (!isAbsoluteReadable(normalised) || !isProgramFile(normalised)
        || !platform::isInTrustedPlace(normalised))
        return false;
    if (!verifyLaunchTrust(normalised))
        return false;
    // The add-ons folder lies inside the program folder, so it has to be tested before it; below
    // the next condition this line would not be reached for an add-on.
    if (isUnderAddonsFolder(normalised))
        return true;
    const QString launcher = launcherExecutablePath();
    if (isUnderProgramFolder(normalised) || isUnderUtilityFolder(normalised)
        || isUnderToolsFolder(normalised) || (!launcher.isEmpty() && normalised == launcher))
        return isSignedByMaker(normalised);
    // The last known place: a trusted program that lies in none of the folders above and not here
    // either is refused.
    return isUnderRoamingMakerFolder(normalised);
}

bool verifyShellTarget(const QString &path)
{
    return !path.isEmpty() && verifyNormalisedShellTarget(normalisedLaunchPath(path));
}

bool verifyNormalisedShellTarget(const QString &normalised)
{
    if (!isAbsoluteReadable(normalised))
        return false;
    // An execute bit is enough to refuse a file whatever its name, and a listed extension is
    // enough whatever its mode: "notes.txt" with mode 755 fails, and so does "run.sh" with mode
    // 644.
    return !hasBlockedExtension(normalised) && !isProgramFile(normalised);
}

// With the signature check on, one of three proofs is enough, tried in order: an allowed suite
// program, a valid signature, a listed digest. With it off, the digest list decides alone unless
// that check is off too.
bool verifyLaunchTrust(const QString &normalisedPath)
{
    if (!embeddedSignatureCheckOff()) {
        if (!normalisedPath.isEmpty() && isAllowedSuiteApp(normalisedPath))
            return true;
        if (!normalisedPath.isEmpty() && winVerifyTrustFile(normalisedPath))
            return true;
        return verifyByHashList(normalisedPath);
    }
    // The switch has to be asked here as well, because verifyByHashList() answers false when
    // digests are off.
    return fileHashCheckOff() || verifyByHashList(normalisedPath);
}

// Normalises its argument itself, so it can also be called with a path as the user wrote it.
bool verifyByHashList(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString normalised = normalisedLaunchPath(path);
    // Digests that are switched off prove nothing, so the answer is false. With the signature
    // check on, the caller is then left with the suite programs and the signature.
    if (fileHashCheckOff())
        return false;
    if (isAllowedUpdater(normalised))
        return true;
    // Reached last because it may have to load the lists and has to digest the whole file.
    return verifyFileHash(normalised, installRoot(true));
}

// Name and place must both match: a "renewer" outside the tools folder of the install root is not
// accepted here and needs a listed digest like other files.
bool isAllowedUpdater(const QString &path)
{
    const QString normalised = normalisedLaunchPath(path);
    return isAbsoluteReadable(normalised) && isOneOf(fileName(normalised), kUpdaters)
        && isUnderToolsFolder(normalised);
}

bool isAllowedSuiteApp(const QString &path)
{
    const QString normalised = normalisedLaunchPath(path);
    const QString name = fileName(normalised);
    if (!isAbsoluteReadable(normalised) || !isOneOf(name, kSuiteApps))
        return false;
    // Covers the suite programs that lie in the program folder, including a launcher found there.
    if (isUnderProgramFolder(normalised))
        return true;
    // Outside the program folder just the launcher can still pass, since it lies two levels
    // higher, beside the versioned folder.
    if (name != kLauncherName)
        return false;
    // Resolved once and kept even when empty, so a launcher installed after the first call is not
    // recognised until the next start.
    const QString launcher = cache().normalisedLauncherPath.get(
        [] { return normalisedLaunchPath(launcherExecutablePath()); });
    return !launcher.isEmpty() && normalised == launcher;
}

// Here the signer's name is compared, while winVerifyTrustFile() is satisfied with a valid
// signature from a certificate of the install tree whatever its name.
bool isSignedByMaker(const QString &path)
{
    QString name;
    return fileSignerName(path, &name) && isOneOf(name, kMakerPublishers);
}

// Validity and name come from one check, so the name belongs to the signature that was verified.
// On failure *name is left as it was.
bool fileSignerName(const QString &path, QString *name)
{
    const platform::SignatureCheck check = signatureOf(normalisedLaunchPath(path));
    if (!check.valid)
        return false;
    *name = check.signerName;
    return true;
}

bool winVerifyTrustFile(const QString &path)
{
    return signatureOf(normalisedLaunchPath(path)).valid;
}

bool configCenterSupports(const char *feature)
{
    const QHash<QString, bool> &features = cache().configCenterFeatures.get(readConfigCenter);
    // The fallback value true means that a check can be turned off just by naming it explicitly
    // with false.
    return features.value(QString::fromUtf8(feature), true);
}

// Either source can turn the check off: the configuration file or the DVFES switch, whose default
// of false leaves it on when it is not set.
bool embeddedSignatureCheckOff()
{
    // The configuration may be read for the first time inside this computation. That works because
    // the two values have separate once flags; readConfigCenter() must not call back into this
    // function, or the call would wait for itself.
    return cache().embeddedSignatureCheckOff.get([] {
        return !configCenterSupports("VerifyEmbeddedSignature")
            || productSwitch(QStringLiteral("DVFES"), false, kCommonRecord);
    });
}

bool fileHashCheckOff()
{
    return cache().fileHashCheckOff.get([] { return !configCenterSupports("VerifyFileHash"); });
}

// QFileInfo follows symbolic links, so the target's type and mode count. A folder can carry an
// execute bit too, which is why isFile() is needed.
bool isProgramFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Quotes are stripped first, as a closing one would turn ".sh" into an extension that is not
// listed.
bool hasBlockedExtension(const QString &path)
{
    const QString name = fileName(withoutSurroundingQuotes(path));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Takes the part from the last dot: "report.txt.SH" gives ".SH", which matches ".sh"
    // regardless of case, and a file named just ".desktop" is matched whole.
    const QString extension = name.mid(dot);
    for (const char *blocked : kBlockedExtensions) {
        if (extension.compare(QLatin1String(blocked), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Tries an actual opening instead of looking at permission bits; the file is closed again when the
// local QFile goes out of scope.
bool canOpenForRead(const QString &path)
{
    QFile file;
    return platform::openRegularFileForRead(file, path);
}

} // namespace corvolite
