#pragma once

#include <QObject>

// The cloud thumbnail fetcher. It lives on the shared network thread from construction on (it
// stays on the constructing thread when no shared thread is registered) and is released from
// SingleObjMgr under "HttpGetThumbnail".
class HttpGetThumbnail : public QObject
{
    Q_OBJECT

public:
    HttpGetThumbnail();
};
