#pragma once

#include "platform/suite/web/WebScriptBridge.h"
#include "platform/suite/web/WebViewContainer.h"
#include "platform/suite/web/WebViewContainerFactory.h"
#include "platform/webengine/AuthorityCheck.h"

#include <QPointer>

class GuardedWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class WebChannelEndpoint;

// A web view over QtWebEngine. Each container has an off-the-record profile of its own, so no
// page leaves cookies or storage behind. The page's script bridge is a web channel object in
// the main world. A certificate the engine cannot verify is refused unless it verifies against
// the authorities given; a view with a bridge keeps its page on the trusted origin
// (GuardedWebEnginePage). QtWebEngine reports no HTTP status: a page that loaded counts as 200,
// any other as 0.
class WebEngineContainer : public WebViewContainer
{
    Q_OBJECT

public:
    WebEngineContainer(QWidget *parent, const WebViewOptions &options,
                       const AuthorityCheck &authorities);
    ~WebEngineContainer() override;

    void createBrowser(const QUrl &url) override;
    QWidget *getWebView() override;
    QUrl getMainFrameNavigateUrl() const override { return m_navigateUrl; }
    void loadURL(const QUrl &url) override;
    void registerScriptObject(const QString &name, KxWebViewAsynJSObject *object) override;
    void sendEvent(const QString &name, const QString &payloadJson) override;
    void executeJavaScript(const QString &script) override;

private:
    void installBridge();
    void onLoadFinished(bool ok);
    bool isOnTrustedPage() const;

    WebViewOptions m_options;
    WebScriptBridge m_bridge;
    QWebEngineProfile *m_profile = nullptr;
    GuardedWebEnginePage *m_page = nullptr;
    QPointer<QWebEngineView> m_view;
    WebChannelEndpoint *m_endpoint = nullptr;
    QUrl m_navigateUrl { QStringLiteral("about:blank") };
};
