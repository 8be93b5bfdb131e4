#pragma once

#include "platform/suite/web/WebScriptBridge.h"
#include "platform/suite/web/WebViewContainer.h"
#include "platform/suite/web/WebViewContainerFactory.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

// A web view without an engine: it records what it is asked to load and run, and the test plays
// the engine by emitting its signals and calling its script objects.
class FakeWebViewContainer : public WebViewContainer
{
    Q_OBJECT

public:
    FakeWebViewContainer(QWidget *parent, const WebViewOptions &options);

    void createBrowser(const QUrl &url) override;
    QWidget *getWebView() override { return m_view; }
    QUrl getMainFrameNavigateUrl() const override { return navigateUrl; }
    void loadURL(const QUrl &url) override;
    void registerScriptObject(const QString &name, KxWebViewAsynJSObject *object) override;
    void sendEvent(const QString &name, const QString &payloadJson) override;
    void executeJavaScript(const QString &script) override { scripts << script; }

    // The page now shown calls "<object>.<method>" through the bridge; its reply, if any.
    std::optional<QJsonObject> callScript(const QString &method, const QString &argsJson);

    WebViewOptions options;
    QUrl createdWith;
    QUrl navigateUrl { QStringLiteral("about:blank") };
    QList<QUrl> loaded;
    QStringList scripts;
    QList<QPair<QString, QString>> events;

private:
    QPointer<QWidget> m_view;
    WebScriptBridge m_bridge;
};

class FakeWebViewContainerFactory : public WebViewContainerFactory
{
public:
    WebViewContainer *createContainer(QWidget *parent, const WebViewOptions &options) override;

    QList<QPointer<FakeWebViewContainer>> containers;
};
