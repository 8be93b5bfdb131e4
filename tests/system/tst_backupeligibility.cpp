/*
 * Checks which folders may be backed up and which reason number a refused one gets. The folders
 * are real ones in a temporary folder and the home folder, while mounts, file systems and
 * removable media come from a fake that initTestCase() fills once for the cases after it. Each
 * data row passes one path to a new eligibility object holding that fake. The last case uses the
 * system's own storage answers instead.
 */
#include "platform/storage/StorageFacts.h"
#include "platform/storage/SystemStorageFacts.h"
#include "system/monitor/BackupFolderEligibility.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Storage answers given by the test: a folder and everything below it carries its facts.
class FakeStorage : public platform::StorageFacts
{
public:
    QMap<QString, QString> fileSystems;
    QSet<QString> mountRoots;
    QStringList removable;

    QString fileSystemType(const QString &path) const override
    {
        QString best;
        QString type = QStringLiteral("ext4");
        // The longest matching folder wins, so facts for a nested folder override those of its
        // parent. Here "nfs/pics" gets "nfs4" from "nfs", and a path with no match stays "ext4".
        for (auto it = fileSystems.cbegin(); it != fileSystems.cend(); ++it) {
            if (holds(it.key(), path) && it.key().size() > best.size()) {
                best = it.key();
                type = it.value();
            }
        }
        return type;
    }
    // Matches the exact path only: a folder below a mount root is not a mount root itself.
    bool isMountRoot(const QString &path) const override { return mountRoots.contains(path); }
    bool isRemovableOrUsb(const QString &path) const override
    {
        for (const QString &folder : removable) {
            if (holds(folder, path))
                return true;
        }
        return false;
    }

private:
    // The added slash keeps "stick" from holding "stick2". Folders must be given without a
    // trailing slash, or nothing below them matches.
    static bool holds(const QString &folder, const QString &path)
    {
        return path == folder || path.startsWith(folder + '/');
    }
};

} // namespace

class TestBackupEligibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    FakeStorage m_storage;

    QString folder(const QString &name) const { return m_root.filePath(name); }

    // A failing QVERIFY returns from this helper only; the caller runs on, with the failure
    // already recorded.
    void makeFolder(const QString &name) { QVERIFY(QDir().mkpath(folder(name))); }

private slots:
    // Replaces user-dirs.dirs in the config folder, which must already exist, so the run needs a
    // home folder of its own.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString templates = QDir::homePath() + "/Vorlagen";
        QVERIFY(QDir().mkpath(templates));
        QFile dirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n");
        // Closing flushes the text, which must be on disk before the next line asks QStandardPaths
        // for the download folder.
        dirs.close();
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                              + "/x"));
        for (const char *name :
             { "pics", "nfs/pics", "mounted", "stick/pics", "etc-pics", "Data/OneDrive/Pictures",
               "data/onedrive", "Documents/WeChat Files/img" })
            makeFolder(name);
        // The two lengths sit on either side of the limit: 100 characters pass and 101 are
        // refused.
        makeFolder(QString(100, 'n'));
        makeFolder(QString(101, 'n'));
        QVERIFY(QFile::link("/etc", folder("etc-link")));
        m_storage.fileSystems.insert(folder("nfs"), "nfs4");
        m_storage.mountRoots.insert(folder("mounted"));
        m_storage.removable.append(folder("stick"));
    }

    // The first rule that refuses a folder names the reason; the others pass it.
    void reasonOfEachRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("reason");
        const QString downloads
            = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QTest::newRow("no path") << QString() << 1;
        QTest::newRow("program folder") << "/usr/share/x" << 2;
        QTest::newRow("opt itself") << "/opt" << 2;
        QTest::newRow("system folder") << "/etc/x" << 4;
        // The link lies in the temporary folder but is judged by its target.
        QTest::newRow("link into a system folder") << folder("etc-link") << 4;
        QTest::newRow("templates") << QDir::homePath() + "/Vorlagen" << 5;
        QTest::newRow("network file system") << folder("nfs/pics") << 6;
        QTest::newRow("mount root") << folder("mounted") << 7;
        QTest::newRow("removable medium") << folder("stick/pics") << 8;
        // Never created, so the rule on existence answers. Paths such as "/etc/x" need not exist,
        // because an earlier rule refuses them.
        QTest::newRow("missing") << folder("not-there") << 9;
        QTest::newRow("101-character name") << folder(QString(101, 'n')) << 11;
        QTest::newRow("Downloads itself") << downloads << 12;
        QTest::newRow("below Downloads") << downloads + "/x" << 12;
        QTest::newRow("chat files") << folder("Documents/WeChat Files/img") << 12;
        QTest::newRow("below a cloud drive") << folder("Data/OneDrive/Pictures") << 14;
        QTest::newRow("cloud drive itself, any case") << folder("data/onedrive") << 14;
        // Both the Downloads rule and the cloud rule fit this path, and 14 is expected over 12, so
        // the numbers do not give the order of the rules.
        QTest::newRow("cloud drive inside Downloads") << downloads + "/OneDrive" << 14;
    }

    void reasonOfEachRule()
    {
        QFETCH(QString, path);
        QFETCH(int, reason);
        // Only the cloud folder inside Downloads is made here; without it the path would be
        // refused as missing.
        if (reason == 14
            && path.startsWith(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)))
            QVERIFY(QDir().mkpath(path));
        const BackupFolderEligibility eligibility(m_storage);
        // No row expects 0, so a reason that was never written shows up.
        int given = 0;
        QVERIFY(!eligibility.checkFolderBackupAllowed(path, &given));
        QCOMPARE(given, reason);
        QVERIFY(!eligibility.isFolderBackupAllowed(path));
    }

    // Folders that only look like refused ones pass, and the caller's reason stays as it was.
    void allowedFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain folder") << folder("pics");
        QTest::newRow("name only starts like a system folder") << folder("etc-pics");
        QTest::newRow("100-character name") << folder(QString(100, 'n'));
        QTest::newRow("trailing separator") << folder("pics") + "/";
    }

    void allowedFolders()
    {
        QFETCH(QString, path);
        const BackupFolderEligibility eligibility(m_storage);
        // An arbitrary value that must survive the call, since the reason is written only on
        // refusal.
        int reason = 77;
        QVERIFY(eligibility.checkFolderBackupAllowed(path, &reason));
        QCOMPARE(reason, 77);
        QVERIFY(eligibility.isFolderBackupAllowed(path));
    }

    // The kernel's answers for places every Linux system has.
    void systemStorageFacts()
    {
        const platform::SystemStorageFacts storage;
        QVERIFY(storage.isMountRoot("/"));
        QVERIFY(storage.isMountRoot("/proc"));
        QCOMPARE(storage.fileSystemType("/proc/self"), QStringLiteral("proc"));
        QVERIFY(!storage.isMountRoot(folder("pics")));
        QVERIFY(!storage.fileSystemType(folder("pics")).isEmpty());
        // A path that does not exist yet gets the answer of its existing parent.
        QCOMPARE(storage.fileSystemType(folder("pics/not-yet")),
                 storage.fileSystemType(folder("pics")));
        QVERIFY(!storage.isRemovableOrUsb("/proc/self"));
        const BackupFolderEligibility eligibility(storage);
        int reason = 0;
        // With real facts the root folder passes the earlier rules and is refused as a mount root.
        QVERIFY(!eligibility.checkFolderBackupAllowed("/", &reason));
        QCOMPARE(reason, 7);
    }
};

QTEST_GUILESS_MAIN(TestBackupEligibility)
#include "tst_backupeligibility.moc"
