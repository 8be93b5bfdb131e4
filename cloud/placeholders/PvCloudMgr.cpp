/*
 * Passes three requests on to the handover object: showing the transfer details, opening a cloud
 * file and opening the cloud space. The other requests do nothing and answer at once with an empty
 * text, false or -1, and no signal or slot call follows them. Creating the manager also registers
 * the types that cloud results travel in.
 */
#include "cloud/placeholders/PvCloudMgr.h"

#include "cloud/drive/PCloudFileProxy.h"
#include "cloud/ipc/PSorrelIpcClient.h"

#include <QMetaType>

PvCloudMgr::PvCloudMgr(QObject *parent)
    : QObject(parent)
    , m_handover(*PSorrelIpcClient::instance(), *PCloudFileProxy::instance())
{
    // Done in the constructor, so the types are known before anyone can connect to this manager or
    // receive from it.
    registerMetaTypes();
}

PvCloudMgr *PvCloudMgr::instance()
{
    // Created on the first call and never deleted, so it is not torn down among the other static
    // objects at exit; it belongs to the thread that makes that first call.
    static PvCloudMgr *manager = new PvCloudMgr;
    return manager;
}

void PvCloudMgr::registerMetaTypes()
{
    // Queued signals and calls by name look argument types up by these texts, so a text has to
    // match the type as written in the signature; Qt's normalized form has no space after the
    // comma in a QMap.
    qRegisterMetaType<HttpRespBaseInfo>("HttpRespBaseInfo");
    qRegisterMetaType<HttpResultIfPtr>("HttpResultIfPtr");
    qRegisterMetaType<Files_Lists_ResultPtr>("Files_Lists_ResultPtr");
    qRegisterMetaType<Album_Photos_ResultPtr>("Album_Photos_ResultPtr");
    qRegisterMetaType<Album_Lists_ResultPtr>("Album_Lists_ResultPtr");
    qRegisterMetaType<Album_Lists_Item_Result>("Album_Lists_Item_Result");
    qRegisterMetaType<QList<qint64>>("QList<qint64>");
    qRegisterMetaType<CloudFileFlagInfo>("CloudFileFlagInfo");
    qRegisterMetaType<QMap<CloudFileFlagInfo, QByteArray>>("QMap<CloudFileFlagInfo,QByteArray>");
    qRegisterMetaType<QMap<CloudFileFlagInfo, QString>>("QMap<CloudFileFlagInfo,QString>");
    qRegisterMetaType<QMap<qint64, QString>>("QMap<qint64,QString>");
    qRegisterMetaType<QMap<QString, bool>>("QMap<QString,bool>");
    // Cloud-client answers reach their receivers by slot name, which needs the name registered.
    qRegisterMetaType<QList<CloudFileCacheInfo>>("QList<CloudFileCacheInfo>");
}

void PvCloudMgr::albumLists(qint64, qint64)
{
}

void PvCloudMgr::albumCreate(const QString &)
{
}

void PvCloudMgr::albumRename(qint64, const QString &)
{
}

void PvCloudMgr::albumDelete(qint64, bool)
{
}

QString PvCloudMgr::getCloudPhotos(qint64, qint64)
{
    // An empty request id means that nothing was started, so a caller must not wait for photos
    // under it.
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
    // An empty path stands for no cached thumbnail, whichever file id is asked for.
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
    m_handover.notifyShowTransDetail();
}

void PvCloudMgr::openCloudFileBySorrel(qint64 fileId)
{
    m_handover.openCloudFileBySorrel(fileId);
}

void PvCloudMgr::openCloudSpace()
{
    m_handover.openCloudSpace();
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
    // The same -1 comes back for switching backup on and for switching it off, and
    // isAutoBackupFolder goes on answering false.
    return -1;
}

QString PvCloudMgr::albumAddLocalPhoto(qint64, const QStringList &)
{
    return {};
}

QString PvCloudMgr::makeCloudFilesOnLand(const QStringList &, QObject *, const QString &, int)
{
    // The receiver's slot is not called, not even after the time-out, so the empty id is the only
    // sign that no answer will come.
    return {};
}

void PvCloudMgr::cancelIpcCall(const QString &)
{
}
