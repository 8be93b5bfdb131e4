// Stand-in for the suite's misc-tools program. It does no work of its own: when
// PHOTO_PEER_RECORD names a file, it writes there, as one JSON object, the arguments it was
// given ("argv", program name first), its working folder ("cwd") and its environment ("env"),
// so that tests can see exactly what a start handed over.

#include "platform/process/FileVersion.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSaveFile>

PHOTO_EMBED_FILE_VERSION(PHOTO_VERSION);

int main(int argc, char **argv)
{
    const QString recordPath = qEnvironmentVariable("PHOTO_PEER_RECORD");
    if (recordPath.isEmpty())
        return 0;
    QJsonArray arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QJsonObject environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        environment.insert(name, system.value(name));
    const QJsonObject record { { QStringLiteral("argv"), arguments },
                               { QStringLiteral("cwd"), QDir::currentPath() },
                               { QStringLiteral("env"), environment } };
    QSaveFile file(recordPath);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(record).toJson());
    return file.commit() ? 0 : 1;
}
