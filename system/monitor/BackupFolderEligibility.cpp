/*
 * Decides whether a folder may be backed up by testing rules in a fixed order and reporting the
 * first that refuses. Both public questions go through refusalOf, so they cannot disagree; one of
 * them also hands out the code. refusalOf cleans the path once, then asks about its place, its
 * storage, its name and readability, and last about cloud and chat folders. Changing the order
 * changes the code reported for folders that break several rules.
 */
#include "system/monitor/BackupFolderEligibility.h"

#include "platform/desktop/XdgUserDirs.h"
#include "platform/files/LocalAvailability.h"
#include "platform/storage/StorageFacts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Exactly 100 passes and 101 is refused. The length is in UTF-16 units, so a character outside the
// basic plane counts as two.
const int kMaxNameLength = 100;

const QStringList &programFolders()
{
    static const QStringList folders { QStringLiteral("/usr"), QStringLiteral("/opt") };
    return folders;
}

const QStringList &systemFolders()
{
    static const QStringList folders {
        QStringLiteral("/bin"), QStringLiteral("/boot"), QStringLiteral("/dev"),
        QStringLiteral("/etc"), QStringLiteral("/lib"),  QStringLiteral("/proc"),
        QStringLiteral("/run"), QStringLiteral("/sbin"), QStringLiteral("/sys"),
        QStringLiteral("/var"),
    };
    return folders;
}

// The slashes on both sides make a marker match whole folder names. Callers append a slash to the
// path, so "/home/u/OneDrive" matches and "/home/u/OneDriveOld" does not.
const QStringList &cloudDriveMarkers()
{
    static const QStringList markers {
        QStringLiteral("/iCloudDrive/"),   QStringLiteral("/OneDrive/"),
        QStringLiteral("/iCloud Photos/"), QStringLiteral("/Ovra Cloud Files/"),
        QStringLiteral("/OvraDrive/"),
    };
    return markers;
}

const QStringList &chatAppMarkers()
{
    static const QStringList markers { QStringLiteral("/Tencent Files/"),
                                       QStringLiteral("/WeChat Files/") };
    return markers;
}

bool containsAny(const QString &text, const QStringList &markers)
{
    for (const QString &marker : markers) {
        if (text.contains(marker, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "/etc" holds "/etc" and "/etc/x", not "/etc-pics".
bool isAtOrBelow(const QString &path, const QString &folder)
{
    // Without the test for an empty folder, the prefix would be "/" alone and every absolute path
    // would match.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

bool isAtOrBelowAny(const QString &path, const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (isAtOrBelow(path, folder))
            return true;
    }
    return false;
}

// The path as written and, when it exists, with its links resolved: a link into /etc is /etc.
QStringList formsOf(const QString &path)
{
    QStringList forms { path };
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != path)
        forms.append(canonical);
    return forms;
}

int placeRefusal(const QString &path)
{
    const QString templates = platform::xdgUserDir(QStringLiteral("TEMPLATES"));
    // The path as written is judged before its resolved form. Where /bin is a link to /usr/bin,
    // "/bin" is refused with 4 as written, before the resolved form could give 2.
    for (const QString &form : formsOf(path)) {
        if (isAtOrBelowAny(form, programFolders()))
            return 2;
        if (isAtOrBelowAny(form, systemFolders()))
            return 4;
        if (isAtOrBelow(form, templates))
            return 5;
    }
    return 0;
}

bool isNetworkFileSystem(const QString &type)
{
    static const QStringList others { QStringLiteral("cifs"), QStringLiteral("smb3"),
                                      QStringLiteral("fuse.sshfs"), QStringLiteral("9p") };
    // The prefix also covers "nfs4"; the other types must match exactly.
    return type.startsWith(QLatin1String("nfs")) || others.contains(type);
}

} // namespace

BackupFolderEligibility::BackupFolderEligibility(const platform::StorageFacts &storage)
    : m_storage(storage)
{
}

bool BackupFolderEligibility::checkFolderBackupAllowed(const QString &folder, int *reason) const
{
    const int refusal = refusalOf(folder);
    // The caller's variable is written only on refusal and keeps its old value when the folder is
    // allowed. A null pointer is accepted.
    if (refusal != 0 && reason)
        *reason = refusal;
    return refusal == 0;
}

bool BackupFolderEligibility::isFolderBackupAllowed(const QString &folder) const
{
    return refusalOf(folder) == 0;
}

bool BackupFolderEligibility::isFileLocallyAvailable(const QString &path) const
{
    return platform::isFileLocallyAvailable(path);
}

int BackupFolderEligibility::refusalOf(const QString &folder) const
{
    // Tested first because QDir takes an empty path as the current directory, which would then be
    // judged instead.
    if (folder.isEmpty())
        return 1;
    // Makes the path absolute and removes dots and a trailing slash, so "/home/u/../../etc/"
    // becomes "/etc". The boundary tests and the fileName length below rely on this form.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Place comes before storage: a stick mounted at /run/media/u/STICK is refused with 4, not 7
    // or 8.
    if (const int refusal = placeRefusal(path))
        return refusal;
    if (isNetworkFileSystem(m_storage.fileSystemType(path)))
        return 6;
    if (m_storage.isMountRoot(path))
        return 7;
    // A missing path is not asked about its medium; it falls through to 9, or to 11 if its name is
    // too long.
    if (QFileInfo::exists(path) && isUsbVolume(path))
        return 8;
    if (QFileInfo(path).fileName().size() > kMaxNameLength)
        return 11;
    const QFileInfo info(path);
    if (!info.isDir() || !QDir(path).isReadable())
        return 9;
    // Asked before the chat rule, so an OneDrive folder inside Downloads gives 14, not 12.
    if (isCloudDriveFolder(path))
        return 14;
    if (isChatAppFolder(path))
        return 12;
    return 0;
}

bool BackupFolderEligibility::isCloudDriveFolder(const QString &path)
{
    return !path.isEmpty()
        && containsAny(QDir::cleanPath(path) + QLatin1Char('/'), cloudDriveMarkers());
}

bool BackupFolderEligibility::isChatAppFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(path) + QLatin1Char('/');
    if (containsAny(folder, chatAppMarkers()))
        return true;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The slash on both sides covers Downloads itself and what lies below, but not "Downloads2".
    // Unlike the markers, this comparison is case-sensitive.
    return !downloads.isEmpty() && folder.startsWith(QDir::cleanPath(downloads) + QLatin1Char('/'));
}

bool BackupFolderEligibility::isUsbVolume(const QString &path) const
{
    return m_storage.isRemovableOrUsb(path);
}
