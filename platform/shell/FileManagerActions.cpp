#include "platform/shell/FileManagerActions.h"

#include "platform/shell/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
const QString kServiceMenuFile = QStringLiteral("photolumigrid-pixhook.desktop");

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// One word for a POSIX shell: single quotes, a quote inside closed, escaped and reopened.
QString shellWord(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool writeFile(const QString &path, const QByteArray &contents, QFile::Permissions permissions)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit() && QFile::setPermissions(path, permissions);
}

QByteArray lineOf(const QByteArray &text, const char *key)
{
    const int start = text.indexOf(QByteArray("\n") + key) + 1;
    return text.mid(start, text.indexOf('\n', start) + 1 - start);
}

// A service menu names its action in a section of its own.
QByteArray serviceMenuText(const QString &name, const QString &program)
{
    DesktopEntry entry;
    entry.name = name;
    entry.program = program;
    entry.takesFiles = true;
    entry.mimeTypes = QStringList { QStringLiteral("image/*") };
    QByteArray text = desktopEntryText(entry, QStringLiteral("Service"));
    const QByteArray nameLine = lineOf(text, "Name=");
    const QByteArray execLine = lineOf(text, "Exec=");
    text.replace(execLine, QByteArray());
    text += "Actions=open;\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\n\n[Desktop Action open]\n";
    text += nameLine + execLine;
    return text;
}
} // namespace

QString serviceMenuPath()
{
    return userDataFolder() + QStringLiteral("/kio/servicemenus/") + kServiceMenuFile;
}

QString nautilusScriptPath(const QString &name)
{
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return userDataFolder() + QStringLiteral("/nautilus/scripts/") + fileName;
}

bool installFileManagerActions(const QString &name, const QString &program)
{
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QByteArray script = "#!/bin/sh\nexec " + shellWord(program).toUtf8() + " \"$@\"\n";
    const bool menu = writeFile(serviceMenuPath(), serviceMenuText(name, program), executable);
    const bool nautilus = writeFile(nautilusScriptPath(name), script, executable);
    return menu && nautilus;
}

} // namespace platform
