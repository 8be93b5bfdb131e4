#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>
#include <QVariantMap>

// Prepares the user's cloud album space; sent with an empty body.
class Album_Init : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    // The page the sender asks for once the space is ready; never sent.
    QVariantMap context;
};
