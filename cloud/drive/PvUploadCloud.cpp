/*
 * Forwards page requests to the proxy, held by reference, which must therefore outlive this
 * object.
 */
#include "cloud/drive/PvUploadCloud.h"

#include "cloud/drive/PCloudFileProxy.h"

PvUploadCloud::PvUploadCloud(PCloudFileProxy &proxy)
    : m_proxy(proxy)
{
}

void PvUploadCloud::openCloudSpacePage(QObject *receiver, const QString &slotName)
{
    m_proxy.openCloudSpacePage(receiver, slotName);
}
