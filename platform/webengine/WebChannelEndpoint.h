#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class WebScriptBridge;

// The one object a page sees on the web channel: its calls go through the bridge, which answers
// only the trusted origin, and the program's events come back as its signal.
class WebChannelEndpoint : public QObject
{
    Q_OBJECT

public:
    WebChannelEndpoint(const WebScriptBridge &bridge, std::function<QUrl()> pageUrl,
                       QObject *parent);

    // The reply as JSON text; empty when the call got no answer.
    Q_INVOKABLE QString call(const QString &method, const QString &argsJson);

signals:
    void event(const QString &name, const QString &payloadJson);

private:
    const WebScriptBridge &m_bridge;
    std::function<QUrl()> m_pageUrl;
};
