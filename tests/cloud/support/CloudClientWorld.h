/*
 * Builds the cloud side of the program step by step: the services, a signed-in user, the client's
 * configuration, the IPC library, the client process and at last the manager, each resting on
 * those before it. start() runs these steps in order and must have returned true before the
 * helpers that use the manager or the services are called. The helpers then look at the outcome
 * from outside, through the client's log, the upload records, the control socket and the manager's
 * signals. The waits are bounded, so a missing answer ends in a failure value, not in a hang.
 */
#pragma once

#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/PvCloudMgr.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/settings/SettingsStore.h"
#include "platform/sorrel/SorrelSocket.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The cloud manager as the program runs it, over the staged IPC library and the staged stand-in
// cloud client, which moves pictures to and from the stand-in album service; "ann" is signed in.
// Needs PHOTO_STAGE_DIR and what CloudServices needs.
class CloudClientWorld
{
public:
    static constexpr int kWaitMs = ServicePeer::kWaitMs;

    static QString corebin() { return QStringLiteral(PHOTO_STAGE_DIR "/corebin"); }
    // Reads the log anew at each call. A log that can't be opened, as before the client's first
    // run, reads as empty and so counts zero "connected" lines.
    static QString clientLog()
    {
        QFile log(qEnvironmentVariable("XDG_STATE_HOME")
                  + QStringLiteral("/photolumigrid/sorrelclient.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The manager was built over the user and the IPC client, so it goes first. The client process
    // is then killed and reaped before the library is freed. ipc is null when start() failed
    // early.
    ~CloudClientWorld()
    {
        manager.reset();
        client.kill();
        client.waitForFinished(5000);
        if (ipc)
            ipc->freeIpc();
    }

    // Everything up and linked; false when a step failed.
    bool start()
    {
        // Set before the IPC library is loaded and the manager is made, so that a reader of the
        // install root finds the stage.
        platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                     QStringLiteral("6.0/Common/InstallRoot"),
                                                     QStringLiteral(PHOTO_STAGE_DIR));
        if (!services.start() || !platform::addDefaultCaCertificates(CloudServices::caFile()))
            return false;
        // Needs the running services: the account configuration takes their addresses, and the
        // ports are known only after start.
        user = std::make_unique<SignedInUser>(services);
        if (!user->signIn() || !writeClientConfig())
            return false;
        ipc = std::make_unique<PSorrelIpcClient>(platform::SorrelIpcFunctions::loadFrom(corebin()));
        if (!ipc->ensureInit() || !startClient())
            return false;
        manager = std::make_unique<PvCloudMgr>(*user, *ipc);
        return true;
    }
    // Starts the client; true once the library has linked to it.
    bool startClient()
    {
        // Counted before the start, so that a line left by an earlier client doesn't pass for the
        // new one: with one such line in the log, the wait ends at the second.
        const int before = clientLog().count(QStringLiteral("connected\n"));
        client.start(corebin() + QStringLiteral("/sorrelclient"), { "--test-control" });
        return client.waitForStarted(5000)
            && QTest::qWaitFor(
                   [&] { return clientLog().count(QStringLiteral("connected\n")) > before; },
                   kWaitMs);
    }
    // A test command to the client, true once it took effect.
    static bool control(const QByteArray &command)
    {
        QLocalSocket socket;
        socket.connectToServer(platform::sorrelsocket::folder() + QStringLiteral("/control.sock"));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(command + '\n');
        // Waits in slices of 100 ms until a whole line has arrived. An answer other than "done"
        // counts as failure.
        return socket.waitForBytesWritten(5000)
            && QTest::qWaitFor([&] { return socket.canReadLine() || socket.waitForReadyRead(100); },
                               kWaitMs)
            && socket.readLine() == "done\n";
    }

    static bool recorded(const QString &path)
    {
        const auto hits = PUploadRecordMgr::lookupUploadCache(QStringLiteral("ann"), { path });
        return !hits.isEmpty() && hits.first().found;
    }
    // The ids of the user's cloud pictures of that name.
    QList<qint64> cloudIdsNamed(const QString &name)
    {
        // The spy is attached before the request, so the signal can't be missed. An empty list
        // means no picture of that name among the first 500, or no usable answer.
        QSignalSpy pages(manager.get(), &PvCloudMgr::cloudPhotosGet);
        manager->getCloudPhotos(0, 500);
        QList<qint64> ids;
        if (!pages.wait(kWaitMs))
            return ids;
        const auto page = pages.first().at(3).value<Files_Lists_ResultPtr>();
        if (!page)
            return ids;
        for (const Files_Lists_Item_Result &item : page->items) {
            if (item.fname == name)
                ids << item.fileid;
        }
        return ids;
    }
    qint64 newAlbum(const QString &name)
    {
        if (!services.album().command(QStringLiteral("addalbum ann ") + name))
            return 0;
        // The peer's lines pile up, so the last match is the newest album: "album 12" gives 12.
        // Zero stands for failure.
        const QStringList printed
            = services.album().lines.filter(QRegularExpression("^album \\d+$"));
        return printed.isEmpty() ? 0 : printed.last().section(' ', 1).toLongLong();
    }
    // Counts the items of one page asked for with a limit of 100. -1 marks a missing answer, so
    // that 0 can only mean an empty album.
    int albumCount(qint64 albumId)
    {
        QSignalSpy photos(manager.get(), &PvCloudMgr::albumPhotos);
        manager->requestAlbumPhotos(albumId, 0, 100);
        if (!photos.wait(kWaitMs))
            return -1;
        const auto result = photos.first().at(3).value<Album_Photos_ResultPtr>();
        return result ? int(result->items.size()) : -1;
    }

    // Members are destroyed from the last to the first, so the user goes before the services it
    // refers to.
    CloudServices services;
    std::unique_ptr<SignedInUser> user;
    std::unique_ptr<PSorrelIpcClient> ipc;
    std::unique_ptr<PvCloudMgr> manager;
    QProcess client;

private:
    bool writeClientConfig() const
    {
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/talmere";
        QFile file(folder + QStringLiteral("/sorrelclient.json"));
        // Access is narrowed to the owner while the file is still empty, before the content is
        // written.
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return false;
        const QJsonObject config { { "albumService", CloudServices::albumUrl() },
                                   { "caFile", CloudServices::caFile() },
                                   { "peerKeyFile", services.peerKeyFile() } };
        return file.write(QJsonDocument(config).toJson()) > 0;
    }
};
