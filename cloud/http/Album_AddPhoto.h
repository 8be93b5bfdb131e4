#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QList>
#include <QString>

// Adds cloud pictures to a cloud album.
class Album_AddPhoto : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    qint64 albumId = 0;
    QList<qint64> fileIds;
};
