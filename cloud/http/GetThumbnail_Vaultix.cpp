/*
 * Makes the thumbnail result, which is valid only if data is a JSON text.
 */
#include "cloud/http/GetThumbnail_Vaultix.h"

#include "cloud/http/GetThumbnail_Vaultix_Result.h"

HttpResultIfPtr GetThumbnail_Vaultix::createResult(const QJsonValue &data) const
{
    return makeResult<GetThumbnail_Vaultix_Result>(data);
}
