// Stand-in for the suite's misc-tools program. When PHOTO_PEER_RECORD names a file, it writes
// there, as one JSON object, the arguments it was given ("argv", program name first), its
// working folder ("cwd") and its environment ("env"), so that tests can see exactly what a
// start handed over. Started with "-assopic -type=<type> <list>" it then makes the program the
// desktop's default for the list's picture extensions.

#include "PictureAssociation.h"
#include "platform/process/FileVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSaveFile>

PHOTO_EMBED_FILE_VERSION(PHOTO_VERSION);

namespace {

bool writeRecord(const QString &recordPath, const QStringList &arguments)
{
    QJsonObject environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        environment.insert(name, system.value(name));
    const QJsonObject record { { QStringLiteral("argv"), QJsonArray::fromStringList(arguments) },
                               { QStringLiteral("cwd"), QDir::currentPath() },
                               { QStringLiteral("env"), environment } };
    QSaveFile file(recordPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(record).toJson());
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString recordPath = qEnvironmentVariable("PHOTO_PEER_RECORD");
    if (!recordPath.isEmpty() && !writeRecord(recordPath, arguments))
        return 1;
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("-assopic")
        || !arguments.at(2).startsWith(QLatin1String("-type=")))
        return 0;
    QCoreApplication application(argc, argv);
    // The tool lies in the program folder below the install root.
    const QString installRoot = QDir(QCoreApplication::applicationDirPath()).filePath("..");
    return PictureAssociation(QDir::cleanPath(installRoot)).run(arguments.at(3));
}
