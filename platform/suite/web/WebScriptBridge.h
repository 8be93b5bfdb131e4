#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class KxWebViewAsynJSObject;

// The page's way into the program's script objects, shared by every web view: a call names
// "<object>.<method>" (the object's registered name, then its slot) and carries its arguments
// as a JSON object. Only a page on the trusted origin (scheme, host and port; for a local page,
// that one file) is answered, and the origin is checked at every call, because the page may have
// navigated since the last one.
class WebScriptBridge
{
public:
    explicit WebScriptBridge(const QUrl &trustedOrigin);

    void registerObject(const QString &name, KxWebViewAsynJSObject *object);
    // The reply of the named slot; nothing for a page off the trusted origin, an unknown object
    // or method, or arguments that are not a JSON object.
    std::optional<QJsonObject> call(const QUrl &pageUrl, const QString &method,
                                    const QString &argsJson) const;
    bool isTrusted(const QUrl &pageUrl) const;

private:
    QUrl m_trustedOrigin;
    QList<QPair<QString, QPointer<KxWebViewAsynJSObject>>> m_objects;
};
