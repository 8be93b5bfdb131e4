/*
 * Keeps the logged-in user's map of backup folders and drives the monitor that watches them. A
 * login clears the map, waits the start delay and then hands the enabled folders to the monitor,
 * whose uploadTask signal is passed on. A logout clears user and map and stops the watching. The
 * map is filled from the user's settings when first needed, and m_mutex guards it.
 */
#include "cloud/backup/KPhotoBackupMgr.h"

#include "cloud/backup/BackupFolderCheck.h"
#include "cloud/backup/BackupFolderMonitor.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "platform/settings/SettingsStore.h"

#include <QTimer>

namespace {

// A value that does not read as a yes counts as no.
bool isEnabledValue(const QVariant &value)
{
    if (value.type() == QVariant::Bool)
        return value.toBool();
    // Text is compared without case or outer blanks: " TRUE " counts as yes, "yes" as no.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

} // namespace

KPhotoBackupMgr::KPhotoBackupMgr(const LoginState &login, QObject *parent)
    : QObject(parent)
    , m_login(login)
{
}

void KPhotoBackupMgr::init()
{
    connect(&m_login, &LoginState::logined, this, &KPhotoBackupMgr::onLogined);
    connect(&m_login, &LoginState::logouted, this, &KPhotoBackupMgr::onLogouted);
}

void KPhotoBackupMgr::setFolderServices(BackupFolderMonitor *monitor,
                                        const BackupFolderCheck *check, int startDelayMs)
{
    m_monitor = monitor;
    m_check = check;
    m_startDelayMs = startDelayMs;
    if (!monitor)
        return;
    // The manager becomes the owner and deletes the monitor with itself; check is not owned and
    // must stay alive as long as it is used.
    monitor->setParent(this);
    connect(monitor, &BackupFolderMonitor::uploadTask, this, &KPhotoBackupMgr::uploadTask);
}

// The caller must hold m_mutex. An empty map means "not loaded yet", so a user without stored
// folders has the settings read again on each call.
void KPhotoBackupMgr::loadFoldersIfEmpty() const
{
    const QString userId = m_login.userId();
    if (!m_folders.isEmpty() || !m_login.isLogined() || userId.isEmpty())
        return;
    MultiHelper::PhotoBackupSetting settings(userId);
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        m_folders.insert(platform::SettingsStore::pathFromKey(key),
                         isEnabledValue(settings.value(key)));
}

QMap<QString, bool> KPhotoBackupMgr::backupFolders() const
{
    QMutexLocker locker(&m_mutex);
    loadFoldersIfEmpty();
    return m_folders;
}

// Returns 0 on success, -1 without a folder check or a login, else the code of the refusing rule.
// Switching off skips the rules.
int KPhotoBackupMgr::setFolderBackup(const QString &folder, bool enable)
{
    int reason = 0;
    if (enable && !m_check)
        return -1;
    if (enable && !m_check->checkFolderBackupAllowed(folder, &reason))
        return reason;
    const QString userId = m_login.userId();
    if (!m_login.isLogined() || userId.isEmpty())
        return -1;
    MultiHelper::PhotoBackupSetting settings(userId);
    const QString key = platform::SettingsStore::keyOfPath(folder);
    if (enable)
        settings.setValue(key, true);
    else
        settings.remove(key);
    // Written out before the map may be loaded below, as that load reads through a settings object
    // of its own.
    settings.sync();
    {
        QMutexLocker locker(&m_mutex);
        // Loaded first: a map holding only this folder would hide the user's other folders.
        loadFoldersIfEmpty();
        // A folder switched off stays in the map as false, though its key is gone from the
        // settings; onAutoBackup skips it.
        m_folders.insert(folder, enable);
    }
    if (m_monitor)
        m_monitor->updateFolder(userId, folder, enable);
    return 0;
}

void KPhotoBackupMgr::setUpFor(const QString &userId)
{
    {
        QMutexLocker locker(&m_mutex);
        m_folders.clear();
    }
    m_userId.clear();
    // Numbers each wait: if a login takes 1, a logout makes it 2 and the next login 3, so the
    // first timer finds 1 against 3 and does nothing.
    const quint64 setUp = ++m_setUps;
    if (m_login.isLogined() && !userId.isEmpty()) {
        m_userId = userId;
        if (!MultiHelper::hasOldBackupSettings(userId)) {
            // Only the latest set-up's wait counts: one overtaken by a logout and a new login
            // would start the new user's backup before its own wait ended.
            QTimer::singleShot(m_startDelayMs, this, [this, setUp] {
                if (setUp == m_setUps)
                    onAutoBackup();
            });
            return;
        }
    }
    // Reached without a valid login or while old backup settings exist.
    stopMonitor();
}

void KPhotoBackupMgr::onLogined()
{
    const QString userId = m_login.userId();
    // A repeated login signal for the same user must not restart the wait or drop the loaded map.
    if (!m_userId.isEmpty() && m_userId == userId)
        return;
    if (!userId.isEmpty())
        setUpFor(userId);
}

// Unlike onLogined, this repeats the set-up for the same user, so backup can start once the old
// settings are gone.
void KPhotoBackupMgr::onCheckStartAutoBackup(const QString &userId)
{
    if (!userId.isEmpty() && userId == m_login.userId())
        setUpFor(userId);
}

void KPhotoBackupMgr::onLogouted()
{
    m_userId.clear();
    ++m_setUps;
    {
        QMutexLocker locker(&m_mutex);
        m_folders.clear();
    }
    stopMonitor();
}

void KPhotoBackupMgr::onAutoBackup()
{
    if (m_userId.isEmpty() || m_login.userId() != m_userId
        || MultiHelper::hasOldBackupSettings(m_userId))
        return;
    QStringList folders;
    // Works on a copy, so the mutex is free again when the monitor is called.
    const QMap<QString, bool> map = backupFolders();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value())
            folders.append(it.key());
    }
    if (!folders.isEmpty() && m_monitor)
        m_monitor->updateFolders(m_userId, folders, true);
}

void KPhotoBackupMgr::onCloudClientReturned()
{
    if (m_monitor && !m_userId.isEmpty() && m_login.userId() == m_userId)
        m_monitor->rescanWatchedFolders();
}

void KPhotoBackupMgr::stopMonitor()
{
    if (m_monitor)
        m_monitor->stopMonitor();
}
