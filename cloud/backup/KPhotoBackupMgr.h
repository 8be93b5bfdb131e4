#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class BackupFolderCheck;
class BackupFolderMonitor;
class LoginState;

// The logged-in user's automatic backup: the folders chosen for it (kept in the user's "backup"
// settings group), and the folder monitor that watches them from two seconds after a login
// (later for a user whose old-format backup settings still wait for the cloud manager) until the
// logout. The monitor's upload tasks leave through uploadTask.
//
// A child of the cloud manager, so its slots and timer run on the manager's thread; the login's
// signals arrive queued. backupFolders and setFolderBackup may be called from any thread: the
// folder map has its own lock, the settings are opened per call, the monitor locks its own state.
class KPhotoBackupMgr : public QObject
{
    Q_OBJECT

public:
    explicit KPhotoBackupMgr(const LoginState &login, QObject *parent = nullptr);

    // Follows the login's signals.
    void init();
    // The folder monitor (adopted as a child, so it lives and goes with this object) and the
    // rule of which folders may be backed up, which outlives this object. Until they are set no
    // folder is watched and none can be switched on. startDelayMs: the wait after a login.
    void setFolderServices(BackupFolderMonitor *monitor, const BackupFolderCheck *check,
                           int startDelayMs = 2000);

    // The logged-in user's backup folders, path to enabled.
    QMap<QString, bool> backupFolders() const;
    // 0 when done; -1 when nobody is logged in (or no rule is set); switching on a folder that
    // may not be backed up gives the rule's refusal code and changes nothing.
    int setFolderBackup(const QString &folder, bool enable);

public slots:
    void onLogined();
    void onLogouted();
    void onCheckStartAutoBackup(const QString &userId);
    void onAutoBackup();
    // The cloud client's link came back: uploads it cut off are looked for again.
    void onCloudClientReturned();

signals:
    void uploadTask(const QString &userId, const QString &folder, const QStringList &files);

private:
    void setUpFor(const QString &userId);
    void stopMonitor();
    // Under m_mutex.
    void loadFoldersIfEmpty() const;

    const LoginState &m_login;
    BackupFolderMonitor *m_monitor = nullptr;
    const BackupFolderCheck *m_check = nullptr;
    int m_startDelayMs = 2000;
    QString m_userId;
    // Counts set-ups and logouts; a start wait belongs to the count it was made at.
    quint64 m_setUps = 0;
    mutable QMutex m_mutex;
    mutable QMap<QString, bool> m_folders;
};
