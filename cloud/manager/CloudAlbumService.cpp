/*
 * Makes the album service's argument types known to Qt as soon as a service object is constructed,
 * before it can send a signal. Signals queued between threads copy their arguments by registered
 * type, and Qt drops such a call when a type is unknown. Registering the same type and name again
 * is harmless, so several service objects may exist.
 */
#include "cloud/manager/CloudAlbumService.h"

#include "cloud/http/Album_Agree_Get_Result.h"

#include <QMetaType>
#include <vector>

CloudAlbumService::CloudAlbumService(QObject *parent)
    : QObject(parent)
{
    registerMetaTypes();
}

CloudAlbumService::~CloudAlbumService() = default;

void CloudAlbumService::registerMetaTypes()
{
    // The names are matched as text, so each is spelled as in the signatures: qint64 stays qint64
    // and is not resolved to its underlying type.
    qRegisterMetaType<std::vector<qint64>>("std::vector<qint64>");
    qRegisterMetaType<QList<qint64>>("QList<qint64>");
    qRegisterMetaType<HttpReqIfPtr>("HttpReqIfPtr");
    qRegisterMetaType<HttpResultIfPtr>("HttpResultIfPtr");
    qRegisterMetaType<Album_Agree_Get_ResultPtr>("Album_Agree_Get_ResultPtr");
    qRegisterMetaType<Album_Agree_Add_ResultPtr>("Album_Agree_Add_ResultPtr");
    qRegisterMetaType<Album_Lists_ResultPtr>("Album_Lists_ResultPtr");
    qRegisterMetaType<HttpRespBaseInfo>("HttpRespBaseInfo");
    qRegisterMetaType<Files_Lists_ResultPtr>("Files_Lists_ResultPtr");
    qRegisterMetaType<Album_Photos_ResultPtr>("Album_Photos_ResultPtr");
    // Cloud-client answers reach their receivers by slot name, which needs the name registered.
    qRegisterMetaType<QList<CloudFileCacheInfo>>("QList<CloudFileCacheInfo>");
    // Template arguments are written without a space after the comma, the form that Qt's
    // normalised signatures have.
    qRegisterMetaType<QMap<QString, bool>>("QMap<QString,bool>");
    qRegisterMetaType<QMap<CloudFileFlagInfo, QByteArray>>("QMap<CloudFileFlagInfo,QByteArray>");
    qRegisterMetaType<QMap<qint64, QString>>("QMap<qint64,QString>");
    qRegisterMetaType<CloudFileFlagInfo>("CloudFileFlagInfo");
    qRegisterMetaType<QMap<CloudFileFlagInfo, QString>>("QMap<CloudFileFlagInfo,QString>");
    qRegisterMetaType<Album_Lists_Item_Result>("Album_Lists_Item_Result");
}
