#pragma once

#include "cloud/http/HttpReqPost.h"

#include <QList>
#include <QPair>
#include <QString>

// Asks which local files, by name and SHA-1, are in the cloud already.
class BatchCheckOnCloud : public HttpReqPost
{
public:
    QString apiPath() const override;
    QByteArray buildBody() const override;
    HttpResultIfPtr createResult(const QJsonValue &data) const override;

    // (file name, SHA-1 as hexadecimal text) in the order of the answer.
    QList<QPair<QString, QString>> files;
};
