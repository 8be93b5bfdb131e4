#pragma once

#include <QString>

// The rule of which folders may be backed up automatically, as the backup manager asks it. The
// local services implement it; the application hands it to the cloud manager. Any thread.
class BackupFolderCheck
{
public:
    virtual ~BackupFolderCheck() = default;
    // True when the folder may be backed up; otherwise *reason (when given) holds the code of the
    // first rule that refuses it, and is left as it was on success.
    virtual bool checkFolderBackupAllowed(const QString &folder, int *reason) const = 0;
};
