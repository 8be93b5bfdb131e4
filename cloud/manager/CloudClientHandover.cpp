/*
 * Hands the user over to the cloud client by three routes: a link opened through the desktop, an
 * IPC call that names no receiver for an answer, and a page helper that is built once and kept.
 */
#include "cloud/manager/CloudClientHandover.h"

#include "cloud/drive/PvUploadCloud.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/SorrelRecords.h"
#include "cloud/manager/OpenUrlAsync.h"
#include "foundation/core/LogFacade.h"
#include "foundation/launch/CheckUrl.h"

#include <QUrl>

CloudClientHandover::CloudClientHandover(PSorrelIpcClient &client, PCloudFileProxy &proxy)
    : m_client(client)
    , m_proxy(proxy)
{
}

void CloudClientHandover::openCloudFileBySorrel(qint64 fileId)
{
    // For fileId 42 the link ends in "fileid=42/". A link that checkUrl turns down is logged and
    // dropped, so the caller gets no sign of it.
    const QString url = QStringLiteral("zoasorrel:////type=open&fileid=%1/").arg(fileId, 0, 10);
    if (!corvolite::checkUrl(url)) {
        logWriteFmtW(2, "", 0, "PvCloudMgr::openCloudFileBySorrel", u"photo",
                     u"invalid url[url:%s]", logText(url), kLogEnd);
        return;
    }
    openUrlAsync(QUrl(url, QUrl::TolerantMode));
}

void CloudClientHandover::notifyShowTransDetail()
{
    NotifyShowtTransDeatilArg notice;
    notice.__set_callFrom("ovraphoto_ablum");
    m_client.asyncCallEx(QStringLiteral("notifyShowTransDetail"),
                         Q_ARG(NotifyShowtTransDeatilArg, notice), nullptr, QString());
}

void CloudClientHandover::openCloudSpace()
{
    if (!m_uploadCloud)
        m_uploadCloud = QSharedPointer<PvUploadCloud>::create(m_proxy);
    m_uploadCloud->openCloudSpacePage(nullptr, QString());
}
