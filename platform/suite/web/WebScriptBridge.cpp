/*
 * Routes a page's call to a slot of a registered script object and returns the reply the slot
 * filled in. call() checks the origin before it looks at the method or arguments, and a failed
 * step gives no value, which differs from the empty reply of a slot that set nothing.
 */
#include "platform/suite/web/WebScriptBridge.h"

#include "platform/suite/web/KxWebViewAsynJSObject.h"
#include "platform/suite/web/KxWebViewJSContext.h"

#include <QJsonDocument>

namespace {

// Makes an https address without a port equal to one that names 443.
int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

WebScriptBridge::WebScriptBridge(const QUrl &trustedOrigin)
    : m_trustedOrigin(trustedOrigin)
{
}

void WebScriptBridge::registerObject(const QString &name, KxWebViewAsynJSObject *object)
{
    // An object deleted later leaves a null entry, which invokeScriptMethod() turns down.
    m_objects.append({ name, object });
}

bool WebScriptBridge::isTrusted(const QUrl &pageUrl) const
{
    // A local page has no origin to share: only that one file is trusted.
    if (m_trustedOrigin.isLocalFile())
        return pageUrl.isLocalFile()
            && pageUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == m_trustedOrigin;
    const QString scheme = m_trustedOrigin.scheme();
    return m_trustedOrigin.isValid() && !m_trustedOrigin.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && pageUrl.scheme() == scheme && pageUrl.host() == m_trustedOrigin.host()
        && portOf(pageUrl) == portOf(m_trustedOrigin);
}

std::optional<QJsonObject> WebScriptBridge::call(const QUrl &pageUrl, const QString &method,
                                                 const QString &argsJson) const
{
    if (!isTrusted(pageUrl))
        return std::nullopt;
    // The last dot separates, so "a.b.run" means slot "run" of object "a.b"; ".run" names no
    // object and is refused.
    const int dot = method.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return std::nullopt;
    const QJsonDocument args = argsJson.trimmed().isEmpty()
        ? QJsonDocument(QJsonObject())
        : QJsonDocument::fromJson(argsJson.toUtf8());
    if (!args.isObject())
        return std::nullopt;
    const QString objectName = method.left(dot);
    KxWebViewJSContext context { args.object().toVariantMap(), {} };
    // The search continues past an entry that is gone or lacks the slot, so a later object under
    // the same name can answer.
    for (const auto &entry : m_objects) {
        if (entry.first == objectName
            && KxWebViewAsynJSObject::invokeScriptMethod(entry.second, method.mid(dot + 1),
                                                         context))
            return context.reply;
    }
    return std::nullopt;
}
