// Stands in for the program's library in the host test: it splits the command line the host
// hands over, as the library does, and writes the option table and the file list out as JSON.

#include "foundation/settings/CommandLineParsing.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" __attribute__((visibility("default"))) int EntryPoint(void *, void *,
                                                                 const wchar_t *commandLine, int)
{
    QHash<QString, QString> options;
    QStringList files;
    MultiHelper::parseCommandLine(QString::fromWCharArray(commandLine), &options, &files);
    QJsonObject optionObject;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        optionObject.insert(it.key(), it.value());
    QJsonObject result { { "options", optionObject },
                         { "files", QJsonArray::fromStringList(files) } };
    QFile out(qEnvironmentVariable("PHOTO_PROBE_OUT"));
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    out.write(QJsonDocument(result).toJson());
    return 7;
}
