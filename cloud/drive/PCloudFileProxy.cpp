/*
 * Finds out through the IPC client whether the cloud-drive functions are on offer, and forwards
 * requests for the cloud-space page. Each request goes out through callClient, which names the
 * slot that takes the answer. The support query has up to two steps: the method list decides if it
 * is complete, otherwise the version does when the list offers a way to ask for it. Page requests
 * wait in m_pendingCalls under their call id until the answer names the same id.
 */
#include "cloud/drive/PCloudFileProxy.h"

#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/SorrelMethodNames.h"

#include <QSet>

namespace {
// Both levels must succeed: ok for the call itself and state 0 in the client's own answer.
bool succeeded(bool ok, const SorrelIpcResult &result)
{
    return ok && result.state == 0;
}

// Each entry is a signature: the name, then "(" and its arguments.
QSet<QByteArray> methodNames(const std::vector<std::string> &entries)
{
    QSet<QByteArray> names;
    for (const std::string &entry : entries) {
        // An entry such as "open(a,b)" gives "open"; one without a parenthesis is skipped.
        const std::size_t open = entry.find('(');
        if (open != std::string::npos)
            names.insert(QByteArray::fromStdString(entry.substr(0, open)));
    }
    return names;
}
} // namespace

PCloudFileProxy *PCloudFileProxy::instance()
{
    // Built on the first call and shared from then on.
    static PCloudFileProxy proxy(*PSorrelIpcClient::instance());
    return &proxy;
}

PCloudFileProxy::PCloudFileProxy(PSorrelIpcClient &client)
    : m_client(client)
{
}

QString PCloudFileProxy::callClient(const char *method,
                                    const std::map<std::string, std::string> &argMap,
                                    const char *answerSlot)
{
    SorrelIpcArg arg;
    arg.method = method;
    arg.argMap = argMap;
    // The answer slot is found by its name at run time, so renaming a slot means changing the text
    // passed here as well; the compiler won't notice a mismatch.
    return m_client.asyncCallEx(QStringLiteral("sorrelIpcCall"), Q_ARG(SorrelIpcArg, arg), this,
                                QString::fromLatin1(answerSlot));
}

void PCloudFileProxy::queryIpcMethodList()
{
    callClient("getMethodList", {}, "onGetAllSupportSorrelIpcMethods");
}

void PCloudFileProxy::openCloudSpacePage(QObject *receiver, const QString &slotName)
{
    const QString callId
        = callClient("openCloudSpacePage", { { "source", "photo" }, { "component", "photo" } },
                     "onOpenCloudSpacePageResult");
    // The id is known only once the call has returned, so the answer must be delivered after this
    // insert to find its entry. An empty id leaves no entry, and the receiver then hears nothing.
    if (!callId.isEmpty())
        m_pendingCalls.insert(callId, PendingCall { receiver, slotName });
}

void PCloudFileProxy::onGetAllSupportSorrelIpcMethods(bool ok, QString, SorrelIpcResult result)
{
    if (!succeeded(ok, result)) {
        emit sigSupportFileToCloud(false);
        return;
    }
    const QSet<QByteArray> names = methodNames(result.resultList);
    bool offersAll = true;
    for (const char *method : sorrelmethods::kCloudDriveMethods)
        offersAll = offersAll && names.contains(method);
    // The full list settles the question without a version query; a single missing name sends it
    // to the version check.
    if (offersAll) {
        m_supported = true;
        emit sigSupportFileToCloud(true);
    } else if (names.contains(sorrelmethods::kGetSorrelVersion)) {
        callClient(sorrelmethods::kGetSorrelVersion, {}, "onGetSorrelVersion");
    }
}

void PCloudFileProxy::onGetSorrelVersion(bool ok, QString, SorrelIpcResult result)
{
    const bool success = succeeded(ok, result);
    const auto version = result.resultMap.find("sorrelVersion");
    if (version == result.resultMap.end()) {
        m_supported = false;
        emit sigSupportFileToCloud(false);
        return;
    }
    // Byte by byte, as the client compares its own versions.
    if (!(version->second < std::string(sorrelmethods::kCloudDriveVersion)))
        m_supported = true;
    // The text comparison accepts an equal version and rejects "1.0.9" against "1.1.0" at the
    // third character. A failed call reports false whatever version it carried.
    emit sigSupportFileToCloud(m_supported && success);
}

void PCloudFileProxy::onOpenCloudSpacePageResult(bool ok, QString callId, SorrelIpcResult result)
{
    const auto pending = m_pendingCalls.constFind(callId);
    // The QPointer turns null when the receiver is destroyed, so a late answer can't reach a dead
    // object. AutoConnection calls directly on the receiver's own thread and queues otherwise.
    if (pending != m_pendingCalls.constEnd() && pending->receiver)
        QMetaObject::invokeMethod(pending->receiver, pending->slotName.toUtf8().constData(),
                                  Qt::AutoConnection, Q_ARG(bool, succeeded(ok, result)));
    // Removed even when the receiver is gone, so each answer clears its entry; an unknown id does
    // nothing.
    m_pendingCalls.remove(callId);
}
