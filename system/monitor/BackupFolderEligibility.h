#pragma once

#include "cloud/backup/BackupFolderCheck.h"
#include "foundation/services/LocalFileServices.h"

namespace platform {
class StorageFacts;
}

// Which local folders may be backed up automatically, with the code of the first rule that
// refuses one: 1 no path, 2 program folders, 4 system folders, 5 the templates folder, 6 a
// network file system, 7 a mount root, 8 a removable or USB medium, 9 not readable, 11 a name of
// more than 100 characters, 12 received files (chat applications, Downloads), 14 a cloud-drive
// folder. Folders are matched at path boundaries, both as written and with links resolved.
// Stateless apart from the storage facts it is built with; any thread.
class BackupFolderEligibility : public BackupFolderCheck, public LocalFileServices
{
public:
    explicit BackupFolderEligibility(const platform::StorageFacts &storage);

    bool checkFolderBackupAllowed(const QString &folder, int *reason) const override;
    bool isFolderBackupAllowed(const QString &folder) const override;
    bool isFileLocallyAvailable(const QString &path) const override;

    static bool isCloudDriveFolder(const QString &path);
    static bool isChatAppFolder(const QString &path);
    bool isUsbVolume(const QString &path) const;

private:
    int refusalOf(const QString &folder) const;

    const platform::StorageFacts &m_storage;
};
