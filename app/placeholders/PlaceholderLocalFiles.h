#pragma once

#include "actions/panel/LocalFileServices.h"

// Placeholder for the local services' file checks until their backup rules are built: every
// existing folder may be backed up. Whether a file's content is on the disk is the platform's
// own check.
class PlaceholderLocalFiles : public LocalFileServices
{
public:
    bool isFileLocallyAvailable(const QString &path) const override;
    bool isFolderBackupAllowed(const QString &folder) const override;
};
