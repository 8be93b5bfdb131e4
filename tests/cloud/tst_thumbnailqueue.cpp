/*
 * Drives HttpGetThumbnailQueue against a test album service and checks it from both ends. A test
 * seeds pictures on the service, adds their ids to a queue of its own and lets Answers collect the
 * success and error signals, while the service's request log shows which lookups and downloads
 * went out. The service and the signed-in user are shared by the whole run, so faults set on the
 * service are lifted after each test and the log is read from where the test began. Answers has to
 * exist before files are added, since a spy sees only later signals.
 */
#include "cloud/queues/HttpGetThumbnailQueue.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SeededPicture.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

// seedPicture spells the same name out in its addpicture command, so the two have to change
// together.
const QString kUser = QStringLiteral("ann");
const QString kLookupPath = QStringLiteral("/cloud-album/api/v1/files/thumbnail");
using Thumbnails = QMap<CloudFileFlagInfo, QByteArray>;
using Failures = QMap<CloudFileFlagInfo, QString>;

// What the queue answered, signal by signal.
class Answers
{
public:
    explicit Answers(HttpGetThumbnailQueue &queue)
        : m_successes(&queue, &HttpGetThumbnailQueue::success)
        , m_errors(&queue, &HttpGetThumbnailQueue::error)
    {
    }
    QList<QPair<QString, Thumbnails>> successes() const { return of<Thumbnails>(m_successes); }
    QList<QPair<QString, Failures>> errors() const { return of<Failures>(m_errors); }
    // Counts signals, not files: one signal whose map names three files adds one.
    int count() const { return m_successes.size() + m_errors.size(); }
    // Returns as soon as enough signals are in, so it cannot show that no more follow; tests that
    // expect an exact number wait a little longer and compare count() again. The queue goes on
    // working meanwhile, because qWaitFor keeps processing events.
    bool waitForCount(int answers) const
    {
        return QTest::qWaitFor([&] { return count() >= answers; }, ServicePeer::kWaitMs);
    }

private:
    // Relies on both signals carrying the user id first and the map second. QVariant::value gives
    // an empty map when the stored type is not Map, so a changed signal signature would show up as
    // empty answers.
    template<typename Map> static QList<QPair<QString, Map>> of(const QSignalSpy &spy)
    {
        QList<QPair<QString, Map>> all;
        for (const QList<QVariant> &signal : spy)
            all << qMakePair(signal.at(0).toString(), signal.at(1).value<Map>());
        return all;
    }
    QSignalSpy m_successes;
    QSignalSpy m_errors;
};

} // namespace

class TestThumbnailQueue : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    // Log length when the current test began; targets() skips that many entries.
    int m_logStart = 0;

    ServicePeer &album() { return m_services.album(); }
    // The queue gets a bare pointer to m_user and must not outlive it, which is why the tests keep
    // the queue local. The long default keeps the time-out out of the way; the tests that hang a
    // request pass 500 ms instead.
    std::unique_ptr<HttpGetThumbnailQueue> makeQueue(int limit,
                                                     std::chrono::milliseconds timeout = 30s)
    {
        return std::make_unique<HttpGetThumbnailQueue>(m_user.get(), limit, timeout);
    }
    // Gives the id the service assigned, or 0 if the command failed. The id comes from the newest
    // output line of the form "picture 12", so the lines of pictures seeded earlier are passed
    // over.
    qint64 seedPicture(const QString &name)
    {
        if (!album().command(QStringLiteral("addpicture ann 40 30 ") + name))
            return 0;
        return album()
            .lines.filter(QRegularExpression("^picture \\d+$"))
            .last()
            .section(' ', 1)
            .toLongLong();
    }
    // The targets this test's requests went to, in the order the service answered them.
    QStringList targets()
    {
        // This clear names a path on which no test here sets a fault, so the log can be read while
        // a delay is still in force, as answersAfterClearAreDroppedAndTheSlotComesBack does.
        if (!album().command(QStringLiteral("clear /none")))
            return {};
        QStringList all;
        for (const QJsonObject &entry : CloudServices::requestLog(album()).mid(m_logStart))
            all << entry.value("target").toString();
        return all;
    }
    // The ids of each address lookup, in order.
    QList<QList<qint64>> lookups()
    {
        QList<QList<qint64>> all;
        for (const QString &target : targets()) {
            if (!target.startsWith(kLookupPath + "?"))
                continue;
            QList<qint64> ids;
            // A target ending in "?file_ids=3&file_ids=4" gives 3 and 4, since allQueryItemValues
            // collects every repetition of the key.
            for (const QString &id : QUrlQuery(QUrl(target).query()).allQueryItemValues("file_ids"))
                ids << id.toLongLong();
            all << ids;
        }
        return all;
    }
    int downloads() { return targets().filter(QRegularExpression("^/_blob/thumb/")).size(); }
    // Builds a lookup answer that grants one address and refuses nothing. The address is filled in
    // last, so a percent sign inside it is not taken for another place marker.
    static QString lookupAnswer(qint64 id, const QString &address)
    {
        return QStringLiteral("{\"result\":\"ok\",\"msg\":\"\",\"data\":{\"failed\":{},"
                              "\"files_thumbnail_url\":{\"%1\":\"%2\"}}}")
            .arg(id)
            .arg(address);
    }

private slots:
    void initTestCase()
    {
        // The order matters: the service has to run before anything talks to it, and its CA has to
        // be trusted before the first https request.
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    void init() { m_logStart = CloudServices::requestLog(album()).size(); }
    // Lifts the faults a test set, so that a delay or a hang does not reach the next one.
    void cleanup() { QVERIFY(album().command("clear")); }
    void cleanupTestCase() { m_user.reset(); }

    void aFileAddedTwiceIsLookedUpAndAnsweredOnceWithItsLastTime()
    {
        const qint64 id = seedPicture("twice.png");
        auto queue = makeQueue(10);
        Answers answers(*queue);
        // The same id with two times becomes one entry, and the later time, 200, is the one handed
        // back in the key.
        queue->addFiles({ { id, 100 } });
        queue->addFiles({ { id, 200 } });
        QVERIFY(answers.waitForCount(1));
        QTest::qWait(200);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(lookups(), (QList<QList<qint64>> { { id } }));
        const auto [userId, thumbnails] = answers.successes().value(0);
        // A failed QCOMPARE leaves the function, so an answer that came as an error stops here,
        // before firstKey() is called on an empty map.
        QCOMPARE(userId, kUser);
        QCOMPARE(thumbnails.firstKey().mtime, 200);
        // The body comes as the service sent it, a PNG full of bytes above 127.
        const QImage image = QImage::fromData(thumbnails.first(), "PNG");
        // The thumbnail is larger than the picture: 40 x 30 fitted into 221 x 221 gives 221 x 165,
        // as 221 * 30 / 40 is 165 in whole numbers.
        QCOMPARE(image.size(), QSize(40, 30).scaled(221, 221, Qt::KeepAspectRatio));
        // At about 5.5 times the size, thumbnail pixel (5, 5) lies within source pixel (0, 0).
        QCOMPARE(image.pixelColor(5, 5),
                 QImage::fromData(seededPictureBytes("twice.png", 40, 30)).pixelColor(0, 0));
    }

    void theThirtyFirstFileWaitsUntilEveryAddressOfTheFirstLookupWasTaken()
    {
        QList<CloudFileFlagInfo> files;
        for (int i = 0; i < 31; ++i)
            files.append({ seedPicture(QStringLiteral("p%1.png").arg(i)), 0 });
        auto queue = makeQueue(1);
        Answers answers(*queue);
        queue->addFiles(files);
        QVERIFY(answers.waitForCount(31));
        const QStringList sent = targets();
        // Two lookups and 31 downloads. With one slot they run in a fixed order: entry 0 asks for
        // 30 files, entries 1 to 30 fetch them, entry 31 asks for the last file and entry 32
        // fetches it.
        QCOMPARE(sent.size(), 33);
        QCOMPARE(lookups().value(0).size(), 30);
        QCOMPARE(sent.mid(1, 30).filter(QRegularExpression("^/_blob/thumb/")).size(), 30);
        QCOMPARE(lookups().value(1), QList<qint64> { files.last().fileId });
        QCOMPARE(answers.successes().size(), 31);
    }

    void aRunningRequestHoldsTheOnlySlot()
    {
        const qint64 first = seedPicture("first.png");
        const qint64 second = seedPicture("second.png");
        auto queue = makeQueue(1);
        Answers answers(*queue);
        // The delay outlasts both 300 ms waits below, so the first lookup still holds the slot
        // when the second file is added and when it is cancelled.
        QVERIFY(album().command("delay " + kLookupPath + " 1500"));
        queue->addFiles({ { first, 0 } });
        QTest::qWait(300);
        queue->addFiles({ { second, 0 } });
        QTest::qWait(300);
        // Still waiting for the slot, the second file can go without having been asked for.
        queue->cancelFiles({ { second, 0 } });
        QVERIFY(album().command("clear " + kLookupPath));
        QVERIFY(answers.waitForCount(1));
        QTest::qWait(300);
        QCOMPARE(lookups(), (QList<QList<qint64>> { { first } }));
        QCOMPARE(answers.successes().value(0).second.firstKey().fileId, first);
        QCOMPARE(answers.count(), 1);
    }

    void aHungLookupFailsAtTheTimeOut()
    {
        const qint64 id = seedPicture("slow.png");
        QVERIFY(album().command("hang " + kLookupPath));
        auto queue = makeQueue(1, 500ms);
        Answers answers(*queue);
        queue->addFiles({ { id, 4 } });
        QVERIFY(answers.waitForCount(1));
        // The time given to addFiles, 4, comes back in the key of a failure as well.
        const Failures expected { { { id, 4 }, QStringLiteral("get url error") } };
        QCOMPARE(answers.errors().value(0), qMakePair(kUser, expected));
    }

    void aRefusedFileFailsAndAnAddressedOneIsDownloaded()
    {
        const qint64 owned = seedPicture("owned.png");
        // An id 1000 above the newest picture's, which the service answers with FILE_NOT_EXIST.
        const qint64 foreign = owned + 1000;
        auto queue = makeQueue(10);
        Answers answers(*queue);
        queue->addFiles({ { owned, 7 }, { foreign, 8 } });
        QVERIFY(answers.waitForCount(2));
        QTest::qWait(200);
        QCOMPARE(answers.errors().size(), 1);
        const Failures refused { { { foreign, 8 }, QStringLiteral("FILE_NOT_EXIST") } };
        QCOMPARE(answers.errors().first(), qMakePair(kUser, refused));
        QCOMPARE(answers.successes().size(), 1);
        // The outer parentheses keep the macro from splitting the initializer at its comma.
        QCOMPARE(answers.successes().first().second.firstKey(), (CloudFileFlagInfo { owned, 7 }));
        QCOMPARE(downloads(), 1);
    }

    void answersAfterClearAreDroppedAndTheSlotComesBack()
    {
        const qint64 late = seedPicture("late.png");
        const qint64 next = seedPicture("next.png");
        auto queue = makeQueue(1);
        Answers answers(*queue);
        QVERIFY(album().command("delay " + kLookupPath + " 500"));
        queue->addFiles({ { late, 0 } });
        // Gives the lookup time to go out, so that clear() meets a request under way and not a
        // waiting file.
        QTest::qWait(100);
        queue->clear();
        QVERIFY(QTest::qWaitFor([&] { return lookups().size() == 1; }, ServicePeer::kWaitMs));
        QVERIFY(album().command("clear " + kLookupPath));
        // With a limit of one, this file can be answered only if the cleared request has given its
        // slot back.
        queue->addFiles({ { next, 0 } });
        QVERIFY(answers.waitForCount(1));
        QTest::qWait(200);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.successes().value(0).second.firstKey().fileId, next);
    }

    void anAddressOutsideTheServiceIsNeverFetched_data()
    {
        QTest::addColumn<bool>("otherPort");
        QTest::newRow("another port") << true;
        QTest::newRow("plain http") << false;
    }
    void anAddressOutsideTheServiceIsNeverFetched()
    {
        QFETCH(bool, otherPort);
        std::unique_ptr<ServicePeer> other = m_services.startOtherAlbum("server");
        QVERIFY(other);
        const QString address = otherPort
            ? other->baseUrl() + "/_blob/thumb/5"
            : QString(CloudServices::albumUrl()).replace("https:", "http:") + "/_blob/thumb/5";
        // The canned answer replaces the service's own, so file 5 need not exist.
        QVERIFY(album().command("body " + kLookupPath + " " + lookupAnswer(5, address)));
        auto queue = makeQueue(10);
        Answers answers(*queue);
        queue->addFiles({ { 5, 9 } });
        QVERIFY(answers.waitForCount(1));
        // Unlike the time-out and refusal failures, this one carries an empty user id and an empty
        // text.
        const Failures unsent { { { 5, 9 }, QString() } };
        QCOMPARE(answers.errors().value(0), qMakePair(QString(), unsent));
        QCOMPARE(downloads(), 0);
        QVERIFY(other->command("clear /none"));
        QCOMPARE(CloudServices::requestLog(*other).size(), 0);
    }

    void aHungDownloadFailsAtTheTimeOut()
    {
        const qint64 id = seedPicture("hung.png");
        // Only the download of this id hangs; the lookup before it works, which is why the text
        // differs from that of a hung lookup.
        QVERIFY(album().command(QStringLiteral("hang /_blob/thumb/%1").arg(id)));
        auto queue = makeQueue(10, 500ms);
        Answers answers(*queue);
        queue->addFiles({ { id, 3 } });
        QVERIFY(answers.waitForCount(1));
        const Failures failed { { { id, 3 }, QStringLiteral("thumbData error") } };
        QCOMPARE(answers.errors().value(0), qMakePair(kUser, failed));
    }
};

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestThumbnailQueue test;
    // qExec returns 0 only if nothing failed, and that becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_thumbnailqueue.moc"
