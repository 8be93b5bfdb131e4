/*
 * Builds the proxy as a plain QObject, deleted with its parent.
 */
#include "platform/suite/KCloudSvrProxy.h"

KCloudSvrProxy::KCloudSvrProxy(QObject *parent)
    : QObject(parent)
{
}
