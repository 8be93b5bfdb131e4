/*
 * Finds one folder in user-dirs.dirs by reading its shell-style assignments line by line.
 */
#include "platform/desktop/XdgUserDirs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

QString xdgUserDir(const QString &name)
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QLatin1String("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString key = QStringLiteral("XDG_%1_DIR=").arg(name);
    QString folder;
    // The loop runs to the end of the file, so the last assignment of a key wins, as it would in a
    // shell.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        // With the home folder "/home/a", "$HOME/Pictures" loses its first five characters and
        // becomes "/home/a/Pictures".
        if (value.startsWith(QLatin1String("$HOME")))
            value = home + value.mid(5);
        folder = value.startsWith(QLatin1Char('/')) ? QDir::cleanPath(value) : QString();
    }
    // Both paths are cleaned, so "$HOME/" also counts as the home folder.
    return folder == home ? QString() : folder;
}

} // namespace platform
