/*
 * Gives the request classes their shared building blocks: the service URL, encoded query values
 * and the JSON body.
 */
#include "cloud/http/ServiceCall.h"

#include "foundation/network/ServiceUrls.h"

#include <QJsonDocument>
#include <QUrl>

namespace ServiceCall {

QString url(const QString &path)
{
    // Plain joining adds no slash, so the paths passed in start with one.
    return cloudAlbumApiBase() + path;
}

QString queryValue(const QString &text)
{
    // Encodes separators too, so "a&b" becomes "a%26b" and stays one value; the output is ASCII,
    // which Latin-1 carries unchanged.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString queryValue(qint64 number)
{
    return QString::number(number);
}

QByteArray body(const QJsonObject &object)
{
    // An empty object still gives the body "{}", not an empty one.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace ServiceCall
