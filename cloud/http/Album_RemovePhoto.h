#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QList>
#include <QString>

// Takes pictures out of a cloud album; del_photo 1 also deletes them from the cloud.
class Album_RemovePhoto : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    qint64 albumId = 0;
    qint64 delPhoto = 0;
    QList<qint64> fileIds;
};
