/*
 * Builds an instance's settings path from the user's data folder, after checking that the name can
 * stand as a single path component.
 */
#include "platform/search/EverythingIniPath.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

bool isAcceptedInstanceName(const QString &instanceName)
{
    return !instanceName.isEmpty() && instanceName != QLatin1String(".")
        && instanceName != QLatin1String("..") && !instanceName.contains(QLatin1Char('/'))
        && !instanceName.contains(QLatin1Char('\\')) && !instanceName.contains(QChar(0));
}

QString everythingIniPath(const QString &instanceName)
{
    // The check comes before the name is put into the path, so a separator cannot lead to another
    // folder; "work" gives "Everything-work.ini".
    if (!isAcceptedInstanceName(instanceName))
        return QString();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    return QDir(data).filePath(
        QStringLiteral("talmere/addons/everythingsearch/everythingbinary/Everything-%1.ini")
            .arg(instanceName));
}

} // namespace platform
