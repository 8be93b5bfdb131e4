/*
 * Writes a fixed settings file for one engine instance, and returns without a message when the
 * path is empty, the file exists or it cannot be opened.
 */
#include "system/search/EverythingIni.h"

#include "platform/search/EverythingIniPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void writeEverythingIni(const QString &instanceName)
{
    const QString path = platform::everythingIniPath(instanceName);
    if (path.isEmpty() || QFileInfo::exists(path))
        return;
    // Opening the file does not create its folder, so missing parent folders are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // NewOnly: a file another process made meanwhile stays as it is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    file.write("[Everything]\n"
               "show_tray_icon=0\n"
               "exclude_folders=\"Ovra Cloud Files\",\"OvraDrive\",\"$Recycle.Bin\","
               "\"Windows.old\",\"360RecycleBin\"\n");
}
