#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QByteArray>

// A downloaded thumbnail: the body travels as a JSON text whose characters are its bytes one to
// one, so nothing in it can fail to parse.
class GetThumbnail_Vaultix_Result : public HttpResultIf
{
public:
    void parseJson() override { valid = json.isString(); }

    static QJsonValue fromBody(const QByteArray &body);
    QByteArray body() const;
};
