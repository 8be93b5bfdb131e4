/*
 * Stores what it is told in public fields, in call order, for the test to compare. Script calls
 * run the other way: callScript() passes them to the bridge under the address in navigateUrl, so a
 * test loads or sets a page before it calls.
 */
#include "tests/support/FakeWebViewContainer.h"

FakeWebViewContainer::FakeWebViewContainer(QWidget *parent, const WebViewOptions &options)
    : WebViewContainer(parent)
    , options(options)
    , m_view(new QWidget(parent))
    , m_bridge(options.trustedOrigin)
{
}

// navigateUrl is left alone here, so the page shown stays about:blank until loadURL() runs.
void FakeWebViewContainer::createBrowser(const QUrl &url)
{
    createdWith = url;
}

void FakeWebViewContainer::loadURL(const QUrl &url)
{
    loaded << url;
    navigateUrl = url;
}

void FakeWebViewContainer::registerScriptObject(const QString &name, KxWebViewAsynJSObject *object)
{
    m_bridge.registerObject(name, object);
}

void FakeWebViewContainer::sendEvent(const QString &name, const QString &payloadJson)
{
    events.append({ name, payloadJson });
}

std::optional<QJsonObject> FakeWebViewContainer::callScript(const QString &method,
                                                            const QString &argsJson)
{
    return m_bridge.call(navigateUrl, method, argsJson);
}

WebViewContainer *FakeWebViewContainerFactory::createContainer(QWidget *parent,
                                                               const WebViewOptions &options)
{
    auto *container = new FakeWebViewContainer(parent, options);
    containers << container;
    return container;
}
