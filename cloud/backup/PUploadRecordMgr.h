#pragma once

#include <QString>
#include <QStringList>

// Placeholder for the upload records until they are built: nothing is recorded.
class PUploadRecordMgr
{
public:
    // Records the files as already backed up for the user.
    static void addBackupRecords(const QString &userId, const QStringList &files);
};
