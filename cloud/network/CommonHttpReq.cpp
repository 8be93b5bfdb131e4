/*
 * Creates the network access manager as a child, so it moves between threads and is deleted
 * together with this object.
 */
#include "cloud/network/CommonHttpReq.h"

#include <QNetworkAccessManager>

CommonHttpReq::CommonHttpReq()
    : m_network(new QNetworkAccessManager(this))
{
}
