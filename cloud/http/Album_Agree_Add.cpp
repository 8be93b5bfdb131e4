/*
 * Builds the POST that records a consent from three texts set beforehand, and turns the reply's
 * data into an Album_Agree_Add_Result.
 */
#include "cloud/http/Album_Agree_Add.h"

#include "cloud/http/Album_Agree_Add_Result.h"
#include "cloud/http/ServiceCall.h"

QString Album_Agree_Add::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/agree/add"));
}

QByteArray Album_Agree_Add::buildBody() const
{
    // The keys are the service's field names; Album_Agree_Add_Result reads the same three back.
    return ServiceCall::body({ { QStringLiteral("name"), name },
                               { QStringLiteral("source"), source },
                               { QStringLiteral("version"), version } });
}

HttpResultIfPtr Album_Agree_Add::createResult(const QJsonValue &data) const
{
    return makeResult<Album_Agree_Add_Result>(data);
}
