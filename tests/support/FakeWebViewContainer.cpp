#include "tests/support/FakeWebViewContainer.h"

#include "platform/suite/web/KxWebViewAsynJSObject.h"
#include "platform/suite/web/KxWebViewJSContext.h"

FakeWebViewContainer::FakeWebViewContainer(QWidget *parent, const WebViewOptions &options)
    : WebViewContainer(parent)
    , options(options)
    , m_view(new QWidget(parent))
{
}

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
    m_objects.append({ name, object });
}

void FakeWebViewContainer::sendEvent(const QString &name, const QString &payloadJson)
{
    events.append({ name, payloadJson });
}

QJsonObject FakeWebViewContainer::callScript(const QString &objectName, const QString &method,
                                             const QVariantMap &args, bool *answered)
{
    KxWebViewJSContext context { args, {} };
    bool called = false;
    for (const auto &entry : qAsConst(m_objects)) {
        if (entry.first == objectName)
            called = KxWebViewAsynJSObject::invokeScriptMethod(entry.second, method, context);
    }
    if (answered)
        *answered = called;
    return context.reply;
}

WebViewContainer *FakeWebViewContainerFactory::createContainer(QWidget *parent,
                                                               const WebViewOptions &options)
{
    auto *container = new FakeWebViewContainer(parent, options);
    containers << container;
    return container;
}
