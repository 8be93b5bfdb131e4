/*
 * Builds the POST that prepares the album space and reads the state it answers with.
 */
#include "cloud/http/Album_Init.h"

#include "cloud/http/Album_Init_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Init::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/album/init"));
}

QByteArray Album_Init::buildBody() const
{
    // The context stays local: nothing from it enters the body.
    return QByteArray();
}

HttpResultIfPtr Album_Init::createResult(const QJsonValue &data) const
{
    return makeResult<Album_Init_Result>(data);
}
