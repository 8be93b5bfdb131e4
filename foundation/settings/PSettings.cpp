/*
 * Gives typed access to the program's stored settings. The constructor loads some values into
 * members and writes defaults for a set of absent keys in one go. Getters of those members copy
 * them under a read lock, and their setters change member and store together under the write lock.
 * The remaining getters and setters go straight to m_settings on each call, so they take no lock
 * here and see a changed store at once. Some keys lie in a named group, and reader and writer must
 * use the same one.
 */
#include "foundation/settings/PSettings.h"

#include "foundation/settings/DarkSkinName.h"
#include "platform/settings/SettingsStore.h"
#include "platform/suite/DpiScale.h"

#include <QDir>
#include <QGuiApplication>
#include <QReadLocker>
#include <QScreen>
#include <QStandardPaths>
#include <QWriteLocker>

namespace {
using platform::SettingsScope;
using platform::SettingsStore;

// Group names are part of where a value is stored: changing one would leave the values saved under
// it unread.
const QString kLumigrid = QStringLiteral("lumigrid");
const QString kTansel = QStringLiteral("tansel");
const QString kAsso = QStringLiteral("asso");

// The primary screen exists only under a QGuiApplication, so a program with a plain
// QCoreApplication, or none yet, gets an empty rectangle.
QRect defaultScreenGeometry()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    return screen ? screen->geometry() : QRect();
}

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

bool isExistingFolder(const QString &path)
{
    // The empty test is needed because QDir takes an empty path for the working directory, which
    // would pass as existing.
    return !path.isEmpty() && QDir(path).exists();
}

// The suite's distribution source lies in the suite's common group, beside the plug-in's.
const QString &distSrcKey()
{
    // Built on the first call; being static, it outlives the reference handed out.
    static const QString key
        = SettingsStore::groupOfBranchKey(QStringLiteral("Software\\talmere\\zevazi\\6.0\\Common"))
        + QStringLiteral("/DistSrc");
    return key;
}
} // namespace

PSettings::PSettings(QObject *parent)
    : PSettings(SettingsStore::instance(), parent)
{
}

// Members get their computed defaults first, because seedAbsentKeys() passes them on as the values
// to store when a key is absent. No lock is taken, as no other thread can hold the object yet.
PSettings::PSettings(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_settings(store)
{
    m_screenGeometry = defaultScreenGeometry();
    // The first window covers 60 percent of the screen each way: 1920 x 1080 gives 1152 x 648 at
    // the origin. Without a screen the size is 0 x 0.
    m_lastGeometry = QRect(0, 0, qRound(0.6 * m_screenGeometry.width()),
                           qRound(0.6 * m_screenGeometry.height()));
    m_restoreGeometry = m_lastGeometry;
    // Scaled for the screen at this start; once seeded, the stored size is used as it is, even if
    // the scale changes later.
    m_converterWindowSize = QSize(dpiScaled(560), dpiScaled(680));
    readCachedSwitches();
    // The start key and the seeds go out in one write of the settings file.
    SeedWrites writes { { QStringLiteral("supportWaterMarkBatch"), true } };
    // This only collects the pairs; nothing reaches the store before setValues().
    seedAbsentKeys(&writes);
    m_settings.setValues(writes);
    // This key lies outside the plug-in's own group, so it is read from the store directly rather
    // than through m_settings.
    m_distSrc = m_store.value(SettingsScope::User, distSrcKey(), QStringLiteral("0.0")).toString();
}

// Loads the switches that are cached but not seeded: an absent key stays absent, so its default
// comes from this code at every start.
void PSettings::readCachedSwitches()
{
    m_windowMaximized = m_settings.value(QStringLiteral("wndmax"), false).toBool();
    m_disableSmoothness = m_settings.value(QStringLiteral("disableSmoothness"), false).toBool();
    m_sendInfoCollectAll = m_settings.value(QStringLiteral("sendInfoCollectAll"), true).toBool();
    m_showUserInfoPanelByHover
        = m_settings.value(QStringLiteral("showUserInfoPanelByHover"), true).toBool();
    m_skin = m_settings.value(QStringLiteral("skin"), QString(kDarkSkinName)).toString();
    m_firstClickVCMenuItem
        = m_settings.value(QStringLiteral("firstClickVCMenuItem"), true).toBool();
    m_showGridBackground = m_settings.value(QStringLiteral("showGridBackground"), true).toBool();
}

// Returns the stored value, or queues the default for writing and returns that, so the caller's
// member and the store end up equal. An invalid QVariant marks an absent key; a stored false or 0
// is valid and is kept.
QVariant PSettings::seed(const QString &key, const QVariant &defaultValue, SeedWrites *writes) const
{
    const QVariant stored = m_settings.value(key, QVariant());
    if (stored.isValid())
        return stored;
    writes->append({ key, defaultValue });
    return defaultValue;
}

void PSettings::seedAbsentKeys(SeedWrites *writes)
{
    const struct
    {
        const char *key;
        QVariant defaultValue;
    } plainBefore[] = {
        { "savetype", QStringLiteral("None") },
        { "fixedtoolbar", true },
    };
    // The results are dropped, since no member caches these keys; the calls only make sure that
    // the keys exist.
    for (const auto &entry : plainBefore)
        seed(QLatin1String(entry.key), entry.defaultValue, writes);

    const QString mru = m_settings.value(QStringLiteral("mrupath")).toString();
    // The fallback is kept in memory only. The stored path stays as it is, so a folder on a drive
    // that is missing now can be used again at a later start.
    m_mruPath = isExistingFolder(mru) ? mru : picturesFolder();

    seed(QStringLiteral("playspeedtype"), QStringLiteral("fast"), writes);
    seed(QStringLiteral("speed"), 3, writes);
    seed(QStringLiteral("rotateSave"), true, writes);
    // The member serves as its own default: it takes the stored rectangle if there is one, else
    // keeps the computed one and has it queued for writing.
    m_lastGeometry = seed(QStringLiteral("lastGeometry"), m_lastGeometry, writes).toRect();
    m_restoreGeometry = seed(QStringLiteral("restoreGeometry"), m_restoreGeometry, writes).toRect();
    // seed() takes no group, so the group is spelled into the key here, while
    // setConverterWindowSize() passes the same group and name apart.
    m_converterWindowSize
        = seed(kTansel + QStringLiteral("/tanselWindowSize"), m_converterWindowSize, writes)
              .toSize();
    // Stored as 64 bits but kept as 32: the mask drops the upper half, so 0x100000005 becomes 5.
    m_lastWindow = quint32(seed(QStringLiteral("lastwindow"), qulonglong(0), writes).toULongLong()
                           & 0xFFFFFFFFu);

    // A key added here is written with its default at the next start if absent. Changing a default
    // later does not reach stores that already hold the key.
    const struct
    {
        const char *key;
        QVariant defaultValue;
    } plainAfter[] = {
        { "PSD", false },
        { "PSB", false },
        { "multiple_windows", true },
        { "windowAlwaysTop", false },
        { "firstmultiframetipstatus", false },
        { "prefullscreenstatus", false },
        { "currentfullscreenstatus", false },
        { "reduceNoPrompt", false },
        { "ocrNoPrompt", false },
        { "cadNoPrompt", false },
        { "startPhoto", true },
        { "reduceSizeNoPrompt", false },
        { "checkedCollectImage", true },
        { "lastCheckHeartShowTime", QString() },
        { "rightTopTipsShow", false },
        { "hasRightTopTipsShow", false },
        { "recommendTipsShow", false },
        { "ocrTextStatus", true },
    };
    for (const auto &entry : plainAfter)
        seed(QLatin1String(entry.key), entry.defaultValue, writes);
}

QVariant PSettings::lumigridValue(const QString &key, const QVariant &defaultValue) const
{
    // The default is only returned when the key is absent, not stored.
    return m_settings.groupValue(kLumigrid, key, defaultValue);
}

QRect PSettings::screenGeometry() const
{
    // The return value is copied before the lock is released, so a setter on another thread cannot
    // change it halfway. The getters below rely on the same order.
    QReadLocker lock(&m_lock);
    return m_screenGeometry;
}

bool PSettings::isWindowMaximized() const
{
    QReadLocker lock(&m_lock);
    return m_windowMaximized;
}

bool PSettings::disableSmoothness() const
{
    QReadLocker lock(&m_lock);
    return m_disableSmoothness;
}

QString PSettings::mruPath() const
{
    QReadLocker lock(&m_lock);
    return m_mruPath;
}

QRect PSettings::lastGeometry() const
{
    QReadLocker lock(&m_lock);
    return m_lastGeometry;
}

QRect PSettings::restoreGeometry() const
{
    QReadLocker lock(&m_lock);
    return m_restoreGeometry;
}

quint32 PSettings::lastWindow() const
{
    QReadLocker lock(&m_lock);
    return m_lastWindow;
}

QString PSettings::distSrc() const
{
    QReadLocker lock(&m_lock);
    return m_distSrc;
}

bool PSettings::sendInfoCollectAll() const
{
    QReadLocker lock(&m_lock);
    return m_sendInfoCollectAll;
}

bool PSettings::showUserInfoPanelByHover() const
{
    QReadLocker lock(&m_lock);
    return m_showUserInfoPanelByHover;
}

QString PSettings::skin() const
{
    QReadLocker lock(&m_lock);
    return m_skin;
}

bool PSettings::firstClickVCMenuItem() const
{
    QReadLocker lock(&m_lock);
    return m_firstClickVCMenuItem;
}

bool PSettings::showGridBackground() const
{
    QReadLocker lock(&m_lock);
    return m_showGridBackground;
}

// Skips the write when the value is unchanged, unless force is set: with true cached, (true,
// false) does nothing and (true, true) stores it again.
void PSettings::setWindowMaximized(bool maximized, bool force)
{
    QWriteLocker lock(&m_lock);
    if (maximized == m_windowMaximized && !force)
        return;
    m_windowMaximized = maximized;
    // Still under the write lock, so when two threads set different values, the member and the
    // store end with the same one.
    m_settings.setValue(QStringLiteral("wndmax"), maximized);
}

void PSettings::setLastGeometry(const QRect &rect, bool force)
{
    QWriteLocker lock(&m_lock);
    if (rect == m_lastGeometry && !force)
        return;
    m_lastGeometry = rect;
    m_settings.setValue(QStringLiteral("lastGeometry"), rect);
}

void PSettings::setRestoreGeometry(const QRect &rect, bool force)
{
    QWriteLocker lock(&m_lock);
    if (rect == m_restoreGeometry && !force)
        return;
    m_restoreGeometry = rect;
    m_settings.setValue(QStringLiteral("restoreGeometry"), rect);
}

void PSettings::setConverterWindowSize(const QSize &size)
{
    QWriteLocker lock(&m_lock);
    // There is no force here: an unchanged size is not written again.
    if (size == m_converterWindowSize)
        return;
    m_converterWindowSize = size;
    m_settings.setGroupValue(kTansel, QStringLiteral("tanselWindowSize"), size);
}

void PSettings::setMruPath(const QString &path)
{
    QWriteLocker lock(&m_lock);
    // The cheap comparison comes first, so an unchanged path needs no disk access. An empty path
    // or one that names no existing folder is ignored, and the former path stays.
    if (path == m_mruPath || !isExistingFolder(path))
        return;
    m_mruPath = path;
    m_settings.setValue(QStringLiteral("mrupath"), path);
}

// Stores the name even when it is unchanged, and does not check that such a skin exists.
void PSettings::setSkin(const QString &name)
{
    QWriteLocker lock(&m_lock);
    m_skin = name;
    m_settings.setValue(QStringLiteral("skin"), name);
}

void PSettings::setFirstClickVCMenuItem(bool value)
{
    QWriteLocker lock(&m_lock);
    m_firstClickVCMenuItem = value;
    m_settings.setValue(QStringLiteral("firstClickVCMenuItem"), value);
}

// No member caches this value, so the getter reads the store without m_lock; the same holds for
// the getters that follow.
bool PSettings::appcenterPanelPlanB() const
{
    return m_settings.value(QStringLiteral("appcenterPanelPlanB"), false).toBool();
}

QString PSettings::appListVersion() const
{
    // The fallback version is returned until one is stored, so callers get a version text even on
    // a new installation.
    return m_settings.value(QStringLiteral("appListVersion"), QStringLiteral("3.0.0.11"))
        .toString();
}

QString PSettings::autoPluginUpdateTime() const
{
    return m_settings.value(QStringLiteral("autoPluginUpdateTime"), QString()).toString();
}

void PSettings::setAutoPluginUpdateTime(const QString &time)
{
    m_settings.setValue(QStringLiteral("autoPluginUpdateTime"), time);
}

QString PSettings::lastPluginVersion() const
{
    // The key text must stay as it is, since values saved under it would not be found by another
    // spelling.
    return m_settings.value(QStringLiteral("lastPlguinVer"), QString()).toString();
}

QString PSettings::cxtShellPath() const
{
    return m_settings.value(QStringLiteral("cxtShellPath"), QString()).toString();
}

void PSettings::setCxtShellPath(const QString &path)
{
    m_settings.setValue(QStringLiteral("cxtShellPath"), path);
}

bool PSettings::userThumbnailProvider() const
{
    return m_settings.value(QStringLiteral("userThumbnailProvider"), false).toBool();
}

// Tells a stored false from an absent key, which userThumbnailProvider() both reports as false.
bool PSettings::hasUserThumbnailProvider() const
{
    return m_settings.contains(QStringLiteral("userThumbnailProvider"));
}

void PSettings::setUserThumbnailProvider(bool value)
{
    m_settings.setValue(QStringLiteral("userThumbnailProvider"), value);
}

bool PSettings::userSystemPrintPreview() const
{
    return m_settings.value(QStringLiteral("userSystemPrintPreview"), true).toBool();
}

bool PSettings::isNewVersionPhotoNegative() const
{
    // An absent key or text that is no number reads as 0 and so does not count as negative.
    return m_settings.value(QStringLiteral("newVersionPhoto"), 0).toInt() < 0;
}

// Replaces a negative number only: with 5 passed in, a stored -1 becomes 5, while a stored 3 or an
// absent key is left alone. The value passed in is not checked itself.
void PSettings::clampNewVersionPhoto(int value)
{
    if (isNewVersionPhotoNegative())
        m_settings.setValue(QStringLiteral("newVersionPhoto"), value);
}

bool PSettings::showOriginalVectorImage() const
{
    return m_settings.value(QStringLiteral("showoriginalvectorimage"), false).toBool();
}

bool PSettings::debugInfo() const
{
    return m_settings.value(QStringLiteral("debuginfo"), false).toBool();
}

bool PSettings::isDeleteAlbumPic() const
{
    return m_settings.value(QStringLiteral("deletealbumpic"), false).toBool();
}

void PSettings::setDeleteAlbumPic(bool value)
{
    m_settings.setValue(QStringLiteral("deletealbumpic"), value);
}

bool PSettings::delTipShow() const
{
    // On until false is stored, so a new user sees the tip.
    return m_settings.value(QStringLiteral("deltipshow"), true).toBool();
}

void PSettings::setDelTipShow(bool value)
{
    m_settings.setValue(QStringLiteral("deltipshow"), value);
}

bool PSettings::cloudAndLocal() const
{
    return lumigridValue(QStringLiteral("cloudandlocal"), false).toBool();
}

void PSettings::setCloudAndLocal(bool value)
{
    m_settings.setGroupValue(kLumigrid, QStringLiteral("cloudandlocal"), value);
}

int PSettings::maxList() const
{
    // The default of 200 covers an absent key only; stored text that is no number gives 0, and no
    // range is enforced.
    return lumigridValue(QStringLiteral("maxlist"), 200).toInt();
}

int PSettings::listWidth() const
{
    // The default is worked out for the current screen scale at each call, whereas a stored width
    // is returned as saved. dirListPaneWidth() applies the upper limit.
    return lumigridValue(QStringLiteral("listWidth"), dpiScaledRounded(202)).toInt();
}

void PSettings::setListWidth(int width)
{
    m_settings.setGroupValue(kLumigrid, QStringLiteral("listWidth"), width);
}

int PSettings::scale() const
{
    // This is an index into the thumbnail sizes, not a factor, and it is not range-checked here;
    // thumbnailCellSize() treats unknown indexes as 0.
    return lumigridValue(QStringLiteral("scale"), 0).toInt();
}

void PSettings::setScale(int scale)
{
    // Only the stored index changes. The grid keeps the size it has read, so
    // setCachedThumbnailCellSize() must be called as well for the new size to show.
    m_settings.setGroupValue(kLumigrid, QStringLiteral("scale"), scale);
}

QString PSettings::token() const
{
    return lumigridValue(QStringLiteral("token"), QString()).toString();
}

bool PSettings::addPhoto2AlbumTipsShow() const
{
    // The tip getters in this group default to true, so a tip shows until its setter has stored
    // false.
    return lumigridValue(QStringLiteral("addPhoto2AlbumTipsShow"), true).toBool();
}

void PSettings::setAddPhoto2AlbumTipsShow(bool value)
{
    m_settings.setGroupValue(kLumigrid, QStringLiteral("addPhoto2AlbumTipsShow"), value);
}

bool PSettings::batchMoveTipShow() const
{
    return lumigridValue(QStringLiteral("batchmovetipshow"), true).toBool();
}

void PSettings::setBatchMoveTipShow(bool value)
{
    m_settings.setGroupValue(kLumigrid, QStringLiteral("batchmovetipshow"), value);
}

bool PSettings::fileBatchUploadFinishTipShow() const
{
    return lumigridValue(QStringLiteral("fileBatchUploadFinishTipShow"), true).toBool();
}

void PSettings::setFileBatchUploadFinishTipShow(bool value)
{
    m_settings.setGroupValue(kLumigrid, QStringLiteral("fileBatchUploadFinishTipShow"), value);
}

void PSettings::setAssoProtectSwitch(bool value)
{
    // Goes into the "asso" group, so it has to be read back from there and not from the top level.
    m_settings.setGroupValue(kAsso, QStringLiteral("assoProtectSwitch"), value);
}

void PSettings::setEnableErasePen(bool value)
{
    m_settings.setValue(QStringLiteral("enableErasePen"), value);
}

void PSettings::setEnablePhotoPrint(bool value)
{
    m_settings.setValue(QStringLiteral("enablePhotoPrint"), value);
}

void PSettings::setMouseWheelGuide(bool value)
{
    m_settings.setValue(QStringLiteral("mouseWheelGuide"), value);
}

void PSettings::setUploadCloudGuide(bool value)
{
    m_settings.setValue(QStringLiteral("uploadCloudGuide"), value);
}

void PSettings::setRepeatUseAll(bool value)
{
    // Unlike the guide switches above, this one is stored in the "lumigrid" group.
    m_settings.setGroupValue(kLumigrid, QStringLiteral("RepeatUseAll"), value);
}

void PSettings::setSurveyCloseInfo(const QString &info)
{
    // The text is stored as given, and an empty one is written too rather than removing the key.
    m_settings.setValue(QStringLiteral("surveyCloseInfo"), info);
}
