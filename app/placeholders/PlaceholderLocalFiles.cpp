#include "app/placeholders/PlaceholderLocalFiles.h"

#include <QFileInfo>

bool PlaceholderLocalFiles::isFileLocallyAvailable(const QString &path) const
{
    const QFileInfo file(path);
    return file.exists() && file.isFile();
}

bool PlaceholderLocalFiles::isFolderBackupAllowed(const QString &folder) const
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}
