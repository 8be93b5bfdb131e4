#pragma once

#include "cloud/http/HttpReqGet.h"

#include <QString>

// Downloads one cloud file's thumbnail from the address the service handed out for it; the
// address is used whole, as given.
class GetThumbnail_Vaultix : public HttpReqGet
{
public:
    GetThumbnail_Vaultix(qint64 fileId, const QString &url)
        : fileId(fileId)
        , url(url)
    {
    }

    QString apiPath() const override { return url; }
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    const qint64 fileId;
    const QString url;
};
