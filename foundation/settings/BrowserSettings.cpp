/*
 * Reads and writes the picture browser's options through PhotoLumigridSetting, and reads or
 * deletes a user's older backup records through PhotoBackupOldSetting. The path and extension
 * filters fall back to built-in lists when their key is absent; the size filter falls back to an
 * unset pair when its key is absent or its text does not parse. Defaults are returned but not
 * written, so a key comes into being only through its setter. The backup functions work on a group
 * named by the user id and do nothing for an empty id.
 */
#include "foundation/settings/BrowserSettings.h"

#include "foundation/settings/PhotoBackupOldSetting.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>

namespace MultiHelper {

namespace {
const QString kExcludePicPaths = QStringLiteral("excludePicPaths");
const QString kIncludePicExts = QStringLiteral("includePicExts");
const QString kIncludePicFileSize = QStringLiteral("includePicFileSize");
constexpr int kDefaultThumbRequests = 10;

// Only a key that is present counts: a stored empty list is kept, not replaced by the defaults.
bool lumigridHasKey(const PhotoLumigridSetting &settings, const QString &key)
{
    // The match is case-sensitive, so a key that differs only in letter case counts as absent and
    // the defaults apply.
    return settings.childKeys().contains(key, Qt::CaseSensitive);
}

// Makes a folder path absolute, with native separators and exactly one at the end. The closing
// separator keeps a pattern such as "/opt/" from also standing for "/optional".
QString normalisedFolder(QString path)
{
    if (path.isEmpty())
        return path;
    QDir dir(path);
    dir.makeAbsolute();
    path = QDir::toNativeSeparators(dir.path());
    // A root folder already ends with a separator and must not get a second one.
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

QStringList buildDefaultExcludePaths()
{
    const QString home = QDir::homePath();
    // The last pattern skips normalisedFolder(), which would make it absolute and add a separator,
    // so that it no longer stood for hidden folders anywhere.
    QStringList paths {
        home.isEmpty() ? QString() : normalisedFolder(home + QStringLiteral("/.cache")),
        normalisedFolder(QStringLiteral("/usr")),
        normalisedFolder(QStringLiteral("/opt")),
        normalisedFolder(QStringLiteral("/var")),
        normalisedFolder(QStringLiteral("/proc")),
        normalisedFolder(QStringLiteral("/sys")),
        QStringLiteral("*/.*"),
    };
    // Without a home folder the first entry is empty; it is dropped here so that no empty pattern
    // reaches the filter.
    paths.removeAll(QString());
    return paths;
}
} // namespace

int thumbRunningReqMaxCount()
{
    const int stored = PhotoLumigridSetting()
                           .value(QStringLiteral("thumbRunningReqMaxCount"), kDefaultThumbRequests)
                           .toInt();
    // Text that is no number converts to 0, so it gives 10 just as a stored 0 or 101 does.
    return stored >= 1 && stored <= 100 ? stored : kDefaultThumbRequests;
}

int cachedThumbRunningReqMaxCount()
{
    // The static is set once, even when threads race for the first call; a limit stored later
    // takes effect at the next start of the process.
    static const int count = thumbRunningReqMaxCount();
    return count;
}

bool isBeginnerGuideTipShown()
{
    return PhotoLumigridSetting().value(QStringLiteral("BeginnerGuideTipShow"), false).toBool();
}

bool isDebuggerEnabled()
{
    return PhotoLumigridSetting().value(QStringLiteral("enableDebugger"), false).toBool();
}

QStringList excludedPicturePaths()
{
    const PhotoLumigridSetting settings;
    if (!lumigridHasKey(settings, kExcludePicPaths))
        return defaultExcludePaths();
    // A stored list replaces the defaults as a whole and is not merged with them, so a caller that
    // adds one folder must save the defaults along with it.
    return settings.value(kExcludePicPaths).toStringList();
}

void setExcludedPicturePaths(const QStringList &patterns)
{
    PhotoLumigridSetting().setValue(kExcludePicPaths, patterns);
}

QStringList includedPictureExtensions()
{
    const PhotoLumigridSetting settings;
    if (!lumigridHasKey(settings, kIncludePicExts))
        return defaultPicExts();
    return settings.value(kIncludePicExts).toStringList();
}

void setIncludedPictureExtensions(const QStringList &extensions)
{
    PhotoLumigridSetting().setValue(kIncludePicExts, extensions);
}

QPair<qint64, qint64> includedPictureFileSize()
{
    const QPair<qint64, qint64> unset(-1, -1);
    const PhotoLumigridSetting settings;
    if (!lumigridHasKey(settings, kIncludePicFileSize))
        return unset;
    // A hand-written "a,b" without quotes reads back from the INI file as a two-item list.
    const QVariant stored = settings.value(kIncludePicFileSize);
    // Both forms end up as the same text: the list "10", "20" is joined back to "10,20" before it
    // is split.
    const QString text = stored.userType() == QMetaType::QStringList
        ? stored.toStringList().join(QLatin1Char(','))
        : stored.toString();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return unset;
    bool firstOk = false;
    bool secondOk = false;
    const qint64 first = parts.at(0).toLongLong(&firstOk, 10);
    const qint64 second = parts.at(1).toLongLong(&secondOk, 10);
    // A failed conversion yields 0, which would pass for a real bound, hence the flags. "10,20"
    // gives (10, 20), while "10," gives (-1, -1) because one bad half discards both.
    return firstOk && secondOk ? qMakePair(first, second) : unset;
}

void setIncludedPictureFileSize(qint64 first, qint64 second)
{
    // Both bounds go into one text value, so they cannot be stored apart; (-1, 500) is saved as
    // "-1,500" and reads back unchanged.
    PhotoLumigridSetting().setValue(kIncludePicFileSize,
                                    QStringLiteral("%1,%2").arg(first).arg(second));
}

QStringList defaultExcludePaths()
{
    static const QStringList paths = buildDefaultExcludePaths();
    return paths;
}

QStringList defaultPicExts()
{
    static const QStringList extensions {
        QStringLiteral("jpg"),  QStringLiteral("png"),  QStringLiteral("jpeg"),
        QStringLiteral("webp"), QStringLiteral("gif"),  QStringLiteral("bmp"),
        QStringLiteral("tif"),  QStringLiteral("jfif"), QStringLiteral("cr2"),
        QStringLiteral("tiff"), QStringLiteral("heic"),
    };
    return extensions;
}

bool hasOldBackupSettings(const QString &userId)
{
    if (userId.isEmpty())
        return false;
    PhotoBackupOldSetting settings;
    settings.beginGroup(userId);
    // Any key counts, whatever its value, so this can be true while oldBackupFolders() returns an
    // empty list.
    return !settings.childKeys().isEmpty();
}

QStringList oldBackupFolders(const QString &userId)
{
    QStringList folders;
    if (userId.isEmpty())
        return folders;
    PhotoBackupOldSetting settings;
    settings.beginGroup(userId);
    // The folder is stored in the key itself and the value only says whether it was chosen;
    // pathFromKey() turns the key back into a path.
    for (const QString &key : settings.childKeys()) {
        if (!key.isEmpty() && settings.value(key).toBool())
            folders.append(platform::SettingsStore::pathFromKey(key));
    }
    return folders;
}

void removeOldBackupSettings(const QString &userId)
{
    // An empty id must not reach remove(), since it names no single user's group.
    if (userId.isEmpty())
        return;
    PhotoBackupOldSetting().remove(userId);
}

} // namespace MultiHelper
