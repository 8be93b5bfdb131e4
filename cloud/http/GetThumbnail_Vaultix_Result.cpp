#include "cloud/http/GetThumbnail_Vaultix_Result.h"

#include <QString>

QJsonValue GetThumbnail_Vaultix_Result::fromBody(const QByteArray &body)
{
    // The overload taking the array stops at the first zero byte.
    return QJsonValue(QString::fromLatin1(body.constData(), body.size()));
}

QByteArray GetThumbnail_Vaultix_Result::body() const
{
    return json.toString().toLatin1();
}
