/*
 * Finds the folder of a plug-in by scanning the addons folder once and keeping the entry with the
 * highest version.
 */
#include "platform/suite/PluginFolders.h"

#include <QDir>
#include <QVersionNumber>

namespace platform {

QString installedPluginFolder(const QString &addonsFolder, const QString &pluginName)
{
    if (addonsFolder.isEmpty() || pluginName.isEmpty())
        return QString();
    const QDir addons(addonsFolder);
    const QString versionedPrefix = pluginName + QLatin1Char('_');
    QString best;
    QVersionNumber bestVersion;
    const QStringList entries = addons.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        // Stays null for a folder named after the plug-in alone, so such a folder loses to one
        // with a version such as "_1.0".
        QVersionNumber version;
        if (entry.startsWith(versionedPrefix))
            version = QVersionNumber::fromString(entry.mid(versionedPrefix.size()));
        else if (entry != pluginName)
            continue;
        // Versions are compared by number, not as text: "x_1.10" sorts before "x_1.9" by name, yet
        // 10 beats 9 and it is kept. On a tie the entry first in name order stays.
        if (best.isEmpty() || QVersionNumber::compare(version, bestVersion) > 0) {
            best = entry;
            bestVersion = version;
        }
    }
    return best.isEmpty() ? QString() : addons.absoluteFilePath(best);
}

} // namespace platform
