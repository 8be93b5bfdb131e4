#pragma once

#include "actions/panel/LocalFileServices.h"

// Placeholder for the local services' file checks until cloud-drive placeholders and the backup
// rules are built: every existing regular file counts as on the disk, and every existing folder
// may be backed up.
class PlaceholderLocalFiles : public LocalFileServices
{
public:
    bool isFileLocallyAvailable(const QString &path) const override;
    bool isFolderBackupAllowed(const QString &folder) const override;
};
