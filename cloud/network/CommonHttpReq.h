#pragma once

#include <QObject>

class QNetworkAccessManager;

// The HTTP client shared by the request wrappers, which find it in SingleObjMgr under
// "CommonHttpReq". It owns the network access manager that carries their requests.
class CommonHttpReq : public QObject
{
    Q_OBJECT

public:
    CommonHttpReq();

    QNetworkAccessManager *networkAccess() const { return m_network; }

private:
    QNetworkAccessManager *m_network;
};
