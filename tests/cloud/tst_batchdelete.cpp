/*
 * Runs batch deletions against a scripted album service and judges them by what the service
 * logged: how many ids each delete request carried, how often progress was polled and which
 * pictures are still listed. One signed-in user, client and reader serve all tests, while each
 * test makes its own deleter, so a time limit or a shutdown stays with that test. The service's
 * log runs on across tests, so init() notes where it stands, and cleanup() takes back the scripted
 * answers so that they don't reach the next test.
 */
#include "cloud/http/Files_Lists.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/queues/HttpBatchDelete.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QJsonArray>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

namespace {

const QString kApi = QStringLiteral("/cloud-album/api/v1");

// Ids the service never stored, to fill batches around the seeded pictures.
std::vector<qint64> fillerIds(int count)
{
    // A count of 3 gives 900000, 900001 and 900002, in that order, so the order of reported ids
    // can be compared too.
    std::vector<qint64> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(900000 + i);
    return ids;
}

} // namespace

class TestBatchDelete : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    std::unique_ptr<HttpSyncClient> m_client;
    std::unique_ptr<UserInfoReaderTool> m_reader;
    // Length of the service's log when the current test began; requests() skips that many entries.
    int m_logStart = 0;

    ServicePeer &album() { return m_services.album(); }

    // The default limit is long enough that a test ends by its scripted answers; only
    // pollingEndsAtTheLimit passes a short one.
    HttpBatchDelete deleter(std::chrono::milliseconds limit = std::chrono::minutes(10))
    {
        return HttpBatchDelete(*m_reader, *m_client, limit);
    }
    // Gives the new picture's id, or 0 when the command is refused. The id comes from the last
    // matching line the service printed: "picture 17" is split at the space and gives 17.
    qint64 seedPicture(const QString &name)
    {
        if (!album().command(QStringLiteral("addpicture ann 4 4 ") + name))
            return 0;
        return album()
            .lines.filter(QRegularExpression("^picture \\d+$"))
            .last()
            .section(' ', 1)
            .toLongLong();
    }
    // The requests of this test; the command's answer follows every request line before it.
    QList<QJsonObject> requests()
    {
        if (!album().command(QStringLiteral("clear /none")))
            return {};
        return CloudServices::requestLog(album()).mid(m_logStart);
    }
    // The number of ids of each "/files/batch_delete", in order.
    QList<int> deleteSizes()
    {
        QList<int> sizes;
        for (const QJsonObject &entry : requests()) {
            // The target must match exactly here, whereas progressPolls() compares only the
            // beginning, which also accepts a target with a query behind it.
            if (entry.value("target").toString() == kApi + "/files/batch_delete")
                sizes << QJsonDocument::fromJson(entry.value("body").toString().toUtf8())
                             .object()
                             .value("file_ids")
                             .toArray()
                             .size();
        }
        return sizes;
    }
    int progressPolls()
    {
        int polls = 0;
        // The comparison adds 1 for a poll and 0 for any other request.
        for (const QJsonObject &entry : requests())
            polls += entry.value("target").toString().startsWith(kApi + "/files/progress");
        return polls;
    }
    QStringList storedNames()
    {
        auto request = std::make_shared<Files_Lists>();
        request->limit = 100;
        HttpResultIfPtr result;
        // A failed listing gives a list no test expects, so it can't pass for an empty store.
        if (!m_client->sendRequestSync(request, result).isEmpty())
            return { "failed" };
        // A result of another type casts to null and is read as an empty list.
        const auto *files = dynamic_cast<const Files_Lists_Result *>(result.get());
        QStringList names;
        for (const Files_Lists_Item_Result &file : files ? files->items : decltype(files->items)())
            names << file.fname;
        return names;
    }
    // 250 ids with seeded pictures first, at 150 and last: one in each batch.
    std::vector<qint64> idsAroundSeeds(const QString &tag)
    {
        std::vector<qint64> ids = fillerIds(250);
        ids[0] = seedPicture(tag + "-a");
        ids[150] = seedPicture(tag + "-b");
        ids[249] = seedPicture(tag + "-c");
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        // The certificate authority is added before the user signs in and the client is made, so
        // that their connections to the services can be verified.
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
        m_client = std::make_unique<HttpSyncClient>(
            m_user.get(), std::chrono::milliseconds(ServicePeer::kWaitMs));
        m_reader = std::make_unique<UserInfoReaderTool>(m_user.get());
    }
    void cleanupTestCase()
    {
        // The reader and the client hold a plain pointer to the user, so the user goes last.
        m_reader.reset();
        m_client.reset();
        m_user.reset();
    }
    void init() { m_logStart = int(CloudServices::requestLog(album()).size()); }
    // QtTest calls this after a failed test as well, so a script left in place by an early return
    // is still undone.
    void cleanup()
    {
        for (const char *reset : { "clear", "progress", "emptytask 0", "refusedelete 0" })
            QVERIFY(album().command(QString::fromLatin1(reset)));
    }

    void batchesOfAHundredInOrder()
    {
        const std::vector<qint64> ids = idsAroundSeeds("whole");
        // Without this check the empty list at the end could also come from pictures that were
        // never stored.
        QCOMPARE(storedNames().filter("whole-").size(), 3);
        std::vector<qint64> deleted;
        QVERIFY(deleter().batchDeleteCloudFiles(ids, &deleted));
        QCOMPARE(deleteSizes(), QList<int>({ 100, 100, 50 }));
        // The reported ids include the fillers: a batch the service accepted counts as a whole,
        // whether or not it stored each id.
        QCOMPARE(deleted, ids);
        QCOMPARE(storedNames().filter("whole-"), QStringList());
    }

    void failingBatchEndsTheDeletion()
    {
        const std::vector<qint64> ids = idsAroundSeeds("half");
        const QStringList before = storedNames();
        QVERIFY(album().command(QStringLiteral("refusedelete 2")));
        std::vector<qint64> deleted;
        QVERIFY(!deleter().batchDeleteCloudFiles(ids, &deleted));
        // The second batch is sent and refused, and the remaining 50 ids are never sent.
        QCOMPARE(deleteSizes(), QList<int>({ 100, 100 }));
        QCOMPARE(deleted, std::vector<qint64>(ids.begin(), ids.begin() + 100));
        QStringList expected = before;
        // Only half-a was in the accepted batch. half-b sat in the refused one and half-c in the
        // one not sent, so both must still be listed.
        expected.removeAll(before.filter("half-a").value(0));
        QCOMPARE(storedNames(), expected);
        QCOMPARE(before.filter("half-").size(), 3);
    }

    void emptyTaskIdNeedsNoPoll()
    {
        QVERIFY(album().command(QStringLiteral("emptytask 1")));
        QVERIFY(deleter().batchDeleteCloudFiles(fillerIds(3)));
        QCOMPARE(deleteSizes(), QList<int>({ 3 }));
        QCOMPARE(progressPolls(), 0);
    }

    void pollsUntilDone()
    {
        // Two scripted answers: the first reports the task unfinished at 50, the second finished
        // at 100, hence exactly two polls.
        QVERIFY(album().command(QStringLiteral("progress 0,50,ok 1,100,ok")));
        QVERIFY(deleter().batchDeleteCloudFiles(fillerIds(3)));
        QCOMPARE(progressPolls(), 2);
    }

    void unusableAnswersFailTheBatch_data()
    {
        QTest::addColumn<QString>("script");
        // Polls are 0 where the delete's own answer is unusable, since there is then no task to
        // ask about. "task failed" needs 2, because its first answer only says to go on.
        QTest::addColumn<int>("polls");
        QTest::newRow("task failed") << "progress 0,10,ok 0,20,FAILED" << 2;
        QTest::newRow("delete not an envelope")
            << "body " + kApi + "/files/batch_delete <html/>" << 0;
        QTest::newRow("delete refused") << "status " + kApi + "/files/batch_delete 500" << 0;
        QTest::newRow("progress not an envelope")
            << "body " + kApi + "/files/progress <html/>" << 1;
        QTest::newRow("progress without data")
            << "body " + kApi + "/files/progress {\"result\":\"ok\"}" << 1;
    }
    void unusableAnswersFailTheBatch()
    {
        QFETCH(QString, script);
        QFETCH(int, polls);
        QVERIFY(album().command(script));
        std::vector<qint64> deleted;
        // 120 ids would make two batches, so a single request of 100 shows that the failure
        // stopped the rest.
        QVERIFY(!deleter().batchDeleteCloudFiles(fillerIds(120), &deleted));
        QCOMPARE(deleteSizes(), QList<int>({ 100 }));
        QCOMPARE(progressPolls(), polls);
        QVERIFY(deleted.empty());
    }

    void pollingEndsAtTheLimit()
    {
        QVERIFY(album().command(QStringLiteral("progress 0,10,ok")));
        QVERIFY(!deleter(std::chrono::milliseconds(400)).batchDeleteCloudFiles(fillerIds(3)));
        // How many polls fit into 400 ms depends on timing, so only the first is certain.
        QVERIFY(progressPolls() >= 1);
    }

    // A deletion still polling when the program ends stops at its next poll: once shutDown has
    // returned, neither the reader nor the client is asked again and no later batch is sent.
    void shutDownEndsADeletionInFlight()
    {
        QVERIFY(album().command(QStringLiteral("progress 0,10,ok")));
        HttpBatchDelete inFlight(*m_reader, *m_client);
        // -1 means still running, 1 success and 0 failure; atomic because the worker writes it and
        // the test's thread reads it.
        std::atomic<int> outcome { -1 };
        std::unique_ptr<QThread> worker(QThread::create(
            [&] { outcome = inFlight.batchDeleteCloudFiles(fillerIds(250)) ? 1 : 0; }));
        worker->start();
        // Waiting for the first poll makes sure that shutDown() meets a deletion whose first batch
        // is already sent.
        QVERIFY(QTest::qWaitFor([this] { return progressPolls() >= 1; }, ServicePeer::kWaitMs));
        inFlight.shutDown();
        // Counted after shutDown() has returned; a poll made later would make the second count
        // larger.
        const int polls = progressPolls();
        QVERIFY(worker->wait(ServicePeer::kWaitMs));
        QCOMPARE(outcome.load(), 0);
        QCOMPARE(progressPolls(), polls);
        QCOMPARE(deleteSizes(), QList<int>({ 100 }));
        // The shutdown lasts: a new deletion on the same object fails and adds no request.
        QVERIFY(!inFlight.batchDeleteCloudFiles(fillerIds(3)));
        QCOMPARE(deleteSizes(), QList<int>({ 100 }));
    }

    void nothingToDeleteSendsNothing()
    {
        QVERIFY(deleter().batchDeleteCloudFiles({}));
        QVERIFY(deleteSizes().isEmpty());
    }

    void withoutGroupNothingIsSent()
    {
        // A reader made without a user can't supply the group, so the deletion must fail before
        // its first request.
        UserInfoReaderTool unwired;
        HttpBatchDelete blind(unwired, *m_client);
        QVERIFY(!blind.batchDeleteCloudFiles(fillerIds(3)));
        QVERIFY(deleteSizes().isEmpty());
    }
};

// Written out because QTEST_GUILESS_MAIN would create a plain QCoreApplication instead of the
// KCoreApplication used here.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestBatchDelete test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batchdelete.moc"
