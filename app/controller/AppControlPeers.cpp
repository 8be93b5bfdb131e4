/*
 * Adapts the controller's abstract requests to the program's real subsystems. Calls pass straight
 * through to an account, usage-event, codec or cloud-drive object, or to a free function, and
 * nothing is cached between them. The one path back is a signal: the cloud-drive proxy's answer is
 * re-emitted to whoever listens to this object. The menu sync is the only optional collaborator,
 * set after construction.
 */
#include "app/controller/AppControlPeers.h"

#include "account/login/PhotoAccount.h"
#include "account/usage/PhotoUsageEvents.h"
#include "app/controller/ShellContextMenuSync.h"
#include "cloud/drive/PCloudFileProxy.h"
#include "cloud/ipc/SorrelClientProcess.h"
#include "foundation/core/LogFacade.h"
#include "image/codecs/PCodecPluginManager.h"
#include "skin/options/FormatAssociation.h"
#include "system/association/FileAssociation.h"

// The four collaborators are held as references and not owned, so they must outlive this object.
AppControlPeers::AppControlPeers(PhotoAccount &account, PhotoUsageEvents &events,
                                 PCodecPluginManager &codecs, PCloudFileProxy &cloudDrive,
                                 QObject *parent)
    : ControlPeers(parent)
    , m_account(account)
    , m_events(events)
    , m_codecs(codecs)
    , m_cloudDrive(cloudDrive)
{
    // Signal joined to signal: the proxy's answer leaves as this object's own supportFileToCloud,
    // so listeners need not know the proxy.
    connect(&m_cloudDrive, &PCloudFileProxy::sigSupportFileToCloud, this,
            &ControlPeers::supportFileToCloud);
}

bool AppControlPeers::isCloudClientRunning()
{
    return isSorrelClientRunning();
}

void AppControlPeers::startCloudClient()
{
    startSorrelZevaziApp();
}

void AppControlPeers::queryIpcMethodList()
{
    // Returns no result; a caller should be connected to supportFileToCloud beforehand so as not
    // to miss the answer.
    m_cloudDrive.queryIpcMethodList();
}

void AppControlPeers::setLoginSource(int source)
{
    m_account.loginStatus().setLoginSource(source);
}

void AppControlPeers::connectAccountSdk()
{
    m_account.loginManager().connectAccountSdk();
}

void AppControlPeers::updateShellContextMenu(const QString &action, bool sync)
{
    // Null until setShellMenuSync is called. The pointer is not owned, so it must be reset to null
    // before the sync is destroyed.
    if (m_shellMenuSync) {
        m_shellMenuSync->updateShellContextMenu(action, sync);
        return;
    }
    // Without a sync the request is only logged, not kept for a later one.
    logWriteFmt(3, "", 0, "AppControlPeers::updateShellContextMenu", "photo",
                "no file-manager extension yet[action:%s]", qUtf8Printable(action), kLogEnd);
}

bool AppControlPeers::isFormatAssociated(int formatCode)
{
    // The leading :: picks the free function; without it the call would find this method again and
    // recurse without end.
    return ::isFormatAssociated(formatCode);
}

void AppControlPeers::requestCodecPluginUpdate(int formatCode)
{
    m_codecs.requestCodecPluginUpdate(formatCode);
}

// The position the command passes is the association tool's type.
void AppControlPeers::applyFileAssociation(int, const QString &position, int)
{
    ::applyFileAssociation(position);
}

void AppControlPeers::reportAppListFunctionClick(const QStringList &fields)
{
    // QStringList::value gives an empty string past the end, so a list of three fields reports
    // five empty ones, and a ninth field is ignored.
    m_events.reportAppListFunctionClick(fields.value(0), fields.value(1), fields.value(2),
                                        fields.value(3), fields.value(4), fields.value(5),
                                        fields.value(6), fields.value(7));
}

void AppControlPeers::reportPluginFramePerf(const QString &appId, const QString &type,
                                            const QString &milliseconds, const QStringList &names)
{
    m_events.reportPluginFramePerf(appId, type, milliseconds, names);
}

void AppControlPeers::reportOvraPluginRunStart(const QString &appId, const QString &source,
                                               const QString &method)
{
    m_events.reportOvraPluginRunStart(appId, source, method);
}

void AppControlPeers::reportOvraPluginRunResult(const QString &appId, const QString &source,
                                                const QString &method, bool started,
                                                const QString &reason)
{
    // The reason goes along whatever started says; a caller reporting success chooses what to put
    // there.
    m_events.reportOvraPluginRunResult(appId, source, method, started, reason);
}

void AppControlPeers::reportSurveyProtectSwitch(const QString &position, bool on)
{
    m_events.reportSurveyProtectSwitch(position, on);
}
