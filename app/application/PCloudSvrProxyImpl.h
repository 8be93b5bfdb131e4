#pragma once

#include "platform/suite/KCloudSvrProxy.h"

// The application's cloud-service proxy for the suite's libraries that ask the application
// frame for one; it adds nothing to the suite's proxy.
class PCloudSvrProxyImpl : public KCloudSvrProxy
{
    Q_OBJECT

public:
    explicit PCloudSvrProxyImpl(QObject *parent = nullptr);
};
