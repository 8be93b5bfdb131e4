#pragma once

#include "platform/suite/KCoreApplication.h"
#include "platform/suite/KDomainMgr.h"
#include "tests/support/ServicePeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

// The account service and the album service on loopback, as the suite runs them: one accounts
// file, the build's TLS material, the user "ann" (password "secret") and the domain key "vaf"
// naming the album service. The program keeps the album service's address for the process once
// it has asked, so the first album service's port is kept and every later one listens there.
class CloudServices
{
public:
    static const QString &tlsFolder()
    {
        static const QString folder = QStringLiteral(PHOTO_ACCOUNT_TLS_DIR);
        return folder;
    }
    static QString caFile() { return tlsFolder() + QStringLiteral("/ca.pem"); }

    CloudServices() = default;
    ~CloudServices() { stop(); }

    // Starts both services; the album service presents certificate (a file of the TLS folder).
    bool start(const QString &certificate = QStringLiteral("server"))
    {
        m_accounts = std::make_unique<ServicePeer>(
            QStringLiteral(PHOTO_ACCOUNT_SERVICE),
            QStringList { "--db", accountsFile(), "--cert", tlsFolder() + "/server.pem", "--key",
                          tlsFolder() + "/server.key" });
        if (!m_accounts->waitUntilListening()
            || !m_accounts->command(QStringLiteral("adduser ann secret 0 Ann Example")))
            return false;
        return startAlbum(certificate);
    }
    bool restartAlbum(const QString &certificate = QStringLiteral("server"))
    {
        m_album.reset();
        return startAlbum(certificate);
    }
    void stop()
    {
        m_album.reset();
        m_accounts.reset();
    }

    ServicePeer &accounts() { return *m_accounts; }
    ServicePeer &album() { return *m_album; }
    QString accountsUrl() const { return m_accounts->baseUrl(); }
    // The key of the album service's peer path, written anew by each start (mode 0600).
    QString peerKeyFile() const { return m_folder.filePath(QStringLiteral("peer.key")); }
    // The album service's store: its database and its folder "blobs".
    QString albumDataFolder() const { return m_folder.filePath(QStringLiteral("album")); }
    static QString albumUrl() { return QStringLiteral("https://127.0.0.1:%1").arg(albumPort()); }
    static QString apiBase() { return albumUrl() + QStringLiteral("/cloud-album/api/v1"); }

    // The album service's request log, one object per request answered so far.
    static QList<QJsonObject> requestLog(const ServicePeer &service)
    {
        QList<QJsonObject> entries;
        for (const QString &line : service.lines) {
            if (line.startsWith(QLatin1String("request {")))
                entries << QJsonDocument::fromJson(line.mid(8).toUtf8()).object();
        }
        return entries;
    }

    // Starts one more album service over the same accounts on a port of its own.
    std::unique_ptr<ServicePeer> startOtherAlbum(const QString &certificate)
    {
        auto other = std::make_unique<ServicePeer>(QStringLiteral(PHOTO_ALBUM_SERVICE),
                                                   albumArguments(certificate, 0));
        return other->waitUntilListening() ? std::move(other) : nullptr;
    }

private:
    class Domains : public KDomainMgr
    {
    public:
        QString getDomainUrl(const QString &key) const override
        {
            return key == QLatin1String("vaf") && albumPort() > 0 ? albumUrl() : QString();
        }
    };

    static int &albumPortSlot()
    {
        static int port = 0;
        return port;
    }
    static int albumPort() { return albumPortSlot(); }

    QString accountsFile() const { return m_folder.filePath(QStringLiteral("accounts.db")); }
    QStringList albumArguments(const QString &certificate, int port) const
    {
        QStringList arguments { "--accounts", accountsFile(),
                                "--data",     albumDataFolder(),
                                "--cert",     tlsFolder() + "/" + certificate + ".pem",
                                "--key",      tlsFolder() + "/" + certificate + ".key" };
        if (port > 0)
            arguments << "--port" << QString::number(port);
        return arguments;
    }
    bool startAlbum(const QString &certificate)
    {
        m_album
            = std::make_unique<ServicePeer>(QStringLiteral(PHOTO_ALBUM_SERVICE),
                                            albumArguments(certificate, albumPort())
                                                << QStringLiteral("--peer-key") << peerKeyFile());
        if (!m_album->waitUntilListening())
            return false;
        if (albumPort() == 0) {
            albumPortSlot() = m_album->port().toInt();
            static Domains domains;
            qobject_cast<KCoreApplication *>(QCoreApplication::instance())->setDomainMgr(&domains);
        }
        return m_album->port().toInt() == albumPort();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ServicePeer> m_accounts;
    std::unique_ptr<ServicePeer> m_album;
};
