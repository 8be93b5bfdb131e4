#pragma once

#include <QJsonValue>
#include <QString>

// The three parts every reply body of the album service carries.
struct ReplyEnvelope
{
    // "ok" means the call succeeded.
    QString result;
    QString msg;
    QJsonValue data;
};

// False for an empty body or one that is not JSON. A JSON document without the keys, or whose
// top level is not an object, is an envelope with an empty result; the parts the body does not
// carry keep what out held.
bool parseReplyEnvelope(const QString &body, ReplyEnvelope *out);
