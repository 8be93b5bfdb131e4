#include "cloud/backup/KPhotoBackupMgr.h"

KPhotoBackupMgr::KPhotoBackupMgr(const LoginState &, QObject *parent)
    : QObject(parent)
{
}

void KPhotoBackupMgr::init()
{
}

QMap<QString, bool> KPhotoBackupMgr::backupFolders() const
{
    return {};
}

int KPhotoBackupMgr::setFolderBackup(const QString &, bool)
{
    return -1;
}

void KPhotoBackupMgr::onCheckStartAutoBackup(const QString &)
{
}
