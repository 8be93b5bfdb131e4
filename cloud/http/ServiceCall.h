#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// What the calls of the album service share in building their addresses and bodies.
namespace ServiceCall {

// The service base followed by the call's path; a relative path while the service's domain is
// not known, which fails as a network error.
QString url(const QString &path);
// A text as one query value: percent-encoded, so that it can add no key or part of its own.
QString queryValue(const QString &text);
QString queryValue(qint64 number);
// The compact JSON text of a body.
QByteArray body(const QJsonObject &object);

template<typename Ids> QJsonArray idArray(const Ids &ids)
{
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(QJsonValue(id));
    return array;
}

} // namespace ServiceCall
