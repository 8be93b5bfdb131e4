/*
 * Runs the thumbnail and removal paths of the cloud manager against a started set of cloud
 * services with one signed-in user. A test seeds pictures through the album peer's text commands,
 * places cache files by hand, calls the manager, and then judges the outcome by three things: the
 * signals it emits, the requests the album peer logged and the lines in the log file. The user is
 * shared by the whole run, while each test row gets a new manager, because login state and the
 * deleter live in it. The request log and the log file keep growing, so the tests remember a
 * starting point and look only at what came later.
 */
#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/queues/HttpBatchDelete.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/settings/IniSettingsStore.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"
#include "tests/support/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// Target prefix that picks thumbnail lookups out of the album peer's log, which also holds the
// other requests.
const QString kLookupPath = QStringLiteral("/cloud-album/api/v1/files/thumbnail");
// Seconds since the epoch, used both as the picture's cloud time and as the base for file times,
// so that a row can be exactly one second off.
constexpr qint64 kMtime = 1700000000;
using Thumbnails = QMap<CloudFileFlagInfo, QByteArray>;

// The steps short-circuit, so false means that one of them failed and the file can't be relied on.
// The flush has to come before setFileTime: bytes still in the buffer would be written on close
// and move the modification time to now, which would spoil the comparison with the cloud time.
bool writeCacheFile(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write("png") == 3 && file.flush()
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

// Qt Test calls initTestCase once, and init and cleanup around each data row, so anything a row
// changes in the manager is gone before the next one.
class TestCloudThumbnails : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: the manager refers to the user and the user to the
    // services, and members are destroyed in reverse order.
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    std::unique_ptr<PvCloudMgr> m_manager;
    // Length of the album peer's request log when the current row began; lookedUp skips that many
    // entries.
    int m_logStart = 0;

    ServicePeer &album() { return m_services.album(); }
    // Returns the id the peer printed, so "picture 12" gives 12, or 0 if the command failed. The
    // last matching line is taken because lines of pictures seeded earlier may stand before it. A
    // successful command must have printed such a line.
    qint64 seedPicture(const QString &name)
    {
        if (!album().command(QStringLiteral("addpicture ann 8 8 ") + name))
            return 0;
        return album()
            .lines.filter(QRegularExpression("^picture \\d+$"))
            .last()
            .section(' ', 1)
            .toLongLong();
    }
    // The ids this test asked the service thumbnail addresses for.
    QList<qint64> lookedUp()
    {
        // A failed command gives an empty list, just as no lookup does, so a caller that polls
        // simply tries again.
        if (!album().command(QStringLiteral("clear /none")))
            return {};
        QList<qint64> ids;
        for (const QJsonObject &entry : CloudServices::requestLog(album()).mid(m_logStart)) {
            const QString target = entry.value("target").toString();
            // One request may ask for several pictures by repeating file_ids, so each value counts
            // as an id of its own, in request order.
            if (target.startsWith(kLookupPath))
                for (const QString &id :
                     QUrlQuery(QUrl(target).query()).allQueryItemValues("file_ids"))
                    ids << id.toLongLong();
        }
        return ids;
    }
    // Covers the whole log file, earlier rows included; a caller takes the count first and then
    // skips that many lines.
    QStringList removeLogLines()
    {
        return logFileLines().filter(QStringLiteral("PvCloudMgr::remove "));
    }

private slots:
    void initTestCase()
    {
        // The staged log library, found through the install root, records the deletion lines.
        platform::IniSettingsStore settings;
        settings.setValues(
            platform::SettingsScope::User,
            { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
              { QStringLiteral("zoalog/level"), 3 } });
        QVERIFY(m_services.start());
        // The services' CA file has to be among the default certificates before signIn makes the
        // first requests.
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    void init()
    {
        m_manager = std::make_unique<PvCloudMgr>(*m_user);
        // The user signed in before this manager existed, so the manager has to be told of the
        // login by hand.
        m_manager->onLogined();
        // Taken after the login call, so requests already logged by then are not counted as the
        // test's own.
        m_logStart = CloudServices::requestLog(album()).size();
    }
    void cleanup()
    {
        // The manager goes first, so that none is left working with pictures the next command
        // clears.
        m_manager.reset();
        QVERIFY(album().command("clear"));
    }
    // The user is dropped here, while the services it was made with still exist.
    void cleanupTestCase() { m_user.reset(); }

    // With a cloud time of 1700000000, a file of age 1 is stamped 1699999999 and is already too
    // old. A cloud time of 0 gives nothing to compare with, so even a file an hour older than
    // kMtime is used. In the last row the file is current but the caller declines it.
    void cacheFilesAreUsedOnlyWhileCurrent_data()
    {
        QTest::addColumn<qint64>("mtime");
        QTest::addColumn<qint64>("fileAge");
        QTest::addColumn<bool>("useCache");
        QTest::addColumn<bool>("fromCache");
        QTest::newRow("exactly the cloud time") << kMtime << qint64(0) << true << true;
        QTest::newRow("one second older") << kMtime << qint64(1) << true << false;
        QTest::newRow("no cloud time") << qint64(0) << qint64(3600) << true << true;
        QTest::newRow("cache not wanted") << kMtime << qint64(0) << false << false;
    }
    // Both outcomes share the same setup: a seeded picture, a cache file of the chosen age and one
    // request from a worker thread. The two overloads of thumbnailGet tell them apart, since a hit
    // carries a path and a fetched thumbnail carries bytes.
    void cacheFilesAreUsedOnlyWhileCurrent()
    {
        QFETCH(qint64, mtime);
        QFETCH(qint64, fileAge);
        QFETCH(bool, useCache);
        QFETCH(bool, fromCache);
        const qint64 id = seedPicture("cached.png");
        const QString path = m_manager->thumbnailCachePath(id);
        // The file is named after the picture's id and not after its cloud name, so "cached.png"
        // leaves no trace in the path.
        QCOMPARE(path, m_manager->thumbnailFolder() + "/" + QString::number(id) + ".png");
        QVERIFY(writeCacheFile(path, QDateTime::fromSecsSinceEpoch(kMtime - fileAge)));
        QSignalSpy cached(m_manager.get(),
                          qOverload<const CloudFileFlagInfo &, const QString &>(
                              &CloudAlbumService::thumbnailGet));
        QSignalSpy fetched(m_manager.get(),
                           qOverload<const Thumbnails &>(&CloudAlbumService::thumbnailGet));
        // The browser's workers ask from their own threads, and a hit is answered there.
        QThread *answeredOn = nullptr;
        // A direct connection runs the lambda on the thread that emits, which is what makes
        // currentThread tell where the hit was answered. A queued one would report the test's
        // thread.
        connect(
            m_manager.get(),
            qOverload<const CloudFileFlagInfo &, const QString &>(&CloudAlbumService::thumbnailGet),
            this, [&] { answeredOn = QThread::currentThread(); }, Qt::DirectConnection);
        std::unique_ptr<QThread> worker(QThread::create([&] {
            m_manager->requestCloudThumbnails({ { id, mtime } }, useCache);
        }));
        worker->start();
        // Once wait returns the worker has finished, so answeredOn and the cached spy can be read
        // without a lock.
        QVERIFY(worker->wait(5000));
        if (fromCache) {
            QCOMPARE(cached.size(), 1);
            QCOMPARE(cached.first().at(0).value<CloudFileFlagInfo>(),
                     (CloudFileFlagInfo { id, mtime }));
            QCOMPARE(cached.first().at(1).toString(), path);
            QCOMPARE(answeredOn, worker.get());
            // Leaves time for an unwanted lookup to reach the service, as an empty log right after
            // the hit would prove little.
            QTest::qWait(200);
            QVERIFY(lookedUp().isEmpty());
        } else {
            // The bytes come over the network, so the spy has to run the event loop until they
            // arrive.
            QVERIFY(fetched.wait(ServicePeer::kWaitMs));
            QCOMPARE(cached.size(), 0);
            // The answer is keyed by id and cloud time together, both exactly as they were asked
            // for.
            QCOMPARE(fetched.first().at(0).value<Thumbnails>().firstKey(),
                     (CloudFileFlagInfo { id, mtime }));
            QCOMPARE(lookedUp(), QList<qint64> { id });
        }
    }

    void loggedOutEveryPictureGoesToTheService()
    {
        const qint64 id = seedPicture("out.png");
        // The path must be asked for before the logout, because afterwards it is empty. The file
        // has exactly the cloud time and would be a hit for a logged-in user.
        QVERIFY(writeCacheFile(m_manager->thumbnailCachePath(id),
                               QDateTime::fromSecsSinceEpoch(kMtime)));
        m_manager->onLogouted();
        QCOMPARE(m_manager->thumbnailCachePath(id), QString());
        QSignalSpy cached(m_manager.get(),
                          qOverload<const CloudFileFlagInfo &, const QString &>(
                              &CloudAlbumService::thumbnailGet));
        m_manager->requestCloudThumbnails({ { id, kMtime } }, true);
        // The request leaves asynchronously, so the log is polled while events are processed.
        QVERIFY(QTest::qWaitFor([&] { return !lookedUp().isEmpty(); }, ServicePeer::kWaitMs));
        QCOMPARE(cached.size(), 0);
        QCOMPARE(lookedUp(), QList<qint64> { id });
    }

    void queueAnswersReachOnlyTheirUser_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("passed");
        QTest::newRow("the logged-in user") << "ann" << true;
        QTest::newRow("another user") << "bob" << false;
    }
    // Calls the manager's queue handlers directly, with no request behind them, so the user id in
    // the answer alone decides what is passed on.
    void queueAnswersReachOnlyTheirUser()
    {
        QFETCH(QString, userId);
        QFETCH(bool, passed);
        QSignalSpy fetched(m_manager.get(),
                           qOverload<const Thumbnails &>(&CloudAlbumService::thumbnailGet));
        QSignalSpy failed(m_manager.get(), &CloudAlbumService::thumbnailError);
        m_manager->onGetThumbnailSuccess(userId, { { { 4, 5 }, "bytes" } });
        QCOMPARE(fetched.size(), passed ? 1 : 0);
        // A failed request is handed to the cloud client for the user it was made for, and
        // dropped for anybody else: either way nothing reaches the grid at once.
        m_manager->onGetThumbnailError(userId, { { { 6, 0 }, "FILE_NOT_EXIST" } });
        QCOMPARE(failed.size(), 0);
        // A failure found before anything was sent belongs to nobody and reaches the grid.
        using Errors = QMap<qint64, QString>;
        m_manager->onGetThumbnailError(QString(), { { { 7, 0 }, QString() } });
        QCOMPARE(failed.size(), 1);
        // The grid's error map is keyed by the id alone: the key { 7, 0 } arrives as 7, without
        // its time.
        QCOMPARE(failed.first().at(0).value<Errors>(), (Errors { { 7, QString() } }));
    }

    void removeDeletesPicturesAndTheirCacheFiles_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused") << true;
    }
    // The cache files must follow the service's decision: they go when the pictures were deleted
    // and stay when the deletion was refused.
    void removeDeletesPicturesAndTheirCacheFiles()
    {
        QFETCH(bool, refused);
        const QList<qint64> ids { seedPicture("r1.png"), seedPicture("r2.png"),
                                  seedPicture("r3.png") };
        // The third picture was never shown, so it has no cache file.
        for (const qint64 id : ids.mid(0, 2))
            QVERIFY(writeCacheFile(m_manager->thumbnailCachePath(id),
                                   QDateTime::fromSecsSinceEpoch(kMtime)));
        // Set after seeding and before remove, so that only the deletion meets the refusal.
        if (refused)
            QVERIFY(album().command("refusedelete 1"));
        UserInfoReaderTool reader(m_user.get());
        HttpSyncClient client(m_user.get());
        HttpBatchDelete deleter(reader, client);
        // The manager is given the address of a local object, so the reader, client and deleter
        // must stay alive through the remove call below.
        m_manager->setCloudFileDeleter(&deleter);
        const int linesBefore = removeLogLines().size();
        QCOMPARE(m_manager->remove(ids, true), !refused);
        // A deletion writes five lines, the start, one for each of three pictures and the end. A
        // refused one writes only the start and the end, two in all.
        QStringList expected { "PvCloudMgr::remove start [3] and type is [file]" };
        if (!refused) {
            for (const qint64 id : ids)
                expected << QStringLiteral("PvCloudMgr::remove end [%1] and type is file").arg(id);
        }
        expected << "PvCloudMgr::remove end.";
        const QStringList written = removeLogLines().mid(linesBefore);
        // The sizes are compared first, so that the loop can index both lists. Only line ends are
        // compared, since the log may put text of its own in front.
        QCOMPARE(written.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(written.at(i).endsWith(expected.at(i)), qPrintable(written.at(i)));
        // exists must equal refused: a deletion leaves neither file, a refusal leaves both. The
        // third picture is left out because it never had one.
        for (const qint64 id : ids.mid(0, 2))
            QCOMPARE(QFileInfo::exists(m_manager->thumbnailCachePath(id)), refused);
    }

    // The manager is new for this test and no deleter was set on it, so remove must return false
    // and leave the cache file where it is.
    void removeWithoutDeleterDeletesNothing()
    {
        const qint64 id = seedPicture("kept.png");
        QVERIFY(writeCacheFile(m_manager->thumbnailCachePath(id),
                               QDateTime::fromSecsSinceEpoch(kMtime)));
        QVERIFY(!m_manager->remove({ id }, true));
        QVERIFY(QFileInfo::exists(m_manager->thumbnailCachePath(id)));
    }
};

// Written out instead of using QTEST_MAIN because the application object has to be a
// KCoreApplication. It is created before the test object and outlives it.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestCloudThumbnails test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cloudthumbnails.moc"
