/*
 * Forwards the local-file check to the platform and tests folders with QFileInfo.
 */
#include "app/placeholders/PlaceholderLocalFiles.h"

#include "platform/files/LocalAvailability.h"

#include <QFileInfo>

bool PlaceholderLocalFiles::isFileLocallyAvailable(const QString &path) const
{
    return platform::isFileLocallyAvailable(path);
}

bool PlaceholderLocalFiles::isFolderBackupAllowed(const QString &folder) const
{
    // isDir also accepts a symbolic link that points to a folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}
