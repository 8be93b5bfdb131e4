/*
 * Ties a web view, its guarded page and a profile together and, when the options ask for it, puts
 * a script bridge on the page. Calls from the page travel over the web channel to the endpoint and
 * on to m_bridge. Events and scripts for the page leave through sendEvent and executeJavaScript,
 * which drop them silently unless the page is on the trusted origin. Load results come back
 * through onLoadFinished, which hides navigations the page refused.
 */
#include "platform/webengine/WebEngineContainer.h"

#include "platform/webengine/GuardedWebEnginePage.h"
#include "platform/webengine/WebChannelEndpoint.h"

#include <QFile>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

constexpr int kHttpOk = 200;
constexpr int kStatusUnknown = 0;

// Makes the channel's one object the page's "photoBridge" and tells the page it is there.
const char *const kBridgeSetup = "new QWebChannel(qt.webChannelTransport, function (channel) {"
                                 "  window.photoBridge = channel.objects.bridge;"
                                 "  document.dispatchEvent(new Event('photobridgeready'));"
                                 "});";

QString webChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

WebEngineContainer::WebEngineContainer(QWidget *parent, const WebViewOptions &options,
                                       const AuthorityCheck &authorities)
    : WebViewContainer(parent)
    , m_options(options)
    , m_bridge(options.trustedOrigin)
    , m_profile(new QWebEngineProfile(this))
    , m_page(new GuardedWebEnginePage(m_profile, authorities,
                                      options.scriptBridge ? &m_bridge : nullptr, this))
    , m_view(new QWebEngineView(parent))
{
    m_view->setPage(m_page);
    if (m_options.scriptBridge)
        installBridge();
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebEngineContainer::onLoadFinished);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // Follows links and redirects, so the address set in loadURL gives way to the one the page
        // reports.
        m_navigateUrl = url;
        emit addressChange(url.toString());
    });
}

// The page belongs to the profile's lifetime: it goes first.
WebEngineContainer::~WebEngineContainer()
{
    // The view was created under the parent widget and may already be gone with it, in which case
    // the QPointer is null.
    if (m_view)
        m_view->setPage(nullptr);
    // Deleted inside the destructor body, while m_bridge, which the page may point to, is still
    // alive; members and child objects such as the profile go afterwards.
    delete m_page;
}

void WebEngineContainer::installBridge()
{
    m_endpoint = new WebChannelEndpoint(
        m_bridge, [this] { return m_page->url(); }, this);
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("bridge"), m_endpoint);
    m_page->setWebChannel(channel, QWebEngineScript::MainWorld);
    QWebEngineScript setup;
    setup.setName(QStringLiteral("photoBridge"));
    setup.setInjectionPoint(QWebEngineScript::DocumentReady);
    // The same world as the channel, since the script needs qt.webChannelTransport and the page's
    // own code must see photoBridge.
    setup.setWorldId(QWebEngineScript::MainWorld);
    setup.setRunsOnSubFrames(false);
    // The library goes first because the setup code calls the QWebChannel it defines.
    setup.setSourceCode(webChannelLibrary() + QString::fromLatin1(kBridgeSetup));
    m_page->scripts().insert(setup);
}

void WebEngineContainer::createBrowser(const QUrl &)
{
    // The view exists from construction; the owner loads its first page on this signal.
    QTimer::singleShot(0, this, &WebEngineContainer::browserCreated);
}

QWidget *WebEngineContainer::getWebView()
{
    return m_view;
}

void WebEngineContainer::loadURL(const QUrl &url)
{
    // Set before the load starts, so getMainFrameNavigateUrl() answers with the new address at
    // once.
    m_navigateUrl = url;
    m_page->load(url);
}

void WebEngineContainer::registerScriptObject(const QString &name, KxWebViewAsynJSObject *object)
{
    m_bridge.registerObject(name, object);
}

bool WebEngineContainer::isOnTrustedPage() const
{
    // In a view without a script bridge this is false for any address, so scripts and events are
    // dropped there.
    return m_options.scriptBridge && m_bridge.isTrusted(m_page->url());
}

void WebEngineContainer::sendEvent(const QString &name, const QString &payloadJson)
{
    if (m_endpoint && isOnTrustedPage())
        emit m_endpoint->event(name, payloadJson);
}

void WebEngineContainer::executeJavaScript(const QString &script)
{
    // What the program writes into its page (the user's details) is for its own page only.
    if (isOnTrustedPage())
        m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

void WebEngineContainer::onLoadFinished(bool ok)
{
    // A refused navigation leaves the shown page in place, so neither signal is sent and the owner
    // sees no failed load.
    if (!ok && m_page->takeRefusedNavigation())
        return;
    const QString url = m_page->url().toString();
    emit loadFinishedWithDetail(ok, 0, url, ok ? kHttpOk : kStatusUnknown);
    emit loadFinished(ok);
}
