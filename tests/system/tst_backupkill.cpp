/*
 * Runs a backup across three parties: a harness process that watches a folder, a client process
 * that uploads, and the album service started by the test. Progress is followed from outside, by
 * reading the service's database and the upload records, and a process is killed once enough files
 * are stored. The client's configuration and the backup setting must be on disk before the
 * processes that need them start. At the end the SHA-1 sums of the local pictures are compared
 * with the stored ones.
 */
#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "platform/settings/SettingsStore.h"
#include "platform/sorrel/SorrelSocket.h"
#include "tests/cloud/support/CloudServices.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <sqlite3.h>
#include <utime.h>

namespace {

const QString kCorebin = QStringLiteral(PHOTO_STAGE_DIR "/corebin");
// storedSha1s() binds the same name as a literal, so the two must change together.
const QString kUser = QStringLiteral("ann");
// Three minutes, the limit for each wait on upload progress.
constexpr int kLongWaitMs = 180000;

// An unreadable file gives an empty string, so several of them would collapse into one set entry
// and fail the final count.
QString sha1Of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(
               QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex())
                                          : QString();
}

// The SHA-1 of every file the album service stored for the user, once per stored file.
QStringList storedSha1s(const QString &database)
{
    // A database that cannot be opened yet gives an empty list, so early polls count 0 and keep
    // waiting.
    QStringList sums;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        // The service may be writing at the same moment; a locked database is retried for up to
        // five seconds.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sha1 FROM files WHERE owner = ?", -1, &select, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(select, 1, "ann", -1, SQLITE_STATIC);
            while (sqlite3_step(select) == SQLITE_ROW)
                sums << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
        }
        // The statement must be finalized before the connection closes. Finalizing a null
        // statement does nothing, which covers a failed prepare.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return sums;
}

} // namespace

// One backed-up folder end to end: the harness running the automatic backup, the staged cloud
// client moving the pictures to the album service. Killing either of them mid-way loses nothing
// and stores nothing twice.
class TestBackupKill : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    QTemporaryDir m_folder;
    QProcess m_client;
    QProcess m_harness;
    // Paths of the pictures made so far, in order; the size is the number of the next one.
    QStringList m_pictures;

    QString watched() const { return m_folder.filePath(QStringLiteral("watched")); }
    QString albumDatabase() const { return m_services.albumDataFolder() + "/album.db"; }
    int storedCount() const { return storedSha1s(albumDatabase()).size(); }

    void startClient()
    {
        m_client.start(kCorebin + QStringLiteral("/sorrelclient"), { "--test-control" });
        QVERIFY(m_client.waitForStarted(5000));
        const QString control = platform::sorrelsocket::folder() + "/control.sock";
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(control); }, ServicePeer::kWaitMs));
    }
    // Sends one line and expects the line "done" back, so the command has taken effect once this
    // returns without a failure.
    void clientCommand(const QByteArray &command)
    {
        QLocalSocket socket;
        socket.connectToServer(platform::sorrelsocket::folder() + "/control.sock");
        QVERIFY(socket.waitForConnected(5000));
        socket.write(command + '\n');
        QVERIFY(
            QTest::qWaitFor([&] { return socket.canReadLine() || socket.waitForReadyRead(100); },
                            ServicePeer::kWaitMs));
        QCOMPARE(socket.readLine(), QByteArray("done\n"));
    }
    void startHarness()
    {
        m_harness.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_harness.start(QStringLiteral(PHOTO_BACKUP_HARNESS),
                        { kCorebin, kUser, QStringLiteral("200"), QStringLiteral("300") });
        QVERIFY(m_harness.waitForStarted(5000));
    }
    // The process gets no chance to tidy up. Waiting for its end matters because the same QProcess
    // object is started again afterwards.
    static void kill(QProcess &process)
    {
        process.kill();
        QVERIFY(process.waitForFinished(5000));
    }
    // Pictures of their own colour each, written into the watched folder as a camera tool would.
    void addPictures(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int n = m_pictures.size();
            QImage image(8, 8, QImage::Format_RGB32);
            // Red counts up and green takes the carry: picture 255 is (255, 0, 128) and picture
            // 256 is (0, 1, 128). Equal colours would give equal files and spoil the comparison by
            // SHA-1.
            image.fill(qRgb(n % 256, (n / 256) % 256, 128));
            // The number is padded to four digits, so picture 7 becomes "p0007.png".
            const QString path
                = QStringLiteral("%1/p%2.png").arg(watched()).arg(n, 4, 10, QChar('0'));
            QVERIFY(image.save(path, "PNG"));
            m_pictures << path;
        }
    }
    // The size is compared too, so that an answer with too few flags does not pass for complete.
    bool allRecorded() const
    {
        const QList<bool> flags = PUploadRecordMgr::backupRecordedFlags(kUser, m_pictures);
        return flags.size() == m_pictures.size() && !flags.contains(false);
    }
    bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, kLongWaitMs); }

private slots:
    void initTestCase()
    {
        platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                     QStringLiteral("6.0/Common/InstallRoot"),
                                                     QStringLiteral(PHOTO_STAGE_DIR));
        QVERIFY(m_services.start());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + "/talmere";
        QVERIFY(QDir().mkpath(config));
        QFile file(config + QStringLiteral("/sorrelclient.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Access is narrowed to the owner before any content is written.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        file.write(QJsonDocument(QJsonObject { { "albumService", CloudServices::albumUrl() },
                                               { "caFile", CloudServices::caFile() },
                                               { "peerKeyFile", m_services.peerKeyFile() } })
                       .toJson());
        file.close();
        QVERIFY(QDir().mkpath(watched()));
        MultiHelper::PhotoBackupSetting backup(kUser);
        backup.setValue(platform::SettingsStore::keyOfPath(watched()), true);
        // The harness is another process and can see the setting only once it has been written
        // out.
        backup.sync();
        startClient();
    }

    void cleanupTestCase()
    {
        // Only running processes are killed, since waitForFinished() returns false for one that
        // has already ended and would fail the check.
        if (m_harness.state() != QProcess::NotRunning)
            kill(m_harness);
        if (m_client.state() != QProcess::NotRunning)
            kill(m_client);
    }

    void killedHarnessAndClientLoseNothing()
    {
        // Each transfer takes a while, so that the kills land in the middle of the work.
        clientCommand("delay 20");
        // A picture there from before goes up with the first scan: then the folder is watched.
        addPictures(1);
        // Both times are set 3600 seconds back, so the picture is an hour old when the harness
        // starts.
        const utimbuf old { time(nullptr) - 3600, time(nullptr) - 3600 };
        QVERIFY(::utime(QFile::encodeName(m_pictures.first()).constData(), &old) == 0);
        startHarness();
        // Waiting for this one upload makes sure that the first scan has happened before the other
        // 199 arrive.
        QVERIFY(waitFor([&] { return storedCount() == 1; }));
        addPictures(199);
        // At 50 of 200 much of the work is still open when the harness is killed.
        QVERIFY(waitFor([&] { return storedCount() >= 50; }));
        kill(m_harness);
        startHarness();
        // Stored and recorded are separate steps, so both have to be complete before the next
        // round.
        QVERIFY(waitFor([&] { return storedCount() >= 200 && allRecorded(); }));

        addPictures(100);
        // 200 are already stored, so the client is killed after about 30 of the 100 new ones.
        QVERIFY(waitFor([&] { return storedCount() >= 230; }));
        kill(m_client);
        startClient();
        QVERIFY(waitFor([&] { return storedCount() >= 300 && allRecorded(); }));

        // Kept as a list because a set would hide duplicates: a picture stored twice makes 301
        // here. The set comparison below then finds a missing or foreign file.
        QStringList stored = storedSha1s(albumDatabase());
        QSet<QString> local;
        for (const QString &picture : qAsConst(m_pictures))
            local.insert(sha1Of(picture));
        // Shows that the 300 local files all differ, without which the counts would prove nothing.
        QCOMPARE(local.size(), 300);
        QCOMPARE(stored.size(), 300);
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()), local);
        QVERIFY(allRecorded());
    }
};

// Written out instead of using a Qt Test macro because the test runs under a KCoreApplication,
// which has to exist before the test object and its processes.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestBackupKill test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_backupkill.moc"
