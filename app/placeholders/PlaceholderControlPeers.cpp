/*
 * Routes the controller's requests to the services that can take them: the cloud client query to
 * its IPC client, login set-up to the account, association steps to free functions and usage
 * reports to the events object. Requests with no service behind them are logged or ignored. The
 * account and the events are held by reference and must outlive this object; the menu sync is a
 * plain pointer that is not owned, so it must stay alive for as long as it is set.
 */
#include "app/placeholders/PlaceholderControlPeers.h"

#include "account/login/PhotoAccount.h"
#include "account/usage/PhotoUsageEvents.h"
#include "app/controller/ShellContextMenuSync.h"
#include "cloud/placeholders/PSorrelIpcClient.h"
#include "foundation/core/LogFacade.h"
#include "skin/options/FormatAssociation.h"
#include "system/association/FileAssociation.h"

PlaceholderControlPeers::PlaceholderControlPeers(PhotoAccount &account, PhotoUsageEvents &events,
                                                 QObject *parent)
    : ControlPeers(parent)
    , m_account(account)
    , m_events(events)
{
}

bool PlaceholderControlPeers::isCloudClientRunning()
{
    return PSorrelIpcClient::instance()->isSorrelClientRunning();
}

void PlaceholderControlPeers::startCloudClient()
{
    // Leaves only a log line; the caller gets no result that tells it nothing was started.
    logWriteFmt(3, "", 0, "PlaceholderControlPeers::startCloudClient", "photo",
                "no cloud client to start", kLogEnd);
}

// Sends nothing, so a caller must not wait for an answer.
void PlaceholderControlPeers::queryIpcMethodList()
{
}

void PlaceholderControlPeers::setLoginSource(int source)
{
    m_account.loginStatus().setLoginSource(source);
}

void PlaceholderControlPeers::connectAccountSdk()
{
    m_account.loginManager().connectAccountSdk();
}

void PlaceholderControlPeers::updateShellContextMenu(const QString &action, bool sync)
{
    // The sync is optional and looked up on each call, so it can be set or replaced after
    // construction. Without one, the request ends as a log line.
    if (m_shellMenuSync) {
        m_shellMenuSync->updateShellContextMenu(action, sync);
        return;
    }
    logWriteFmt(3, "", 0, "PlaceholderControlPeers::updateShellContextMenu", "photo",
                "no file-manager extension yet[action:%s]", qUtf8Printable(action), kLogEnd);
}

bool PlaceholderControlPeers::isFormatAssociated(int formatCode)
{
    // The leading "::" picks the free function; without it the name would find this method, which
    // would then call itself without end. applyFileAssociation() needs it too, as its own
    // three-argument method would hide the free function.
    return ::isFormatAssociated(formatCode);
}

// The request is dropped, whatever the format code.
void PlaceholderControlPeers::requestCodecPluginUpdate(int)
{
}

// The position the command passes is the association tool's type.
void PlaceholderControlPeers::applyFileAssociation(int, const QString &position, int)
{
    ::applyFileAssociation(position);
}

void PlaceholderControlPeers::reportAppListFunctionClick(const QStringList &fields)
{
    // The fields are matched by position, so their order in the list matters. value() gives an
    // empty string past the end: a list of three fields reports five empty ones, and entries after
    // the eighth are ignored.
    m_events.reportAppListFunctionClick(fields.value(0), fields.value(1), fields.value(2),
                                        fields.value(3), fields.value(4), fields.value(5),
                                        fields.value(6), fields.value(7));
}

void PlaceholderControlPeers::reportPluginFramePerf(const QString &appId, const QString &type,
                                                    const QString &milliseconds,
                                                    const QStringList &names)
{
    m_events.reportPluginFramePerf(appId, type, milliseconds, names);
}

void PlaceholderControlPeers::reportOvraPluginRunStart(const QString &appId, const QString &source,
                                                       const QString &method)
{
    m_events.reportOvraPluginRunStart(appId, source, method);
}

// Takes the same three leading values as reportOvraPluginRunStart(), then the outcome. Nothing
// here checks that a start was reported first.
void PlaceholderControlPeers::reportOvraPluginRunResult(const QString &appId, const QString &source,
                                                        const QString &method, bool started,
                                                        const QString &reason)
{
    m_events.reportOvraPluginRunResult(appId, source, method, started, reason);
}

void PlaceholderControlPeers::reportSurveyProtectSwitch(const QString &position, bool on)
{
    m_events.reportSurveyProtectSwitch(position, on);
}
