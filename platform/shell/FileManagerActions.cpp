/*
 * Adds an "open with this program" action to two file managers: a service menu file for KDE and a
 * script link for Nautilus. Both go below the user's data folder and are replaced on each install.
 */
#include "platform/shell/FileManagerActions.h"

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
const QString kServiceMenuFile = QStringLiteral("photolumigrid-pixhook.desktop");

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Nautilus runs a script with the selected files as its arguments: a link to the program makes
// the program itself the script, with no shell in between.
bool linkNautilusScript(const QString &path, const QString &program)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too;
    // QFile::link() fails while the name is taken.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    return QFile::link(program, path);
}

QByteArray lineOf(const QByteArray &text, const char *key)
{
    // The leading newline ties the key to a line start, and the +1 steps past it. The key must be
    // present: without a match, start is 0 and the first line is returned.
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
    // Exec moves from the main section to the action's section, while Name appears in both.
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
    // A slash would add a folder level: "View/Edit" becomes "View_Edit".
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return userDataFolder() + QStringLiteral("/nautilus/scripts/") + fileName;
}

bool installFileManagerActions(const QString &name, const QString &program)
{
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const bool menu = writeUserFile(serviceMenuPath(), serviceMenuText(name, program), executable);
    // Runs even when the menu could not be written, so one file manager may have its action
    // although the result is false.
    const bool nautilus = linkNautilusScript(nautilusScriptPath(name), program);
    return menu && nautilus;
}

} // namespace platform
