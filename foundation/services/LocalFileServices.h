#pragma once

#include <QString>

// What the panels ask of the local services about files and folders. GUI thread, and the
// picture-size reader's thread for isFileLocallyAvailable.
class LocalFileServices
{
public:
    virtual ~LocalFileServices() = default;
    // True when the file exists and its content is on the disk.
    virtual bool isFileLocallyAvailable(const QString &path) const = 0;
    // True when the folder may be backed up automatically.
    virtual bool isFolderBackupAllowed(const QString &folder) const = 0;
};
