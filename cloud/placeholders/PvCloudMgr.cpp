#include "cloud/placeholders/PvCloudMgr.h"

PvCloudMgr::PvCloudMgr(QObject *parent)
    : CloudAlbumService(parent)
{
}

PvCloudMgr *PvCloudMgr::instance()
{
    static PvCloudMgr *manager = new PvCloudMgr;
    return manager;
}

QString PvCloudMgr::albumLists(qint64, qint64)
{
    return {};
}

QString PvCloudMgr::albumCreate(const QString &)
{
    return {};
}

QString PvCloudMgr::albumRename(qint64, const QString &)
{
    return {};
}

QString PvCloudMgr::albumDelete(qint64, bool)
{
    return {};
}

QString PvCloudMgr::getCloudPhotos(qint64, qint64)
{
    return {};
}

QString PvCloudMgr::requestAlbumPhotos(qint64, qint64, qint64)
{
    return {};
}

void PvCloudMgr::requestCloudThumbnails(const QList<CloudFileFlagInfo> &, bool)
{
}

void PvCloudMgr::cancelCloudThumbnailRequests(const QList<qint64> &)
{
}

void PvCloudMgr::clearCloudThumbnailQueue()
{
}

QString PvCloudMgr::thumbnailCachePath(qint64) const
{
    return {};
}

void PvCloudMgr::queueCheckFileUploaded(const QString &, const QStringList &)
{
}

void PvCloudMgr::cancelCheckFileUploaded(const QStringList &)
{
}

void PvCloudMgr::clearCheckFileUploadedQueue()
{
}

void PvCloudMgr::uploadLocalFiles(const QStringList &)
{
}

void PvCloudMgr::notifyShowTransDetail()
{
}

void PvCloudMgr::openCloudFileBySorrel(qint64)
{
}

void PvCloudMgr::remove(const QList<qint64> &, bool)
{
}

QString PvCloudMgr::albumRemovePhoto(qint64, const QList<qint64> &, bool)
{
    return QString();
}

void PvCloudMgr::downloadCloudFiles(const QList<qint64> &, const QString &)
{
}

QString PvCloudMgr::albumAddPhoto(qint64, const QList<qint64> &)
{
    return QString();
}

bool PvCloudMgr::isAutoBackupFolder(const QString &)
{
    return false;
}

int PvCloudMgr::setAutoBackupFolder(const QString &, bool)
{
    return -1;
}

QString PvCloudMgr::albumAddLocalPhoto(qint64, const QStringList &)
{
    return {};
}

QString PvCloudMgr::makeCloudFilesOnLand(const QStringList &, QObject *, const QString &, int)
{
    return {};
}

void PvCloudMgr::cancelIpcCall(const QString &)
{
}
