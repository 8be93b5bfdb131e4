#include "cloud/backup/PUploadRecordMgr.h"
#include "system/monitor/KMonitorCenter.h"
#include "system/monitor/MonitorThread.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>
#include <utime.h>

namespace {

constexpr int kSettleMs = 300;
constexpr int kWaitMs = 15000;
const QString kUser = QStringLiteral("u1");

struct Task
{
    QString userId;
    QString folder;
    QStringList files;
};

bool writeFile(const QString &path, const QByteArray &bytes = QByteArray(64, 'p'))
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Copies as cp does: the target is created, written and closed under its own name.
bool copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    return source.open(QIODevice::ReadOnly) && writeFile(to, source.readAll());
}

// Dates a file back, as a picture that has long been in its folder.
bool makeOld(const QString &path)
{
    const utimbuf times { time(nullptr) - 3600, time(nullptr) - 3600 };
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

} // namespace

class TestFolderMonitor : public QObject
{
    Q_OBJECT

private:
    FakeShell m_shell;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<KMonitorCenter> m_center;
    QList<Task> m_tasks;

    QString path(const QString &name) const { return m_root->filePath(name); }
    QString watched() const { return path("watched"); }
    QString outside(const QString &name) const { return path("outside/" + name); }

    // The tasks until one names the file, within the bound.
    bool waitForTaskWith(const QString &file)
    {
        return QTest::qWaitFor(
            [&] {
                for (const Task &task : qAsConst(m_tasks)) {
                    if (task.files.contains(file))
                        return true;
                }
                return false;
            },
            kWaitMs);
    }

    // Every file named by a task so far.
    QStringList offeredFiles() const
    {
        QStringList files;
        for (const Task &task : m_tasks)
            files += task.files;
        return files;
    }

    // A marker picture copied in after the case's own files: its task comes after theirs, so
    // once it arrived nothing more is on its way for them.
    void copyMarkerAndWait()
    {
        QVERIFY(writeFile(outside("zz-marker.jpg")));
        QVERIFY(copyFile(outside("zz-marker.jpg"), path("watched/zz-marker.jpg")));
        QVERIFY(waitForTaskWith(path("watched/zz-marker.jpg")));
        QTest::qWait(kSettleMs);
    }

    // Watches the folder and waits until its first scan is over: the scan's task of a picture
    // put there before says so. Then the case starts with no task.
    void watchAndWaitForFirstScan()
    {
        const QString seed = path("watched/seed.jpg");
        QVERIFY(writeFile(seed));
        QVERIFY(makeOld(seed));
        m_center->updateFolder(kUser, watched(), true);
        QVERIFY(waitForTaskWith(seed));
        QVERIFY(QFile::remove(seed));
        m_tasks.clear();
    }

    void makeCenter(int settleMs)
    {
        m_center = std::make_unique<KMonitorCenter>(nullptr, settleMs);
        m_tasks.clear();
        connect(m_center.get(), &BackupFolderMonitor::uploadTask, this,
                [this](const QString &user, const QString &folder, const QStringList &files) {
                    m_tasks.append({ user, folder, files });
                });
    }

private slots:
    void initTestCase()
    {
        m_shell.hasRegistry = true;
        m_shell.filters = QStringList { "*.jpg", "*.png" };
        HelperServices services;
        services.shell = &m_shell;
        HelperServices::install(services);
    }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(watched() + "/sub"));
        QVERIFY(QDir().mkpath(path("outside")));
        makeCenter(kSettleMs);
    }

    void cleanup()
    {
        m_center.reset();
        m_root.reset();
    }

    // However a file reaches the watched folder, only a settled, unrecorded picture directly in it
    // is offered, once, in a task of its own under its watched folder.
    void arrivals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("offered");
        QTest::newRow("copied in") << "copy" << true;
        QTest::newRow("moved in") << "move" << true;
        QTest::newRow("renamed to a picture name") << "rename picture" << true;
        QTest::newRow("renamed to another name") << "rename other" << false;
        QTest::newRow("in a sub-folder") << "subfolder" << false;
        QTest::newRow("recorded already") << "recorded" << false;
        QTest::newRow("gone before it settled") << "gone" << false;
    }

    void arrivals()
    {
        QFETCH(QString, how);
        QFETCH(bool, offered);
        watchAndWaitForFirstScan();
        QString target = path("watched/a.jpg");
        QVERIFY(writeFile(outside("a.jpg")));
        if (how == "copy") {
            QVERIFY(copyFile(outside("a.jpg"), target));
        } else if (how == "move") {
            QVERIFY(QFile::rename(outside("a.jpg"), target));
        } else if (how.startsWith("rename")) {
            QVERIFY(writeFile(path("watched/a.tmp")));
            QTest::qWait(kSettleMs * 2);
            if (how == "rename other")
                target = path("watched/a.txt");
            QVERIFY(QFile::rename(path("watched/a.tmp"), target));
        } else if (how == "subfolder") {
            target = path("watched/sub/a.jpg");
            QVERIFY(copyFile(outside("a.jpg"), target));
        } else if (how == "recorded") {
            PUploadRecordMgr::addBackupRecords(kUser, { target });
            QVERIFY(copyFile(outside("a.jpg"), target));
        } else if (how == "gone") {
            QVERIFY(copyFile(outside("a.jpg"), target));
            QVERIFY(QFile::remove(target));
        }
        copyMarkerAndWait();
        const QStringList expected = offered ? QStringList { target, path("watched/zz-marker.jpg") }
                                             : QStringList { path("watched/zz-marker.jpg") };
        QCOMPARE(offeredFiles(), expected);
        for (const Task &task : qAsConst(m_tasks)) {
            QCOMPARE(task.userId, kUser);
            QCOMPARE(task.folder, watched());
            QCOMPARE(task.files.size(), 1);
        }
    }

    // A picture written in two halves with a pause is offered once, after it was closed, whole.
    void writtenInTwoHalves()
    {
        watchAndWaitForFirstScan();
        const QString target = path("watched/big.jpg");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(4096, 'a')) == 4096);
        QVERIFY(file.flush());
        QTest::qWait(kSettleMs * 3);
        QVERIFY(m_tasks.isEmpty());
        qint64 sizeWhenOffered = -1;
        connect(m_center.get(), &BackupFolderMonitor::uploadTask, this,
                [&](const QString &, const QString &, const QStringList &files) {
                    if (files.contains(target))
                        sizeWhenOffered = QFileInfo(target).size();
                });
        QVERIFY(file.write(QByteArray(4096, 'b')) == 4096);
        file.close();
        copyMarkerAndWait();
        QCOMPARE(offeredFiles(), QStringList({ target, path("watched/zz-marker.jpg") }));
        QCOMPARE(sizeWhenOffered, 8192);
    }

    // The first scan offers every settled, unrecorded picture in one task, hidden ones too. A
    // picture changed just now may still be being written: it is left out, and offered once it
    // settled, though closed before the watch began it never has a record of its own.
    void firstScan()
    {
        // Long enough that the first listing surely comes before the fresh picture settled.
        makeCenter(2000);
        const QStringList old { path("watched/a.jpg"), path("watched/.hidden.png") };
        for (const QString &file : old
                 + QStringList { path("watched/recorded.jpg"), path("watched/notes.txt"),
                                 path("watched/sub/deep.jpg") }) {
            QVERIFY(writeFile(file));
            QVERIFY(makeOld(file));
        }
        PUploadRecordMgr::addBackupRecords(kUser, { path("watched/recorded.jpg") });
        QVERIFY(writeFile(path("watched/fresh.jpg")));
        m_center->updateFolder(kUser, watched(), true);
        QVERIFY(waitForTaskWith(old.constFirst()));
        QCOMPARE(m_tasks.size(), 1);
        QStringList scanned = m_tasks.at(0).files;
        scanned.sort();
        QStringList expected = old;
        expected.sort();
        QCOMPARE(scanned, expected);
        QVERIFY(waitForTaskWith(path("watched/fresh.jpg")));
        // Watching the same folder again for the same user neither watches nor scans twice.
        m_center->updateFolder(kUser, watched(), true);
        copyMarkerAndWait();
        QCOMPARE(offeredFiles().mid(old.size()),
                 QStringList({ path("watched/fresh.jpg"), path("watched/zz-marker.jpg") }));
        QCOMPARE(m_center->monitorThread().watches().size(), 1);
    }

    // Change records that were lost (the kernel's queue overflowed, or a read brought nothing)
    // have every watched folder listed again, which finds what arrived unseen.
    void lostChangesRescan_data()
    {
        QTest::addColumn<QByteArray>("records");
        inotify_event overflow {};
        overflow.wd = -1;
        overflow.mask = IN_Q_OVERFLOW;
        QTest::newRow("queue overflow")
            << QByteArray(reinterpret_cast<const char *>(&overflow), sizeof overflow);
        QTest::newRow("empty read") << QByteArray();
        QTest::newRow("cut record") << QByteArray(reinterpret_cast<const char *>(&overflow), 8);
    }

    void lostChangesRescan()
    {
        QFETCH(QByteArray, records);
        watchAndWaitForFirstScan();
        // A hard link makes no close or move-in record: only a listing finds it.
        QVERIFY(writeFile(outside("unseen.jpg")));
        QVERIFY(makeOld(outside("unseen.jpg")));
        QVERIFY(::link(QFile::encodeName(outside("unseen.jpg")).constData(),
                       QFile::encodeName(path("watched/unseen.jpg")).constData())
                == 0);
        QTest::qWait(kSettleMs * 2);
        QVERIFY(m_tasks.isEmpty());
        MonitorChange change;
        change.buffer = records;
        m_center->postChange(change);
        QVERIFY(waitForTaskWith(path("watched/unseen.jpg")));
        QCOMPARE(m_tasks.size(), 1);
        QCOMPARE(m_tasks.at(0).folder, watched());
    }

    // A watched folder that goes away drops its watch; the others stay.
    void vanishedFolderDropsItsWatch()
    {
        QVERIFY(QDir().mkpath(path("second")));
        m_center->updateFolders(kUser, { watched(), path("second") }, true);
        QCOMPARE(m_center->monitorThread().watches().size(), 2);
        QVERIFY(QDir(path("second")).removeRecursively());
        QVERIFY(QTest::qWaitFor([&] { return m_center->monitorThread().watches().size() == 1; },
                                kWaitMs));
        QCOMPARE(m_center->monitorThread().watches().constFirst().second, watched());
        copyMarkerAndWait();
    }

    // Another user's folders replace the first user's; switching a folder off and stopping end
    // its offers; after a stop, watching again scans again.
    void watchLifecycle()
    {
        QVERIFY(writeFile(path("watched/a.jpg")));
        QVERIFY(makeOld(path("watched/a.jpg")));
        QVERIFY(QDir().mkpath(path("other")));
        m_center->updateFolder("u2", path("other"), true);
        m_center->updateFolder(kUser, watched(), true);
        const auto watches = m_center->monitorThread().watches();
        QCOMPARE(watches.size(), 1);
        QCOMPARE(watches.constFirst(), qMakePair(kUser, watched()));
        QVERIFY(waitForTaskWith(path("watched/a.jpg")));

        m_center->stopMonitor();
        QVERIFY(m_center->monitorThread().watches().isEmpty());
        m_center->updateFolders(kUser, { watched() }, true);
        QVERIFY(QTest::qWaitFor([&] { return m_tasks.size() == 2; }, kWaitMs));
        QCOMPARE(m_tasks.at(1).files, QStringList { path("watched/a.jpg") });

        m_center->updateFolder(kUser, watched(), false);
        QVERIFY(copyFile(path("watched/a.jpg"), path("watched/b.jpg")));
        QTest::qWait(kSettleMs * 3);
        QCOMPARE(m_tasks.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestFolderMonitor)
#include "tst_foldermonitor.moc"
