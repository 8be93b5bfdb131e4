/*
 * Only hands the parent on to the suite's proxy.
 */
#include "app/application/PCloudSvrProxyImpl.h"

PCloudSvrProxyImpl::PCloudSvrProxyImpl(QObject *parent)
    : KCloudSvrProxy(parent)
{
}
