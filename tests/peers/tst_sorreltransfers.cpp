/*
 * Drives PvCloudMgr through uploads, albums, downloads and cached copies, with a real client
 * process and album service that CloudClientWorld starts once. The tests run in the order of their
 * declaration and build on each other: the first one uploads red.png, and the download and peer
 * key tests look it up by name. Results come back as signals or slot calls, so a spy is created
 * before the request it watches. The last test kills the client in the middle of an upload and
 * starts it again.
 */
#include "platform/sorrel/SorrelCacheRoot.h"
#include "tests/cloud/support/CloudClientWorld.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The name belongs both to this signal and to the method that starts the work, so the parameter
// list has to pick the signal. The tests read argument 0 as success, 1 as the notify id, 2 as the
// error text and 6 as the cloud ids.
const auto kAlbumAdded
    = qOverload<bool, const QString &, const QString &, const QString &, qlonglong,
                const QStringList &, const QList<qint64> &>(&PvCloudMgr::albumAddLocalPhoto);
constexpr int kWaitMs = CloudClientWorld::kWaitMs;

// A file that cannot be opened reads as empty, just like an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OnLandReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QList<CloudFileCacheInfo>> answers;

public slots:
    // A failed answer is kept as an empty list, so the number of answers still counts it while its
    // size shows the failure.
    void onCloudFileOnLand(const QString &, bool ok, const QString &,
                           const QList<CloudFileCacheInfo> &infos)
    {
        answers << (ok ? infos : QList<CloudFileCacheInfo>());
    }
};

} // namespace

// The cloud manager over the staged library and the staged stand-in client, which moves the
// pictures to and from the stand-in album service.
class SorrelTransfersTest : public QObject
{
    Q_OBJECT

private:
    CloudClientWorld m_world;
    // Borrowed from m_world, which owns the manager; it is null until initTestCase() has run.
    PvCloudMgr *m_manager = nullptr;
    QTemporaryDir m_folder;

    // Returns an empty path if saving fails. Each picture is one flat colour, and pictures meant
    // to be stored separately need different colours, since equal content is stored once.
    QString picture(const QString &name, QRgb colour)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }
    static bool recorded(const QString &path) { return CloudClientWorld::recorded(path); }
    QList<qint64> cloudIdsNamed(const QString &name) { return m_world.cloudIdsNamed(name); }
    static QString clientLog() { return CloudClientWorld::clientLog(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        // The mask 0x0077 covers Qt's permission bits for the group and for others. A file that
        // only its owner may read and write has 0x6600, and the two have no bit in common.
        QVERIFY((QFile::permissions(m_world.services.peerKeyFile()) & 0x0077) == 0);
        m_manager = m_world.manager.get();
    }

    // Two pictures go up once each, are recorded, and the transfer window opens once; the same
    // content again is not stored twice.
    void uploadsAreStoredOnceAndRecorded()
    {
        const QString red = picture("red.png", qRgb(255, 0, 0));
        const QString blue = picture("blue.png", qRgb(0, 0, 255));
        QSignalSpy states(m_manager, &PvCloudMgr::fileUploadTaskState);
        QSignalSpy batches(m_manager, &PvCloudMgr::fileBatchUploadSuccess);
        m_manager->uploadLocalFiles({ red, blue });
        // One batch signal covers both files; its second argument is their number.
        QVERIFY(batches.wait(kWaitMs));
        QCOMPARE(batches.first(), QVariantList({ "ann", 2 }));
        QList<int> redStates;
        // The states of both uploads arrive mixed in one spy, so those of the red picture are
        // picked out by the path in argument 1.
        for (const QVariantList &state : qAsConst(states)) {
            if (state.at(1).toString() == red)
                redStates << state.at(2).toInt();
        }
        QCOMPARE(redStates, QList<int>({ 2, 4, 7 }));
        QVERIFY(recorded(red));
        QVERIFY(recorded(blue));
        QTRY_COMPARE_WITH_TIMEOUT(clientLog().count("notifyShowTransDetail"), 1, kWaitMs);
        const QList<qint64> stored = cloudIdsNamed("red.png");
        QCOMPARE(stored.size(), 1);

        // The copy has the same bytes under another name. The batch still reports success, but
        // red.png keeps its one id and no entry appears under the new name.
        QFile::copy(red, m_folder.filePath("red-again.png"));
        m_manager->uploadLocalFiles({ m_folder.filePath("red-again.png") });
        QVERIFY(batches.wait(kWaitMs));
        QCOMPARE(cloudIdsNamed("red.png"), stored);
        QVERIFY(cloudIdsNamed("red-again.png").isEmpty());
    }

    // Pictures of the disk join an album through their uploads.
    void localPicturesJoinAnAlbum()
    {
        const qint64 albumId = m_world.newAlbum("Garden");
        QVERIFY(albumId > 0);
        const QStringList files { picture("green.png", qRgb(0, 255, 0)),
                                  picture("grey.png", qRgb(90, 90, 90)) };
        QSignalSpy added(m_manager, kAlbumAdded);
        const QString notifyId = m_manager->albumAddLocalPhoto(albumId, files);
        QVERIFY(added.wait(kWaitMs));
        QCOMPARE(added.first().at(0).toBool(), true);
        QCOMPARE(added.first().at(1).toString(), notifyId);
        const auto ids = added.first().at(6).value<QList<qint64>>();
        // The ids must come in the order in which the files were given, whichever upload ended
        // first.
        QCOMPARE(ids,
                 QList<qint64>(
                     { cloudIdsNamed("green.png").value(0), cloudIdsNamed("grey.png").value(0) }));
        // value(0) yields 0 for a name that was not found, so a 0 here would mean that a picture
        // is missing from the cloud.
        QVERIFY(!ids.contains(0));
        QCOMPARE(m_world.albumCount(albumId), 2);
    }

    // A download lands in the chosen folder under a free name with the cloud's bytes; a local
    // copy lands in the client's cache and is answered from there the next time.
    void downloadsAndLocalCopiesHaveTheBytes()
    {
        const QString red = m_folder.filePath("red.png");
        const qint64 id = cloudIdsNamed("red.png").value(0);
        QVERIFY(id > 0);
        QTemporaryDir target;
        // Takes the name red.png in the target folder beforehand, so the download has to go to
        // red(1).png.
        QVERIFY(QFile::copy(red, target.filePath("red.png")));
        QSignalSpy downloads(m_manager, &PvCloudMgr::fileDownloadTaskState);
        m_manager->downloadCloudFiles({ { id, "red.png" } }, target.path());
        // The emptiness test comes first because last() must not be called on an empty spy.
        QTRY_VERIFY_WITH_TIMEOUT(!downloads.isEmpty() && downloads.last().at(2).toInt() == 7,
                                 kWaitMs);
        QCOMPARE(contentOf(target.filePath("red(1).png")), contentOf(red));

        OnLandReceiver receiver;
        m_manager->makeCloudFilesOnLand({ QString::number(id) }, &receiver, "onCloudFileOnLand", 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.answers.size(), 1, kWaitMs);
        // The first request is answered with two entries, the last of which describes the finished
        // copy. The second request gets a single entry with the same path, since the copy is
        // already in the cache.
        QCOMPARE(receiver.answers.first().size(), 2);
        const CloudFileCacheInfo copy = receiver.answers.first().last();
        QCOMPARE(copy.state, 1);
        QVERIFY(copy.localPath.startsWith(platform::sorrelcache::root()));
        QCOMPARE(contentOf(copy.localPath), contentOf(red));
        m_manager->makeCloudFilesOnLand({ QString::number(id) }, &receiver, "onCloudFileOnLand", 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.answers.size(), 2, kWaitMs);
        QCOMPARE(receiver.answers.last().size(), 1);
        QCOMPARE(receiver.answers.last().first().localPath, copy.localPath);
    }

    // Names that would leave the chosen folder are refused by the client even when the program
    // sends them.
    void clientKeepsDownloadsInTheirFolder()
    {
        const qint64 id = cloudIdsNamed("red.png").value(0);
        QVERIFY(id > 0);
        // The target lies inside a temporary parent, so a name that climbed one level up would
        // land where the test can see it.
        QTemporaryDir parent;
        QVERIFY(QDir(parent.path()).mkdir("target"));
        QSignalSpy downloads(m_manager, &PvCloudMgr::fileDownloadTaskState);
        m_manager->downloadFilesByPackage({ QString::number(id) }, { "../escaped.png" },
                                          parent.filePath("target"), "download");
        // Here the download has to end in state 9, not in the 7 that a completed one ends in.
        QTRY_VERIFY_WITH_TIMEOUT(!downloads.isEmpty() && downloads.last().at(2).toInt() == 9,
                                 kWaitMs);
        QVERIFY(!QFile::exists(parent.filePath("escaped.png")));
        QVERIFY(QDir(parent.filePath("target")).isEmpty());
    }

    // The peer path answers only the key the service wrote; no picture is read or stored
    // without it.
    void peerPathWantsItsKey_data()
    {
        QTest::addColumn<QByteArray>("key");
        // With an empty key the header is not sent at all, which is a different case from a wrong
        // value.
        QTest::newRow("none") << QByteArray();
        QTest::newRow("wrong") << QByteArray(64, 'a');
    }
    void peerPathWantsItsKey()
    {
        QFETCH(QByteArray, key);
        const qint64 id = cloudIdsNamed("red.png").value(0);
        QNetworkAccessManager network;
        QNetworkRequest request(
            QUrl(CloudServices::albumUrl() + QStringLiteral("/_peer/files/%1?user=ann").arg(id)));
        // The service's own certificate authority is made known, so the TLS handshake succeeds and
        // the refusal comes as an HTTP status.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(QSslCertificate::fromPath(CloudServices::caFile()));
        request.setSslConfiguration(ssl);
        if (!key.isEmpty())
            request.setRawHeader("X-Peer-Key", key);
        // Declared after the network manager and so destroyed before it; the manager then no
        // longer has the reply among its children to delete.
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
        // PNG data carries these letters in its signature, so their absence shows that the picture
        // was not sent along with the refusal.
        QVERIFY(!reply->readAll().contains("PNG"));
    }

    // The client dies while a picture is on its way: the add fails once and nothing is
    // recorded; after a restart the picture goes up once and is recorded.
    void killedClientLeavesNoRecord()
    {
        const qint64 albumId = m_world.newAlbum("Interrupted");
        const QString file = picture("orange.png", qRgb(255, 128, 0));
        // The delay keeps the upload under way long enough for the client to be killed during it.
        QVERIFY(CloudClientWorld::control("delay 60000"));
        QSignalSpy states(m_manager, &PvCloudMgr::fileUploadTaskState);
        QSignalSpy added(m_manager, kAlbumAdded);
        m_manager->albumAddLocalPhoto(albumId, { file });
        // Killing the client before this state has been reported could come too early to interrupt
        // an upload.
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.last().at(2).toInt() == 4, kWaitMs);
        m_world.client.kill();
        QVERIFY(m_world.client.waitForFinished(5000));
        QVERIFY(added.wait(kWaitMs));
        // Argument 2 of the signal holds the error text.
        QCOMPARE(added.first().mid(0, 3).at(2).toString(),
                 QStringLiteral("sorrelipccall upload error"));
        // Gives a second failure signal time to arrive; there must be just the one.
        QTest::qWait(200);
        QCOMPARE(added.size(), 1);
        QVERIFY(!recorded(file));
        QVERIFY(cloudIdsNamed("orange.png").isEmpty());

        // The new process has not been sent the delay command, so the same picture now goes up
        // without being held.
        QVERIFY(m_world.startClient());
        m_manager->albumAddLocalPhoto(albumId, { file });
        QVERIFY(added.wait(kWaitMs));
        QCOMPARE(added.last().at(0).toBool(), true);
        QVERIFY(recorded(file));
        QCOMPARE(cloudIdsNamed("orange.png").size(), 1);
    }
};

int main(int argc, char **argv)
{
    // QTEST_MAIN would create a plain Qt application, and this test runs under KCoreApplication.
    // It has to exist before the test object, whose members include the whole client world.
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    SorrelTransfersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sorreltransfers.moc"
