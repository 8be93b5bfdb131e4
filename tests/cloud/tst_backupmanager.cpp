#include "cloud/backup/BackupFolderCheck.h"
#include "cloud/backup/BackupFolderMonitor.h"
#include "cloud/backup/KPhotoBackupMgr.h"
#include "foundation/settings/PhotoBackupOldSetting.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "platform/settings/SettingsStore.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int kDelayMs = 150;
constexpr int kWaitMs = 10000;
const QString kUser = QStringLiteral("u1");

// Writes down what the manager asks of the monitor, one line per call.
class RecordingMonitor : public BackupFolderMonitor
{
public:
    QStringList calls;

    void updateFolder(const QString &userId, const QString &folder, bool watch) override
    {
        calls << QStringLiteral("folder %1 %2 %3").arg(userId, folder, watch ? "on" : "off");
    }
    void updateFolders(const QString &userId, const QStringList &folders, bool watch) override
    {
        calls << QStringLiteral("folders %1 %2 %3")
                     .arg(userId, folders.join(','), watch ? "on" : "off");
    }
    void stopMonitor() override { calls << QStringLiteral("stop"); }
    void rescanWatchedFolders() override { calls << QStringLiteral("rescan"); }

    int count(const QString &prefix) const
    {
        return int(std::count_if(calls.cbegin(), calls.cend(),
                                 [&](const QString &call) { return call.startsWith(prefix); }));
    }
};

class TableCheck : public BackupFolderCheck
{
public:
    QMap<QString, int> refusals;

    bool checkFolderBackupAllowed(const QString &folder, int *reason) const override
    {
        if (!refusals.contains(folder))
            return true;
        *reason = refusals.value(folder);
        return false;
    }
};

void storeFolder(const QString &userId, const QString &folder, const QVariant &value)
{
    MultiHelper::PhotoBackupSetting settings(userId);
    settings.setValue(platform::SettingsStore::keyOfPath(folder), value);
}

QStringList storedFolders(const QString &userId)
{
    QStringList folders;
    const QStringList keys = MultiHelper::PhotoBackupSetting(userId).childKeys();
    for (const QString &key : keys)
        folders << platform::SettingsStore::pathFromKey(key);
    return folders;
}

} // namespace

class TestBackupManager : public QObject
{
    Q_OBJECT

private:
    FakeLoginState m_login;
    TableCheck m_check;
    std::unique_ptr<KPhotoBackupMgr> m_manager;
    QPointer<RecordingMonitor> m_monitor;

    void logIn(const QString &userId)
    {
        m_login.logined = true;
        m_login.user = userId;
        emit static_cast<LoginState &>(m_login).logined();
    }

    void logOut()
    {
        m_login.logined = false;
        m_login.user.clear();
        emit static_cast<LoginState &>(m_login).logouted();
    }

    bool waitForCall(const QString &call)
    {
        return QTest::qWaitFor([&] { return m_monitor->calls.contains(call); }, kWaitMs);
    }

private slots:
    void init()
    {
        MultiHelper::PhotoBackupSetting(kUser).remove(QString());
        MultiHelper::PhotoBackupSetting("u2").remove(QString());
        MultiHelper::PhotoBackupOldSetting().remove(QString());
        m_login.logined = false;
        m_login.user.clear();
        m_check.refusals.clear();
        m_manager = std::make_unique<KPhotoBackupMgr>(m_login);
        m_manager->init();
        m_monitor = new RecordingMonitor;
        m_manager->setFolderServices(m_monitor, &m_check, kDelayMs);
    }

    void cleanup() { m_manager.reset(); }

    // Two folders on and one whose value reads as no: the two are watched after the delay,
    // in path order, and a second login signal for the same user starts nothing again.
    void enabledFoldersWatchedAfterTheDelay()
    {
        storeFolder(kUser, "/p/b", true);
        storeFolder(kUser, "/p/a", true);
        storeFolder(kUser, "/p/c", "nonsense");
        logIn(kUser);
        QVERIFY(m_monitor->calls.isEmpty());
        QVERIFY(waitForCall("folders u1 /p/a,/p/b on"));
        QCOMPARE(m_manager->backupFolders().value("/p/c", true), false);
        emit static_cast<LoginState &>(m_login).logined();
        // The next user's start comes after any the repeated signal could have caused.
        storeFolder("u2", "/q/b", true);
        logIn("u2");
        QVERIFY(waitForCall("folders u2 /q/b on"));
        QCOMPARE(m_monitor->count("folders u1"), 1);
    }

    // A user whose old-format settings are still there is held back until the cloud manager
    // says they were dealt with; then watching starts after the delay.
    void oldFormatSettingsHoldBack()
    {
        storeFolder(kUser, "/p/a", true);
        MultiHelper::PhotoBackupOldSetting old;
        old.setValue(kUser + "/" + platform::SettingsStore::keyOfPath("/old"), true);
        old.sync();
        logIn(kUser);
        QCOMPARE(m_monitor->calls, QStringList { "stop" });
        m_manager->onCheckStartAutoBackup("someone else");
        m_manager->onCheckStartAutoBackup(kUser);
        QCOMPARE(m_monitor->calls, QStringList({ "stop", "stop" }));
        MultiHelper::PhotoBackupOldSetting().remove(kUser);
        m_manager->onCheckStartAutoBackup(kUser);
        QVERIFY(waitForCall("folders u1 /p/a on"));
        QCOMPARE(m_monitor->count("folders"), 1);
    }

    // A logout within the delay stops the monitor and the pending start does nothing: the next
    // user's start, due after it, is the only one.
    void logoutWithinTheDelay()
    {
        storeFolder(kUser, "/p/a", true);
        storeFolder("u2", "/q/b", true);
        logIn(kUser);
        logOut();
        QCOMPARE(m_monitor->calls, QStringList { "stop" });
        logIn("u2");
        QVERIFY(waitForCall("folders u2 /q/b on"));
        QTest::qWait(kDelayMs);
        QCOMPARE(m_monitor->count("folders"), 1);
    }

    // Switching: a refused folder keeps the settings as they were; nobody logged in gives -1;
    // on and off reach the settings, the map and the monitor, and a restart lists the folder
    // only while it is on, path and all.
    void switchingFolders()
    {
        m_check.refusals.insert("/etc/x", 4);
        QCOMPARE(m_manager->setFolderBackup("/p/a", true), -1);
        logIn(kUser);
        QCOMPARE(m_manager->setFolderBackup("/etc/x", true), 4);
        QVERIFY(storedFolders(kUser).isEmpty());
        QCOMPARE(m_manager->setFolderBackup("/p/with space/a", true), 0);
        QCOMPARE(storedFolders(kUser), QStringList { "/p/with space/a" });
        QVERIFY(m_monitor->calls.contains("folder u1 /p/with space/a on"));
        {
            KPhotoBackupMgr restarted(m_login);
            QCOMPARE(restarted.backupFolders().value("/p/with space/a"), true);
        }
        QCOMPARE(m_manager->setFolderBackup("/p/with space/a", false), 0);
        QVERIFY(storedFolders(kUser).isEmpty());
        QCOMPARE(m_manager->backupFolders().value("/p/with space/a", true), false);
        QVERIFY(m_monitor->calls.contains("folder u1 /p/with space/a off"));
        KPhotoBackupMgr restarted(m_login);
        QVERIFY(restarted.backupFolders().isEmpty());
    }

    // A folder switched on before the delay ended joins the stored ones instead of hiding them.
    void switchingOnDuringTheDelayKeepsTheOthers()
    {
        storeFolder(kUser, "/p/a", true);
        logIn(kUser);
        QCOMPARE(m_manager->setFolderBackup("/p/b", true), 0);
        QVERIFY(waitForCall("folders u1 /p/a,/p/b on"));
    }

    // The monitor's tasks leave unchanged; the cloud client's return rescans only while a user
    // is set up.
    void tasksAndRescans()
    {
        QSignalSpy tasks(m_manager.get(), &KPhotoBackupMgr::uploadTask);
        emit m_monitor->uploadTask(kUser, "/p/a", { "/p/a/1.jpg" });
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.at(0).at(2).toStringList(), QStringList { "/p/a/1.jpg" });
        m_manager->onCloudClientReturned();
        QCOMPARE(m_monitor->count("rescan"), 0);
        logIn(kUser);
        m_manager->onCloudClientReturned();
        QCOMPARE(m_monitor->count("rescan"), 1);
        logOut();
        m_manager->onCloudClientReturned();
        QCOMPARE(m_monitor->count("rescan"), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackupManager)
#include "tst_backupmanager.moc"
