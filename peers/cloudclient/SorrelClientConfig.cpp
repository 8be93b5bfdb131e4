#include "peers/cloudclient/SorrelClientConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

QString SorrelClientConfig::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/talmere/sorrelclient.json");
}

namespace {

bool isPrivate(const QFile &file)
{
    struct stat status
    {
    };
    return fstat(file.handle(), &status) == 0 && status.st_uid == geteuid()
        && (status.st_mode & 077) == 0;
}

QByteArray readPeerKey(const QString &path, QString *problem)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("no peer key");
        return {};
    }
    if (!isPrivate(file)) {
        *problem = QStringLiteral("peer key open to other users");
        return {};
    }
    return file.read(256).trimmed();
}

} // namespace

SorrelClientConfig SorrelClientConfig::read(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("no configuration");
        return {};
    }
    if (!isPrivate(file)) {
        *problem = QStringLiteral("configuration open to other users");
        return {};
    }
    const QJsonObject values = QJsonDocument::fromJson(file.readAll()).object();
    SorrelClientConfig config;
    config.albumService = values.value(QStringLiteral("albumService")).toString();
    config.caFile = values.value(QStringLiteral("caFile")).toString();
    if (!config.albumService.startsWith(QLatin1String("https://"))) {
        *problem = QStringLiteral("configuration without an album service");
        return {};
    }
    config.peerKey = readPeerKey(values.value(QStringLiteral("peerKeyFile")).toString(), problem);
    return config;
}
