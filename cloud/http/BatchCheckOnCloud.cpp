/*
 * Builds the POST that asks about a batch of files, each given by name and hash.
 */
#include "cloud/http/BatchCheckOnCloud.h"

#include "cloud/http/BatchCheckOnCloud_Result.h"
#include "cloud/http/ServiceCall.h"

QString BatchCheckOnCloud::apiPath() const
{
    return ServiceCall::url(QStringLiteral("/files/batch_check_on_cloud"));
}

QByteArray BatchCheckOnCloud::buildBody() const
{
    // Entries keep the order of files, duplicates included, so answers can be matched by position.
    // The pair ("a.jpg", "00ff") becomes an object with fname "a.jpg" and fsha "00ff".
    QJsonArray info;
    for (const QPair<QString, QString> &file : files)
        info.append(QJsonObject { { QStringLiteral("fname"), file.first },
                                  { QStringLiteral("fsha"), file.second } });
    return ServiceCall::body({ { QStringLiteral("info"), info } });
}

HttpResultIfPtr BatchCheckOnCloud::createResult(const QJsonValue &data) const
{
    return makeResult<BatchCheckOnCloud_Result>(data);
}
