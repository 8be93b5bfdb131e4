#pragma once

#include <QObject>

// The suite's cloud-service proxy, which the application frame hands to the suite's libraries
// that ask for it. It carries no behaviour of its own on this system.
class KCloudSvrProxy : public QObject
{
    Q_OBJECT

public:
    explicit KCloudSvrProxy(QObject *parent = nullptr);
};
