/*
 * Follows a thumbnail from the request queue through the worker to the store on disk. Paths and
 * cloud ids are pushed into a MultiQueue; with a user tag the numeric ids go to the recording
 * cloud, while the rest wait for a LoadMultiRunnable, which asks a store for the picture and emits
 * loadFinished. The cache tests call FreedesktopThumbnailCache directly and tell a stored entry
 * from fresh work by its decode count. Cloud answers are handed straight to a worker that no pool
 * runs. Where a pool runs the workers, they must be stopped, then woken, then waited for, before
 * the queue goes away.
 */
#include "browser/thumbnails/LoadMultiRunnable.h"
#include "browser/thumbnails/MultiQueue.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "support/GridFakes.h"
#include "tests/image/support/PictureFixtures.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// An upper bound only: qWaitFor returns as soon as its condition holds, so a passing run does not
// take this long.
constexpr int kWaitMs = 10000;

// JPEG is lossy, so a pixel read back may differ from the colour given; the callers compare only
// the sizes of these pictures.
QString makeJpeg(const QString &folder, const QString &name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path, "JPEG", 90);
    return path;
}

// Each request carries the time 7, which the cloud id test looks for again in what reaches the
// cloud.
QList<ThumbnailRequest> requests(const QStringList &paths)
{
    QList<ThumbnailRequest> list;
    for (const QString &path : paths)
        list.append({ path, 7 });
    return list;
}

// setFileTime needs an open file, and ReadWrite opens it without cutting its content. A failing
// QVERIFY returns from this helper only: the test is marked as failed, but the caller runs on.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The spy keeps the reported image under the signal's own type name, which only the meta type
// system knows.
QSharedPointer<QImage> imageOf(const QVariant &reported)
{
    // The cast does not check the type, so the variant must really hold this pointer type. The
    // returned copy shares ownership, so the image stays alive even if the spy is cleared.
    return *static_cast<const QSharedPointer<QImage> *>(reported.constData());
}

} // namespace

class TestThumbnails : public QObject
{
    Q_OBJECT

private slots:
    // "first" is pushed for u1, "between" names the call made before the second push, and
    // "pending" is what the queue must then hold.
    void queueKeepsEachTagAndPathOnce_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("between");
        QTest::addColumn<QString>("secondTag");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("pending");
        // The second push finds the pair (u1, /a.jpg) still waiting and adds nothing, so one entry
        // is left.
        QTest::newRow("same path twice")
            << QStringList { "/a.jpg" } << ""
            << "u1" << QStringList { "/a.jpg" } << QStringList { "/a.jpg" };
        // Removing a path must also forget that it was queued; otherwise the second push would be
        // dropped as a duplicate.
        QTest::newRow("again after remove")
            << QStringList { "/a.jpg" } << "remove"
            << "u1" << QStringList { "/a.jpg" } << QStringList { "/a.jpg" };
        QTest::newRow("again after clear")
            << QStringList { "/a.jpg", "/b.jpg" } << "clear"
            << "u1" << QStringList { "/b.jpg" } << QStringList { "/b.jpg" };
        // The tag is part of what makes a request unique, so the same path is listed once for u1
        // and once for u2.
        QTest::newRow("another user")
            << QStringList { "/a.jpg" } << ""
            << "u2" << QStringList { "/a.jpg" } << QStringList { "/a.jpg", "/a.jpg" };
    }

    void queueKeepsEachTagAndPathOnce()
    {
        QFETCH(QStringList, first);
        QFETCH(QString, between);
        QFETCH(QString, secondTag);
        QFETCH(QStringList, second);
        QFETCH(QStringList, pending);
        RecordingCloud cloud;
        // No worker takes from this queue, so the pending paths are exactly what the pushes left
        // behind.
        MultiQueue queue(nullptr, cloud, false);
        queue.push(QStringLiteral("u1"), requests(first));
        if (between == QLatin1String("remove"))
            queue.remove(first.first());
        else if (between == QLatin1String("clear"))
            queue.clear();
        queue.push(secondTag, requests(second));
        QCOMPARE(queue.pendingPaths(), pending);
    }

    void cloudIdsGoToTheCloudManagerWhenSomeoneIsLoggedIn()
    {
        RecordingCloud cloud;
        MultiQueue queue(nullptr, cloud, false);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold; an id read by way of floating
        // point would come out one off.
        queue.push(QStringLiteral("u1"), requests({ "9007199254740993", "42" }));
        QVERIFY(queue.pendingPaths().isEmpty());
        QCOMPARE(cloud.thumbnailRequests().size(), 1);
        QCOMPARE(cloud.thumbnailRequests().at(0).first.at(0).fileId, 9007199254740993LL);
        QCOMPARE(cloud.thumbnailRequests().at(0).first.at(0).mtime, 7);
        // The first ask sets this flag; the retry in cloudAnswers, which goes past the cache,
        // expects it unset.
        QVERIFY(cloud.thumbnailRequests().at(0).second);
        QVERIFY(cloud.uploadChecks().isEmpty());
        // Nobody logged in: the ids stay in the queue, where the workers skip them.
        queue.push(QString(), requests({ "42" }));
        QCOMPARE(queue.pendingPaths(), QStringList { "42" });
        // Still the one request from the first push: the push without a user sent nothing.
        QCOMPARE(cloud.thumbnailRequests().size(), 1);
    }

    void fourListsQueueInOrderAndCheckTheUncheckedOnes()
    {
        RecordingCloud cloud;
        MultiQueue queue(nullptr, cloud, false);
        // Three empty lists must not keep the fourth from being queued.
        queue.push(QStringLiteral("u1"), {}, {}, {}, requests({ "/d.jpg" }));
        QCOMPARE(queue.pendingPaths(), QStringList { "/d.jpg" });
        queue.clear();
        queue.push(QStringLiteral("u1"), requests({ "/a.jpg" }), requests({ "/b.jpg" }),
                   requests({ "/c.jpg", "5" }), requests({ "/d.jpg" }));
        QCOMPARE(queue.pendingPaths(), (QStringList { "/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg" }));
        // Only the first and third lists are checked for uploads, together in one call. The "5"
        // from the third list went to the cloud as an id, so it is neither checked here nor among
        // the four counted below.
        QCOMPARE(cloud.uploadChecks().last(), (QStringList { "/a.jpg", "/c.jpg" }));
        QCOMPARE(queue.count(QStringLiteral("u1")), 4);
    }

    void realCacheWritesEntriesAndServesThemWithoutDecoding()
    {
        QTemporaryDir dir;
        const QString big = makeJpeg(dir.path(), "big.jpg", QSize(1200, 900), Qt::red);
        const QString small = makeJpeg(dir.path(), "small.jpg", QSize(100, 80), Qt::blue);
        platform::FreedesktopThumbnailCache cache;
        QSize size;
        QImage first = cache.thumbnail(big, 221, &size);
        // The longer side becomes 221 and the other 900 * 221 / 1200 = 165.75, cut to 165. The
        // size reported beside it is that of the picture, not of the thumbnail.
        QCOMPARE(first.size(), QSize(221, 165));
        QCOMPARE(size, QSize(1200, 900));
        // A picture smaller than the asked edge keeps its size and is not blown up.
        QCOMPARE(cache.thumbnail(small, 221, &size).size(), QSize(100, 80));
        QCOMPARE(cache.decodeCount(), 2);
        const QString entry = cache.largeEntryPath(big);
        // The expected prefix is read from XDG_CACHE_HOME, so the variable has to be set when this
        // test runs.
        QVERIFY(entry.startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/large/"));
        // The mask keeps just the read bits of group and others; none of them may be set on an
        // entry.
        QCOMPARE(QFileInfo(entry).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QImage stored(entry);
        // The entry is kept at an edge of 256 whatever edge was asked for: 900 * 256 / 1200 = 192.
        QCOMPARE(stored.size(), QSize(256, 192));
        QCOMPARE(stored.text("Thumb::URI"), QUrl::fromLocalFile(big).toString(QUrl::FullyEncoded));
        QCOMPARE(stored.text("Thumb::Image::Width"), QStringLiteral("1200"));
        QCOMPARE(stored.text("Thumb::Size"), QString::number(QFileInfo(big).size()));

        // A new cache object starts its count at zero, so a count that stays there shows that the
        // entry on disk was enough for both the thumbnail and the picture size.
        platform::FreedesktopThumbnailCache second;
        QCOMPARE(second.thumbnail(big, 221, &size).size(), QSize(221, 165));
        QCOMPARE(size, QSize(1200, 900));
        QCOMPARE(second.pictureSize(big), QSize(1200, 900));
        QCOMPARE(second.decodeCount(), 0);

        // A changed file makes its entry stale.
        setModified(big, QDateTime::currentDateTime().addSecs(60));
        second.thumbnail(big, 221, &size);
        // Entries hold the time in whole seconds, so a shift of 60 is sure to differ from the one
        // recorded.
        QCOMPARE(second.decodeCount(), 1);
    }

    // A picture turned by its EXIF orientation is reported with the sides it is shown with,
    // fresh and from the store, while the entry keeps the stored sides other programs expect.
    void turnedPictureIsReportedAsShown_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("upright") << QString("1") << QSize(600, 400);
        QTest::newRow("upside down") << QString("3") << QSize(600, 400);
        // Orientations 6 and 8 are quarter turns and swap the sides, 600x400 to 400x600; 3 is a
        // half turn and leaves them.
        QTest::newRow("turned right") << QString("6") << QSize(400, 600);
        QTest::newRow("turned left") << QString("8") << QSize(400, 600);
    }

    void turnedPictureIsReportedAsShown()
    {
        QFETCH(QString, orientation);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        const QString path = makeJpeg(dir.path(), "turned.jpg", QSize(600, 400), Qt::red);
        // The tag is written before any cache sees the file, so no entry exists yet for the
        // picture without it.
        QVERIFY(writeExif(path, { { "Exif.Image.Orientation", orientation } }));
        platform::FreedesktopThumbnailCache cache;
        QSize size;
        QVERIFY(!cache.thumbnail(path, 221, &size).isNull());
        QCOMPARE(size, shown);
        QCOMPARE(QImage(cache.largeEntryPath(path)).text("Thumb::Image::Width"),
                 QStringLiteral("600"));

        platform::FreedesktopThumbnailCache warm;
        QCOMPARE(warm.pictureSize(path), shown);
        warm.thumbnail(path, 221, &size);
        QCOMPARE(size, shown);
        QCOMPARE(warm.decodeCount(), 0);

        // With the entry gone the store can no longer give the size, and the answer must still
        // have its sides turned.
        QVERIFY(QFile::remove(cache.largeEntryPath(path)));
        QCOMPARE(warm.pictureSize(path), shown);
    }

    void anotherProgramsEntryIsUsed()
    {
        QTemporaryDir dir;
        const QString path = makeJpeg(dir.path(), "theirs.jpg", QSize(640, 480), Qt::red);
        platform::FreedesktopThumbnailCache cache;
        // Green stands for the stored entry and red for the picture, so one pixel tells which of
        // them was served. The sides match 640x480 brought to an edge of 256.
        QImage theirs(256, 192, QImage::Format_RGB32);
        theirs.fill(Qt::green);
        theirs.setText("Thumb::URI", QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        // The time must equal that of the file, or the entry would count as stale and the picture
        // would be decoded.
        theirs.setText("Thumb::MTime",
                       QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
        // QImage::save does not create folders, and this cache has written nothing yet that would
        // have made this one.
        QDir().mkpath(QFileInfo(cache.largeEntryPath(path)).absolutePath());
        QVERIFY(theirs.save(cache.largeEntryPath(path), "PNG"));
        QSize size;
        const QImage image = cache.thumbnail(path, 221, &size);
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::green));
        QCOMPARE(cache.decodeCount(), 0);
        // Their entry has no picture size: the header gives it.
        QCOMPARE(cache.pictureSize(path), QSize(640, 480));
    }

    void brokenPictureGetsAFailEntryAndIsNotDecodedAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The space after \xe0 ends the hex escape.
        file.write("\xff\xd8\xff\xe0 not really a picture");
        file.close();
        platform::FreedesktopThumbnailCache cache;
        // Starts away from zero, so the check below proves that a failed call resets the size.
        QSize size(5, 5);
        QVERIFY(cache.thumbnail(path, 221, &size).isNull());
        QCOMPARE(size, QSize(0, 0));
        QVERIFY(QFileInfo::exists(cache.failEntryPath(path)));
        QVERIFY(cache.thumbnail(path, 221, &size).isNull());
        // Two asks but one decode: the failed try counts, and the fail entry answers the second.
        QCOMPARE(cache.decodeCount(), 1);
        QCOMPARE(cache.pictureSize(path), QSize(0, 0));
    }

    void placeholderFilesAreNeverDecoded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sparse.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Gives the file a length of 4 MiB without writing any data into it.
        QVERIFY(file.resize(4 << 20));
        file.close();
        platform::FreedesktopThumbnailCache cache;
        QSize size;
        QVERIFY(cache.thumbnail(path, 221, &size).isNull());
        QCOMPARE(cache.decodeCount(), 0);
        // A fail entry keeps a picture from being decoded again, so a mere placeholder must not
        // get one.
        QVERIFY(!QFileInfo::exists(cache.failEntryPath(path)));
    }

    void workerReportsThumbnailAndSizeOnTheGuiThread()
    {
        QTemporaryDir dir;
        const QString path = makeJpeg(dir.path(), "a.jpg", QSize(640, 480), Qt::red);
        RecordingCloud cloud;
        platform::FreedesktopThumbnailCache cache;
        QThreadPool pool;
        MultiQueue queue(nullptr, cloud, false);
        auto *worker = new LoadMultiRunnable(&queue, cache, cloud, false);
        // Connected before the pool starts the worker, so that no report can be missed.
        QSignalSpy done(worker, &LoadMultiRunnable::loadFinished);
        pool.start(worker);
        // Three requests give two reports: the empty path is passed over in silence, while the
        // missing file is reported with a null image and a size of 0x0.
        queue.push(QString(), requests({ path, QString(), dir.filePath("missing.jpg") }));
        QVERIFY(QTest::qWaitFor([&] { return done.count() == 2; }, kWaitMs));
        QCOMPARE(done.at(0).at(0).toString(), path);
        QCOMPARE(imageOf(done.at(0).at(1))->size(), QSize(221, 165));
        QCOMPARE(done.at(0).at(2).toSize(), QSize(640, 480));
        QVERIFY(imageOf(done.at(1).at(1)).isNull());
        QCOMPARE(done.at(1).at(2).toSize(), QSize(0, 0));
        // The stop comes before the wake: a worker woken first could find nothing to do and go
        // back to sleep.
        worker->stop();
        queue.wakeAll();
        // The queue is declared after the pool and so destroyed before it; the wait in the pool's
        // own destructor would come too late for a worker still using the queue.
        pool.waitForDone();
    }

    void teardownOfBusyWorkersNeverHangs()
    {
        QTemporaryDir dir;
        const QString path = makeJpeg(dir.path(), "a.jpg", QSize(64, 48), Qt::red);
        RecordingCloud cloud;
        RecordingThumbnails store;
        std::mutex mutex;
        std::condition_variable cond;
        bool finished = false;
        // Needs a thread of its own, because a hang would block the main thread inside
        // waitForDone.
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate also covers a finish that comes before the wait begins. The 60 seconds
            // are for all 1000 rounds together.
            if (!cond.wait_for(lock, std::chrono::seconds(60), [&] { return finished; })) {
                fprintf(stderr, "teardown hung\n");
                // _Exit leaves at once without running destructors, which could themselves wait
                // for the stuck workers.
                std::_Exit(1);
            }
        });
        for (int round = 0; round < 1000; ++round) {
            QThreadPool pool;
            MultiQueue queue(nullptr, cloud, false);
            LoadMultiRunnable *workers[] = { new LoadMultiRunnable(&queue, store, cloud, true),
                                             new LoadMultiRunnable(&queue, store, cloud, false) };
            for (LoadMultiRunnable *worker : workers)
                pool.start(worker);
            // Odd rounds stop the workers with requests in the queue, even rounds with nothing to
            // take.
            if (round % 2)
                queue.push(QString(), requests({ path, path + "x", path + "y" }));
            // No pointer is used again after its stop, since a pool deletes a finished runnable
            // that has auto-delete on.
            for (LoadMultiRunnable *worker : workers)
                worker->stop();
            queue.wakeAll();
            pool.waitForDone();
        }
        {
            // Setting the flag under the lock keeps the wake from falling between the watchdog's
            // check and its sleep.
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        cond.notify_one();
        // The watchdog uses locals of this function by reference, so it has to end before they do.
        watchdog.join();
    }

    void cloudAnswers()
    {
        QTemporaryDir dir;
        RecordingCloud cloud;
        cloud.cacheFolder = dir.filePath("cloud");
        RecordingThumbnails store;
        MultiQueue queue(nullptr, cloud, false);
        // Never started: the answers are passed in by direct calls, and the reports are counted
        // right after each call without an event loop.
        LoadMultiRunnable worker(&queue, store, cloud, false);
        QSignalSpy done(&worker, &LoadMultiRunnable::loadFinished);

        // A cached file that does not load is asked for once more, without the cache.
        QFile broken(dir.filePath("cached.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no png");
        broken.close();
        worker.onThumbnailGet(CloudFileFlagInfo { 11, 100 }, broken.fileName());
        QCOMPARE(done.count(), 0);
        QCOMPARE(cloud.thumbnailRequests().size(), 1);
        QCOMPARE(cloud.thumbnailRequests().at(0).first.at(0).fileId, 11);
        QVERIFY(!cloud.thumbnailRequests().at(0).second);

        // Downloaded thumbnails: shown, and cached stamped with the cloud time unless it has none.
        QImage png(32, 32, QImage::Format_RGB32);
        png.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
        worker.onThumbnailGet(QMap<CloudFileFlagInfo, QByteArray> { { { 12, 1600000000 }, bytes },
                                                                    { { 13, 0 }, bytes } });
        QCOMPARE(done.count(), 2);
        QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("12"));
        QVERIFY(done.at(0).at(3).toBool());
        // The cached file takes the cloud time as its own modification time. Id 13 came with time
        // 0, so it is reported like 12 but leaves no file.
        QCOMPARE(QFileInfo(cloud.thumbnailCachePath(12)).lastModified().toSecsSinceEpoch(),
                 1600000000);
        QVERIFY(!QFileInfo::exists(cloud.thumbnailCachePath(13)));

        // Files placed by the cloud client: ids not above 0 are skipped, no path is a failure.
        done.clear();
        worker.onThumbnailGetFromFile(
            { { { 0, 5 }, "/x.jpg" }, { { -3, 5 }, "/x.jpg" }, { { 14, 5 }, "" } });
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("14"));
        QVERIFY(imageOf(done.at(0).at(1)).isNull());
        // An error for an id ends as a report with a null image.
        worker.onThumbnailError({ { 15, "gone" } });
        QCOMPARE(done.count(), 2);
        QVERIFY(imageOf(done.at(1).at(1)).isNull());
    }
};

// QTEST_MAIN supplies main() and the application object. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
