/*
 * Passes a page's call to the bridge together with the page's address and returns the reply as
 * compact JSON.
 */
#include "platform/webengine/WebChannelEndpoint.h"

#include "platform/suite/web/WebScriptBridge.h"

#include <QJsonDocument>

WebChannelEndpoint::WebChannelEndpoint(const WebScriptBridge &bridge, std::function<QUrl()> pageUrl,
                                       QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_pageUrl(std::move(pageUrl))
{
}

QString WebChannelEndpoint::call(const QString &method, const QString &argsJson)
{
    // The address is asked for on each call, since the page may have navigated meanwhile.
    const std::optional<QJsonObject> reply = m_bridge.call(m_pageUrl(), method, argsJson);
    return reply ? QString::fromUtf8(QJsonDocument(*reply).toJson(QJsonDocument::Compact))
                 : QString();
}
