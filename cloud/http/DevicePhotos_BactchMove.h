#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QString>

// Moves the pictures of this device's old backup into the cloud albums.
class DevicePhotos_BactchMove : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    QString name;
    qint64 source = 0;
};
