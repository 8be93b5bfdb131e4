#pragma once

#include <QMetaType>
#include <QString>

// The outcome of one cloud request, sent first with every reply.
struct HttpRespBaseInfo
{
    bool success = false;
    // The account the request was made for; replies for another account are dropped.
    QString userId;
    QString errorCode;
};

Q_DECLARE_METATYPE(HttpRespBaseInfo)
