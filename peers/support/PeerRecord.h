#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStringList>

// The stand-in peers' record for tests: when PHOTO_PEER_RECORD names a file, a peer writes there,
// as one JSON object, what it was given ("argv", program name first), its working folder
// ("cwd"), its environment ("env") and anything of its own, and does nothing else.
namespace peerrecord {

inline QString recordPath()
{
    return qEnvironmentVariable("PHOTO_PEER_RECORD");
}

inline bool write(const QStringList &arguments, QJsonObject extra = QJsonObject())
{
    QJsonObject environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        environment.insert(name, system.value(name));
    extra.insert(QStringLiteral("argv"), QJsonArray::fromStringList(arguments));
    extra.insert(QStringLiteral("cwd"), QDir::currentPath());
    extra.insert(QStringLiteral("env"), environment);
    QSaveFile file(recordPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(extra).toJson());
    return file.commit();
}

} // namespace peerrecord
