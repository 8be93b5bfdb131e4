/*
 * Defines the backup-record call with an empty body, so calling it changes no state.
 */
#include "cloud/backup/PUploadRecordMgr.h"

void PUploadRecordMgr::addBackupRecords(const QString &, const QStringList &)
{
}
