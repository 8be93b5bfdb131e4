#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// One freedesktop desktop entry that starts a program: the desktop's form of a shortcut.
struct DesktopEntry
{
    QString name;
    QString program; // absolute path
    QStringList arguments;
    QString workingDirectory;
    QString icon;
    QStringList mimeTypes; // only for entries that files are handed to
    bool takesFiles = false; // the selected files follow the arguments ("%F")
    bool takesUrl = false; // one URL follows the arguments ("%u")
};

// The "Exec" value: every argument quoted by the desktop entry rules, so that no field code,
// blank or quote in a path changes what is started.
QString desktopExecLine(const DesktopEntry &entry);
// The entry's text with the given type ("Application", or "Service" for a service menu).
QByteArray desktopEntryText(const DesktopEntry &entry, const QString &type);

} // namespace platform
