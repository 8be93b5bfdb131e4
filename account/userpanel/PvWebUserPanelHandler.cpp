/*
 * Answers the account page's script calls: it starts the album view or message centre, opens web
 * addresses, resizes the panel and reports cloud space and the skin name. Calls with an answer
 * write it into the reply, except cloud space, whose answer arrives later as an event sent through
 * sendSpaceInfo. The optional callbacks of the shared services struct are tested before use, so an
 * unset one leads to a refusal, an error event, an empty name or no action. Addresses must pass
 * isOpenableUrl, then go to the suite's launcher, with the desktop browser as the fallback.
 */
#include "account/userpanel/PvWebUserPanelHandler.h"

#include "foundation/core/LogFacade.h"
#include "foundation/services/LoginState.h"
#include "platform/suite/SuiteFileName.h"
#include "platform/suite/web/KxWebViewJSContext.h"
#include "platform/suite/web/WebViewContainer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int kMinimumPanelSide = 10;
constexpr int kMessageChannelCategory = 10;

const QString kSpaceInfoEvent = QStringLiteral("event.accountpanel.spaceinfo");
const QString kCallStatus = QStringLiteral("callstatus");
const QString kErrorMessage = QStringLiteral("errormsg");
const QString kResult = QStringLiteral("result");
const QString kResultCode = QStringLiteral("ResultCode");

QSize screenLimit()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the limit is 10 by 10, so setWindowSize then cuts every size it
    // accepts down to that minimum.
    return screen ? screen->availableSize() : QSize(kMinimumPanelSide, kMinimumPanelSide);
}

void logUrl(const char *message, const QUrl &url)
{
    // Only where it would have gone: the rest of an address may carry the user's session.
    logWriteFmt(2, "", 0, "`anonymous-namespace'::OpenUrlViaOVRA", "photo", message,
                qUtf8Printable(url.scheme()), qUtf8Printable(url.host()), kLogEnd);
}

} // namespace

// Keeps a reference to the services, not a copy: the struct must outlive the handler, and a
// callback set later is seen by the next call.
PvWebUserPanelHandler::PvWebUserPanelHandler(const UserPanelServices &services,
                                             WebViewContainer *container)
    : KxWebViewAsynJSObject(container, container)
    , m_services(services)
{
}

PvWebUserPanelHandler::~PvWebUserPanelHandler() = default;

void PvWebUserPanelHandler::openOvraPhotoAlbum(KxWebViewJSContext &ctx)
{
    ctx.reply[kResult] = launchLumigrid(QStringLiteral("photo_userpanel"), QStringLiteral("cloud"));
}

void PvWebUserPanelHandler::getCloudStorageSpaceInfo(KxWebViewJSContext &)
{
    // Stays empty without a login, a user id or an asyncCall, or when the call was not sent; all
    // these cases end in the same "not login" event. The answering slot is passed by name, so
    // renaming it means changing the string too.
    QString callId;
    if (m_services.login.isLogined() && !m_services.login.userId().isEmpty()
        && m_services.asyncCall)
        callId
            = m_services.asyncCall(QStringLiteral("getStorageInfo"), { m_services.login.userId() },
                                   this, QStringLiteral("onGetCloudStorageInfoFinished"));
    if (callId.isEmpty())
        sendSpaceInfo({ { kCallStatus, QStringLiteral("error") },
                        { kErrorMessage, QStringLiteral("not login") } });
}

void PvWebUserPanelHandler::getCurrentSkinName(KxWebViewJSContext &ctx)
{
    const QString name = m_services.skinName ? m_services.skinName() : QString();
    ctx.reply[kResult] = QJsonObject { { QStringLiteral("skinName"), name } };
}

void PvWebUserPanelHandler::openUrlViaOVRA(KxWebViewJSContext &ctx)
{
    const QString url = ctx.args.value(QStringLiteral("url")).toString();
    if (!url.isEmpty())
        openUrl(url);
}

void PvWebUserPanelHandler::openMsgCenter(KxWebViewJSContext &)
{
    // Without a login the call only starts one; this slot does not go on to open the centre, so
    // the page has to call again.
    if (!m_services.login.isLogined()) {
        m_services.login.login(0);
        return;
    }
    if (!m_services.startDetached || m_services.installRoot.isEmpty())
        return;
    const QString program = m_services.installRoot + QStringLiteral("/corebin/")
        + platform::suiteFileName(QStringLiteral("pixgate.exe"));
    m_services.startDetached(program,
                             { QStringLiteral("/sorreloffice"),
                               QStringLiteral("clouddoc://act=showbox&type=msgchannel&category=%1")
                                   .arg(kMessageChannelCategory) });
}

void PvWebUserPanelHandler::setWindowSize(KxWebViewJSContext &ctx)
{
    const int height = ctx.args.value(QStringLiteral("height")).toInt();
    const int width = ctx.args.value(QStringLiteral("width")).toInt();
    // A missing side reads as 0 and is refused here. With a screen limit of 1920 by 1040, a
    // request for 2000 by 300 is announced as 1920 by 300, while a width of 9 gives "size error".
    if (height < kMinimumPanelSide || width < kMinimumPanelSide) {
        ctx.reply[kErrorMessage] = QStringLiteral("size error");
        ctx.reply[kResult] = false;
        return;
    }
    // The page cannot make the panel larger than the screen it drops down on.
    const QSize limit = screenLimit();
    emit panelNewSize(qMin(width, limit.width()), qMin(height, limit.height()));
    ctx.reply[kResult] = true;
}

void PvWebUserPanelHandler::onGetCloudStorageInfoFinished(bool ok, const QString &,
                                                          const KRpcResponse &response)
{
    if (!ok || response.isEmpty()) {
        sendSpaceInfo({ { kCallStatus, QStringLiteral("error") },
                        { kErrorMessage, QStringLiteral("response failed") } });
        return;
    }
    const QString code = response.value(kResultCode);
    // The code is compared as text: only "0" is success. A missing field reads as an empty string
    // and ends in the error event below.
    if (code == QLatin1String("0")) {
        sendSpaceInfo(
            { { kCallStatus, QStringLiteral("ok") },
              { QStringLiteral("resultCode"), code },
              { QStringLiteral("usedSize"), response.value(QStringLiteral("usedSize")) },
              { QStringLiteral("totalSize"), response.value(QStringLiteral("totalSize")) } });
        return;
    }
    sendSpaceInfo({ { kCallStatus, QStringLiteral("error") },
                    { kErrorMessage, QStringLiteral("response failed") },
                    { QStringLiteral("resultCode"), code } });
}

bool PvWebUserPanelHandler::launchLumigrid(const QString &src, const QString &tab)
{
    const QString library = m_services.moduleDir + QLatin1Char('/')
        + platform::suiteFileName(QStringLiteral("photolumigrid.dll"));
    // With an empty module folder the path would point at the file system's root, so that case is
    // refused before the file is looked for.
    if (m_services.moduleDir.isEmpty() || !QFileInfo(library).isFile() || !m_services.startDetached)
        return false;
    return m_services.startDetached(m_services.photoLauncher,
                                    { QStringLiteral("Run"), library,
                                      QStringLiteral("-src=%1").arg(src),
                                      QStringLiteral("-tab=%1").arg(tab) });
}

bool PvWebUserPanelHandler::isOpenableUrl(const QUrl &url) const
{
    // QUrl lowers the scheme's case, so a capitalised one passes too. The host must equal a whole
    // list entry apart from case: a listed domain does not admit its subdomains.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && m_services.trustedHosts.contains(url.host(), Qt::CaseInsensitive);
}

void PvWebUserPanelHandler::openUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!isOpenableUrl(url)) {
        logUrl("refused url[scheme:%s][host:%s]", url);
        return;
    }
    QDir root(m_services.installRoot);
    // An empty QDir path stands for the current folder, so the install root is tested before cdUp.
    // The launcher is looked for in the root's parent folder.
    if (!m_services.installRoot.isEmpty() && root.cdUp() && m_services.startDetached) {
        const QString launcher
            = root.filePath(platform::suiteFileName(QStringLiteral("zoalaunch.exe")));
        const QString page = QStringLiteral("plugin://pageBrowser?")
            + QString::fromLatin1(text.toUtf8().toBase64());
        // Only a successful start ends the job here; a launcher that is absent or does not start
        // leads on to the browser.
        if (QFileInfo(launcher).isFile()
            && m_services.startDetached(launcher, { QStringLiteral("/orrery"), page }))
            return;
    }
    // An unset checkUrl counts as a refusal.
    if (!m_services.checkUrl || !m_services.checkUrl(text)) {
        logUrl("invalid url[scheme:%s][host:%s]", url);
        return;
    }
    if (m_services.openInBrowser)
        m_services.openInBrowser(QUrl(text, QUrl::TolerantMode));
}

void PvWebUserPanelHandler::sendSpaceInfo(const QJsonObject &payload)
{
    sendEvent(kSpaceInfoEvent, payload);
}
