#pragma once

#include <QSharedPointer>
#include <QtGlobal>

class PCloudFileProxy;
class PSorrelIpcClient;
class PvUploadCloud;

// Where the cloud manager hands the user over to the cloud client: a cloud picture opens in the
// client, the client shows its transfer window or its cloud-space page. Nothing waits for or
// reports an outcome.
class CloudClientHandover
{
public:
    CloudClientHandover(PSorrelIpcClient &client, PCloudFileProxy &proxy);

    // Any thread; the URL opens on a pool thread.
    void openCloudFileBySorrel(qint64 fileId);
    // Any thread.
    void notifyShowTransDetail();
    // GUI thread only: the page's helper is made on first use without a guard.
    void openCloudSpace();

private:
    PSorrelIpcClient &m_client;
    PCloudFileProxy &m_proxy;
    QSharedPointer<PvUploadCloud> m_uploadCloud;
};
