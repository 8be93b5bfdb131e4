/*
 * Checks how HttpCheckFileUploadedQueue decides whether local files are already on the cloud. A
 * test writes files, records them in the user's upload cache through PUploadRecordMgr, seeds the
 * service with matching pictures where wanted, and reads the answers from the finish signal. It
 * then compares them with the requests in the service's log and with the records left in the
 * cache. The service and the signed-in user last for the whole run, while the cache folder, the
 * picture folder and the queue are new for each test.
 */
#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/queues/HttpCheckFileUploadedQueue.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SeededPicture.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

const QString kUser = QStringLiteral("ann");
const QString kCheckPath = QStringLiteral("/cloud-album/api/v1/files/batch_check_on_cloud");

// Makes the parent folders too, so that callers can pass names such as "a/sea.png". A short write
// counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// Every answer the queue gave, per user, the later answer of a path winning.
class Answers
{
public:
    explicit Answers(HttpCheckFileUploadedQueue &queue)
        : m_spy(&queue, &HttpCheckFileUploadedQueue::finish)
    {
    }
    // Signals are merged in the order they came, and insert() overwrites: false and later true for
    // one path gives true.
    QMap<QString, bool> of(const QString &userId) const
    {
        QMap<QString, bool> all;
        for (const QList<QVariant> &signal : m_spy) {
            if (signal.at(0).toString() != userId)
                continue;
            const auto answered = signal.at(1).value<QMap<QString, bool>>();
            for (auto it = answered.cbegin(); it != answered.cend(); ++it)
                all.insert(it.key(), it.value());
        }
        return all;
    }
    // An answer of false counts as much as one of true. A path answered earlier in the same test
    // is found at once, so this cannot wait for a second answer to it.
    bool waitFor(const QString &userId, const QStringList &paths) const
    {
        return QTest::qWaitFor(
            [&] {
                const QMap<QString, bool> all = of(userId);
                return std::all_of(paths.cbegin(), paths.cend(),
                                   [&](const QString &path) { return all.contains(path); });
            },
            ServicePeer::kWaitMs);
    }
    int signalCount() const { return m_spy.size(); }
    // Counts signals that name the path, whichever user they were for.
    int timesAnswered(const QString &path) const
    {
        int times = 0;
        for (const QList<QVariant> &signal : m_spy)
            times += signal.at(1).value<QMap<QString, bool>>().contains(path) ? 1 : 0;
        return times;
    }

private:
    QSignalSpy m_spy;
};

} // namespace

class TestUploadedQueue : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    // Holds a bare pointer to m_user, so cleanup() destroys it long before cleanupTestCase() lets
    // the user go.
    std::unique_ptr<HttpCheckFileUploadedQueue> m_queue;
    std::unique_ptr<QTemporaryDir> m_pictures;

    ServicePeer &album() { return m_services.album(); }
    // The entry counts of the check requests the service answered so far.
    QList<int> checkRequestSizes()
    {
        // Covers the log since the service started, other tests included, so callers note the size
        // beforehand and look only at what follows. A body of {"info": [...]} with five entries
        // gives 5; one that is not JSON gives 0.
        QList<int> sizes;
        for (const QJsonObject &entry : CloudServices::requestLog(album())) {
            if (entry.value("target").toString() == kCheckPath)
                sizes << QJsonDocument::fromJson(entry.value("body").toString().toUtf8())
                             .object()
                             .value("info")
                             .toArray()
                             .size();
        }
        return sizes;
    }
    // A local file recorded in the upload cache.
    QString recordFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_pictures->filePath(relative);
        if (!writeFile(path, content))
            return QString();
        // The file has to be written first, because the record holds the SHA-1 of its content.
        PUploadRecordMgr::addUploadCacheRecords(kUser, { path });
        return path;
    }
    // A recorded local file; with seeded the service holds a picture of that name and content.
    QString recordedPicture(const QString &relative, bool seeded)
    {
        // The service knows a picture by its bare name, so "a/sea.png" is seeded as "sea.png". The
        // size 10 x 10 must be the same in the command and in seededPictureBytes, or the local
        // bytes would differ from the stored ones. An unseeded file gets its own path as content,
        // which no seeded picture has.
        const QString name = QFileInfo(relative).fileName();
        if (seeded && !album().command("addpicture ann 10 10 " + name))
            return QString();
        return recordFile(
            relative, seeded ? seededPictureBytes(name, 10, 10) : ("local " + relative).toUtf8());
    }
    static bool recorded(const QString &path)
    {
        const auto hits = PUploadRecordMgr::lookupUploadCache(kUser, { path });
        // The lookup gives an empty list when the user has no cache database, so first() needs the
        // check before it.
        return !hits.isEmpty() && hits.first().found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    void init()
    {
        // Takes the databases of the previous test away, so that only files recorded in this one
        // are found.
        QDir(PUploadRecordMgr::userFolder(kUser)).removeRecursively();
        m_pictures = std::make_unique<QTemporaryDir>();
        // A queue remembers the paths it has answered, so a shared one could stay silent about a
        // path that an earlier test had used.
        m_queue = std::make_unique<HttpCheckFileUploadedQueue>(m_user.get());
    }
    void cleanup()
    {
        m_queue.reset();
        QVERIFY(album().command("clear"));
    }
    void cleanupTestCase() { m_user.reset(); }

    void twelveFilesGoInRequestsOfFiveFiveAndTwo()
    {
        QStringList files;
        for (int i = 0; i < 12; ++i)
            files << recordedPicture(QStringLiteral("p%1.png").arg(i), false);
        const QString unrecorded = m_pictures->filePath("new.png");
        QVERIFY(writeFile(unrecorded, "new"));
        const int before = checkRequestSizes().size();
        Answers answers(*m_queue);
        // The list holds 14 paths: twelve recorded files, one without a record and a repeat of the
        // first.
        m_queue->addFiles(kUser, files + QStringList { unrecorded, files.first() });
        QVERIFY(answers.waitFor(kUser, files + QStringList { unrecorded }));
        // The answers and the log reach the test by different ways, so the log is waited for on
        // its own.
        QVERIFY(QTest::qWaitFor([&] { return checkRequestSizes().size() >= before + 3; },
                                ServicePeer::kWaitMs));
        // The service logs each request as it answers it, and the three run side by side.
        QList<int> sizes = checkRequestSizes().mid(before);
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int> { 2, 5, 5 }));
        // Thirteen answers but only 5 + 5 + 2 = 12 entries sent: the file without a record is
        // answered false without asking the service.
        QCOMPARE(answers.of(kUser).values(), QVector<bool>(13, false).toList());
        QCOMPARE(answers.timesAnswered(files.first()), 1);
        // Adding the answered files again under the same user asks nothing.
        const int signalsSoFar = answers.signalCount();
        m_queue->addFiles(kUser, files);
        QTest::qWait(200);
        QCOMPARE(answers.signalCount(), signalsSoFar);
    }

    void serviceAnswersMarkFilesAndDropStaleRecords()
    {
        const QString stored = recordedPicture("a/sea.png", true);
        const QByteArray content = seededPictureBytes("sea.png", 10, 10);
        const QString sameInOtherFolder = recordFile("b/sea.png", content);
        const QString otherCase = recordFile("c/SEA.PNG", content);
        const QString absent = recordedPicture("d/absent.png", false);
        Answers answers(*m_queue);
        // The folder and the letter case of the name make no difference to a match; the content
        // and the name itself do.
        m_queue->addFiles(kUser, { stored, sameInOtherFolder, otherCase, absent });
        QVERIFY(answers.waitFor(kUser, { stored, sameInOtherFolder, otherCase, absent }));
        const QMap<QString, bool> expected {
            { stored, true }, { sameInOtherFolder, true }, { otherCase, true }, { absent, false }
        };
        QCOMPARE(answers.of(kUser), expected);
        QVERIFY(recorded(stored));
        // A file the service does not have loses its record, so a later check no longer asks about
        // it.
        QVERIFY(!recorded(absent));
    }

    void failedCheckAnswersFalseAndKeepsTheRecords_data()
    {
        QTest::addColumn<QString>("fault");
        // Three ways to fail: an HTTP error, a well-formed answer that reports an error, and a
        // connection that breaks off.
        QTest::newRow("status 500") << "status " + kCheckPath + " 500";
        QTest::newRow("refusal") << "body " + kCheckPath
                + " {\"result\":\"error\",\"msg\":\"busy\",\"data\":[]}";
        QTest::newRow("cut connection") << "cut " + kCheckPath;
    }
    void failedCheckAnswersFalseAndKeepsTheRecords()
    {
        QFETCH(QString, fault);
        // The picture is on the service, so the false below can come only from the fault.
        const QString stored = recordedPicture("kept.png", true);
        QVERIFY(album().command(fault));
        Answers answers(*m_queue);
        m_queue->addFiles(kUser, { stored });
        QVERIFY(answers.waitFor(kUser, { stored }));
        QCOMPARE(answers.of(kUser), (QMap<QString, bool> { { stored, false } }));
        // A failure says nothing about the file, so the record has to survive, unlike that of a
        // file the service reports as absent.
        QVERIFY(recorded(stored));
    }

    void anotherUserStartsAfresh()
    {
        const QString first = recordedPicture("first.png", true);
        const QString second = recordedPicture("second.png", true);
        Answers answers(*m_queue);
        m_queue->addFiles(kUser, { first });
        // A change of user drops what is still unanswered for the previous one.
        m_queue->addFiles(QStringLiteral("bob"), { second });
        // Bob has no upload cache: his file is answered at once, and Ann's pending work is gone.
        QVERIFY(answers.waitFor(QStringLiteral("bob"), { second }));
        // The default of true makes a missing answer fail the comparison as well.
        QCOMPARE(answers.of(QStringLiteral("bob")).value(second, true), false);
        m_queue->addFiles(kUser, { second });
        QVERIFY(answers.waitFor(kUser, { second }));
        QVERIFY(!answers.of(kUser).contains(first));
        // Now the first file is acceptable again.
        m_queue->addFiles(kUser, { first });
        // Had the queue kept the dropped file as known, this wait would run out, since known files
        // are not asked for again.
        QVERIFY(answers.waitFor(kUser, { first }));
        QCOMPARE(answers.of(kUser).value(first), true);
    }

    void cancelledFilesAreNotAnsweredAndMayComeAgain()
    {
        const QString file = recordedPicture("c.png", true);
        // Keeps the check unanswered while the file is added, cancelled and added again.
        QVERIFY(album().command("delay " + kCheckPath + " 300"));
        Answers answers(*m_queue);
        m_queue->addFiles(kUser, { file });
        // Cancelling also makes the queue forget the path; otherwise the next addFiles would pass
        // it over as a repeat.
        m_queue->cancelFiles({ file });
        m_queue->addFiles(kUser, { file });
        QVERIFY(answers.waitFor(kUser, { file }));
        QCOMPARE(answers.timesAnswered(file), 1);
        QCOMPARE(answers.of(kUser).value(file), true);
    }

    void emptyUserLeavesTheQueueIdle()
    {
        const QString file = recordedPicture("e.png", false);
        Answers answers(*m_queue);
        m_queue->addFiles(QString(), { file });
        // Silence has no event to wait for, so the test allows a fixed time and then looks.
        QTest::qWait(200);
        QCOMPARE(answers.signalCount(), 0);
    }
};

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestUploadedQueue test;
    // The exit code is 0 only when no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uploadedqueue.moc"
