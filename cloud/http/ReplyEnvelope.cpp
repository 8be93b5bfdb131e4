/*
 * Splits a reply body into result, msg and data, leaving their meaning to the caller.
 */
#include "cloud/http/ReplyEnvelope.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

bool parseReplyEnvelope(const QString &body, ReplyEnvelope *out)
{
    if (body.isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    // An array at the top level gives an empty object here, so "[1]" returns true with out
    // unchanged.
    const QJsonObject object = document.object();
    // The contains checks keep a missing key from overwriting out; a key that is present but not a
    // text does overwrite it, with an empty text.
    if (object.contains(QLatin1String("msg")))
        out->msg = object.value(QLatin1String("msg")).toString();
    if (object.contains(QLatin1String("result")))
        out->result = object.value(QLatin1String("result")).toString();
    if (object.contains(QLatin1String("data")))
        out->data = object.value(QLatin1String("data"));
    return true;
}
