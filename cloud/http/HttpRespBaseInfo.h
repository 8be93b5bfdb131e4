#pragma once

#include <QMetaType>
#include <QString>

// The outcome of one asynchronous call of the cloud manager, handed first with every answer.
struct HttpRespBaseInfo
{
    bool success = false;
    // The user logged in when the request was sent; answers for another user are dropped.
    QString userId;
    // The id the sender posted the request under, handed back unchanged.
    QString reqId;
    // The service's own "msg", or the client's failure text.
    QString msg;
    // The kind of request the sender named, handed back unchanged.
    QString reqName;
};

Q_DECLARE_METATYPE(HttpRespBaseInfo)
