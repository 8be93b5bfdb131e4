/*
 * Switches a backup folder on and off through a real cloud manager and IPC client, while a fake
 * client library records the calls it receives. init() builds a fresh manager on a fresh client;
 * the tests then toggle kFolder or emit the monitor's signal by hand, and look up the newest
 * recorded call by method name to compare its arguments. The record is global to the fake, so it
 * is reset before each test, and a pointer into it should not be kept across further calls.
 */
#include "cloud/backup/BackupFolderCheck.h"
#include "cloud/backup/BackupFolderMonitor.h"
#include "cloud/backup/KPhotoBackupMgr.h"
#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/http/TransferFlags.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/PvCloudMgr.h"
#include "tests/cloud/support/FakeSorrelLibrary.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QtTest>
#include <memory>

namespace {

const QString kUser = QStringLiteral("ann");
const QString kFolder = QStringLiteral("/p/Pics");

// Watches nothing, so the only upload tasks are those a test emits itself.
class SilentMonitor : public BackupFolderMonitor
{
public:
    void updateFolder(const QString &, const QString &, bool) override { }
    void updateFolders(const QString &, const QStringList &, bool) override { }
    void stopMonitor() override { }
    void rescanWatchedFolders() override { }
};

class AnyFolder : public BackupFolderCheck
{
public:
    bool checkFolderBackupAllowed(const QString &, int *) const override { return true; }
};

// A missing key gives a null string, which differs from the non-empty values the tests expect, so
// a left-out argument fails the comparison.
QString valueOf(const SorrelIpcArg &arg, const char *key)
{
    const auto found = arg.argMap.find(key);
    return found == arg.argMap.end() ? QString() : QString::fromStdString(found->second);
}

} // namespace

// The backup folders through the cloud manager, with the cloud client's library recording what
// it is asked: the monitor's tasks leave as backup uploads of their folder, and a folder switched
// off has its uploads on their way cancelled and its backup records forgotten.
class TestBackupSwitch : public QObject
{
    Q_OBJECT

private:
    FakeLoginState m_login;
    AnyFolder m_rules;
    std::unique_ptr<PSorrelIpcClient> m_ipc;
    std::unique_ptr<PvCloudMgr> m_manager;
    SilentMonitor *m_monitor = nullptr;

    // Null when the method was not called; the search runs backwards, so repeated calls give the
    // latest.
    const fakesorrel::Call *lastCallOf(const QString &method) const
    {
        const QList<fakesorrel::Call> &calls = fakesorrel::state().calls;
        for (int i = calls.size() - 1; i >= 0; --i) {
            if (QString::fromStdString(calls.at(i).arg.method) == method)
                return &calls.at(i);
        }
        return nullptr;
    }

private slots:
    void init()
    {
        // The manager was built on *m_ipc, so it goes before the client. The record is reset after
        // both, dropping anything their destruction adds.
        m_manager.reset();
        m_ipc.reset();
        fakesorrel::reset();
        m_login.logined = true;
        m_login.user = kUser;
        m_ipc = std::make_unique<PSorrelIpcClient>(fakesorrel::functions());
        m_manager = std::make_unique<PvCloudMgr>(m_login, *m_ipc);
        m_monitor = new SilentMonitor;
        m_manager->backupManager().setFolderServices(m_monitor, &m_rules, 0);
    }

    void monitorTasksLeaveAsBackupUploads()
    {
        QCOMPARE(m_manager->setAutoBackupFolder(kFolder, true), 0);
        emit m_monitor->uploadTask(kUser, kFolder, { kFolder + "/a.jpg" });
        QVERIFY(QTest::qWaitFor([&] { return lastCallOf("uploadFilesByPackage"); }, 5000));
        const fakesorrel::Call *upload = lastCallOf("uploadFilesByPackage");
        QCOMPARE(valueOf(upload->arg, "flag"), backupFolderUploadFlag(kFolder));
        QCOMPARE(valueOf(upload->arg, "localFiles"), kFolder + "/a.jpg");
    }

    void switchingOffCancelsAndForgets()
    {
        QCOMPARE(m_manager->setAutoBackupFolder(kFolder, true), 0);
        PUploadRecordMgr::addBackupRecords(kUser, { kFolder + "/a.jpg", "/p/Other/b.jpg" });
        // Switching on must not have sent a cancel, otherwise the one found below would prove
        // nothing about switching off.
        QVERIFY(!lastCallOf("cancelSubTaskByPackage"));
        QCOMPARE(m_manager->setAutoBackupFolder(kFolder, false), 0);
        // No waiting here: the cancel has to be recorded by the time setAutoBackupFolder returns.
        const fakesorrel::Call *cancel = lastCallOf("cancelSubTaskByPackage");
        QVERIFY(cancel);
        QCOMPARE(valueOf(cancel->arg, "flag"), backupFolderUploadFlag(kFolder));
        QCOMPARE(valueOf(cancel->arg, "userId"), kUser);
        // b.jpg lies outside the folder and keeps its record, which shows that only kFolder's
        // records are dropped.
        QCOMPARE(
            PUploadRecordMgr::backupRecordedFlags(kUser, { kFolder + "/a.jpg", "/p/Other/b.jpg" }),
            QList<bool>({ false, true }));
        QVERIFY(!m_manager->isAutoBackupFolder(kFolder));
    }
};

QTEST_GUILESS_MAIN(TestBackupSwitch)
#include "tst_backupswitch.moc"
