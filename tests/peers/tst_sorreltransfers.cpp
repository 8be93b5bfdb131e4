#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/SorrelClientProcess.h"
#include "cloud/manager/PvCloudMgr.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/settings/SettingsStore.h"
#include "platform/sorrel/SorrelCacheRoot.h"
#include "platform/sorrel/SorrelSocket.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const auto kAlbumAdded
    = qOverload<bool, const QString &, const QString &, const QString &, qlonglong,
                const QStringList &, const QList<qint64> &>(&PvCloudMgr::albumAddLocalPhoto);
constexpr int kWaitMs = ServicePeer::kWaitMs;
const QString kCorebin = QStringLiteral(PHOTO_STAGE_DIR "/corebin");

QString clientLog()
{
    QFile log(qEnvironmentVariable("XDG_STATE_HOME")
              + QStringLiteral("/photolumigrid/sorrelclient.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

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
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    std::unique_ptr<PSorrelIpcClient> m_ipc;
    std::unique_ptr<PvCloudMgr> m_manager;
    QProcess m_client;
    QTemporaryDir m_folder;

    void startClient()
    {
        const int before = clientLog().count(QStringLiteral("connected\n"));
        m_client.start(kCorebin + QStringLiteral("/sorrelclient"), { "--test-control" });
        QVERIFY(m_client.waitForStarted(5000));
        // The library finds the new client on its own and says so to the client.
        QTRY_VERIFY_WITH_TIMEOUT(clientLog().count(QStringLiteral("connected\n")) > before,
                                 kWaitMs);
    }
    void control(const QByteArray &command)
    {
        QLocalSocket socket;
        socket.connectToServer(platform::sorrelsocket::folder() + QStringLiteral("/control.sock"));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(command + '\n');
        QVERIFY(socket.waitForBytesWritten(5000));
        QVERIFY(QTest::qWaitFor(
            [&] { return socket.canReadLine() || socket.waitForReadyRead(100); }, kWaitMs));
        QCOMPARE(socket.readLine(), QByteArray("done\n"));
        socket.disconnectFromServer();
    }
    QString picture(const QString &name, QRgb colour)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }
    bool recorded(const QString &path)
    {
        const auto hits = PUploadRecordMgr::lookupUploadCache(QStringLiteral("ann"), { path });
        return !hits.isEmpty() && hits.first().found;
    }
    // The user's cloud pictures of that name.
    QList<qint64> cloudIdsNamed(const QString &name)
    {
        QSignalSpy pages(m_manager.get(), &PvCloudMgr::cloudPhotosGet);
        m_manager->getCloudPhotos(0, 500);
        QList<qint64> ids;
        if (!pages.wait(kWaitMs))
            return ids;
        const auto page = pages.first().at(3).value<Files_Lists_ResultPtr>();
        for (const Files_Lists_Item_Result &item : page ? page->items : decltype(page->items)()) {
            if (item.fname == name)
                ids << item.fileid;
        }
        return ids;
    }
    qint64 newAlbum(const QString &name)
    {
        if (!m_services.album().command(QStringLiteral("addalbum ann ") + name))
            return 0;
        const QStringList printed
            = m_services.album().lines.filter(QRegularExpression("^album \\d+$"));
        return printed.isEmpty() ? 0 : printed.last().section(' ', 1).toLongLong();
    }

private slots:
    void initTestCase()
    {
        platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                     QStringLiteral("6.0/Common/InstallRoot"),
                                                     QStringLiteral(PHOTO_STAGE_DIR));
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
        QVERIFY((QFile::permissions(m_services.peerKeyFile()) & 0x0077) == 0);
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + "/talmere";
        QVERIFY(QDir().mkpath(config));
        QFile file(config + QStringLiteral("/sorrelclient.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        file.write(QJsonDocument(QJsonObject { { "albumService", CloudServices::albumUrl() },
                                               { "caFile", CloudServices::caFile() },
                                               { "peerKeyFile", m_services.peerKeyFile() } })
                       .toJson());
        file.close();
        m_ipc
            = std::make_unique<PSorrelIpcClient>(platform::SorrelIpcFunctions::loadFrom(kCorebin));
        QVERIFY(m_ipc->ensureInit());
        startClient();
        m_manager = std::make_unique<PvCloudMgr>(*m_user, *m_ipc);
    }
    void cleanupTestCase()
    {
        m_manager.reset();
        m_client.kill();
        m_client.waitForFinished(5000);
        m_ipc->freeIpc();
    }

    // Two pictures go up once each, are recorded, and the transfer window opens once; the same
    // content again is not stored twice.
    void uploadsAreStoredOnceAndRecorded()
    {
        const QString red = picture("red.png", qRgb(255, 0, 0));
        const QString blue = picture("blue.png", qRgb(0, 0, 255));
        QSignalSpy states(m_manager.get(), &PvCloudMgr::fileUploadTaskState);
        QSignalSpy batches(m_manager.get(), &PvCloudMgr::fileBatchUploadSuccess);
        m_manager->uploadLocalFiles({ red, blue });
        QVERIFY(batches.wait(kWaitMs));
        QCOMPARE(batches.first(), QVariantList({ "ann", 2 }));
        QList<int> redStates;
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

        QFile::copy(red, m_folder.filePath("red-again.png"));
        m_manager->uploadLocalFiles({ m_folder.filePath("red-again.png") });
        QVERIFY(batches.wait(kWaitMs));
        QCOMPARE(cloudIdsNamed("red.png"), stored);
        QVERIFY(cloudIdsNamed("red-again.png").isEmpty());
    }

    // Pictures of the disk join an album through their uploads.
    void localPicturesJoinAnAlbum()
    {
        const qint64 albumId = newAlbum("Garden");
        QVERIFY(albumId > 0);
        const QStringList files { picture("green.png", qRgb(0, 255, 0)),
                                  picture("grey.png", qRgb(90, 90, 90)) };
        QSignalSpy added(m_manager.get(), kAlbumAdded);
        const QString notifyId = m_manager->albumAddLocalPhoto(albumId, files);
        QVERIFY(added.wait(kWaitMs));
        QCOMPARE(added.first().at(0).toBool(), true);
        QCOMPARE(added.first().at(1).toString(), notifyId);
        const auto ids = added.first().at(6).value<QList<qint64>>();
        QCOMPARE(ids,
                 QList<qint64>(
                     { cloudIdsNamed("green.png").value(0), cloudIdsNamed("grey.png").value(0) }));
        QVERIFY(!ids.contains(0));
        QSignalSpy photos(m_manager.get(), &PvCloudMgr::albumPhotos);
        m_manager->requestAlbumPhotos(albumId, 0, 100);
        QVERIFY(photos.wait(kWaitMs));
        QCOMPARE(photos.first().at(3).value<Album_Photos_ResultPtr>()->items.size(), 2);
    }

    // A download lands in the chosen folder under a free name with the cloud's bytes; a local
    // copy lands in the client's cache and is answered from there the next time.
    void downloadsAndLocalCopiesHaveTheBytes()
    {
        const QString red = m_folder.filePath("red.png");
        const qint64 id = cloudIdsNamed("red.png").value(0);
        QVERIFY(id > 0);
        QTemporaryDir target;
        QVERIFY(QFile::copy(red, target.filePath("red.png")));
        QSignalSpy downloads(m_manager.get(), &PvCloudMgr::fileDownloadTaskState);
        m_manager->downloadCloudFiles({ { id, "red.png" } }, target.path());
        QTRY_VERIFY_WITH_TIMEOUT(!downloads.isEmpty() && downloads.last().at(2).toInt() == 7,
                                 kWaitMs);
        QCOMPARE(contentOf(target.filePath("red(1).png")), contentOf(red));

        OnLandReceiver receiver;
        m_manager->makeCloudFilesOnLand({ QString::number(id) }, &receiver, "onCloudFileOnLand", 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.answers.size(), 1, kWaitMs);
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

    // The client dies while a picture is on its way: the add fails once and nothing is
    // recorded; after a restart the picture goes up once and is recorded.
    void killedClientLeavesNoRecord()
    {
        const qint64 albumId = newAlbum("Interrupted");
        const QString file = picture("orange.png", qRgb(255, 128, 0));
        control("delay 60000");
        QSignalSpy states(m_manager.get(), &PvCloudMgr::fileUploadTaskState);
        QSignalSpy added(m_manager.get(), kAlbumAdded);
        m_manager->albumAddLocalPhoto(albumId, { file });
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.last().at(2).toInt() == 4, kWaitMs);
        m_client.kill();
        QVERIFY(m_client.waitForFinished(5000));
        QVERIFY(added.wait(kWaitMs));
        QCOMPARE(added.first().mid(0, 3).at(2).toString(),
                 QStringLiteral("sorrelipccall upload error"));
        QTest::qWait(200);
        QCOMPARE(added.size(), 1);
        QVERIFY(!recorded(file));
        QVERIFY(cloudIdsNamed("orange.png").isEmpty());

        startClient();
        m_manager->albumAddLocalPhoto(albumId, { file });
        QVERIFY(added.wait(kWaitMs));
        QCOMPARE(added.last().at(0).toBool(), true);
        QVERIFY(recorded(file));
        QCOMPARE(cloudIdsNamed("orange.png").size(), 1);
    }
};

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    SorrelTransfersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sorreltransfers.moc"
