/*
 * Builds the POST that moves the old device backup, with a body such as {"name":"x","source":4},
 * and makes the result that reads the service's state.
 */
#include "cloud/http/DevicePhotos_BactchMove.h"

#include "cloud/http/DevicePhotos_BactchMove_Result.h"
#include "cloud/http/ServiceCall.h"

QString DevicePhotos_BactchMove::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/files/batch_move"));
}

QByteArray DevicePhotos_BactchMove::buildBody() const
{
    return ServiceCall::body(
        { { QStringLiteral("name"), name }, { QStringLiteral("source"), source } });
}

HttpResultIfPtr DevicePhotos_BactchMove::createResult(const QJsonValue &data) const
{
    return makeResult<DevicePhotos_BactchMove_Result>(data);
}
