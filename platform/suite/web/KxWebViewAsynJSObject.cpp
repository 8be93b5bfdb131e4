#include "platform/suite/web/KxWebViewAsynJSObject.h"

#include "platform/suite/web/KxWebViewJSContext.h"
#include "platform/suite/web/WebScriptRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>

KxWebViewAsynJSObject::KxWebViewAsynJSObject(QObject *parent, WebScriptRunner *runner)
    : QObject(parent)
    , m_runner(runner)
{
}

bool KxWebViewAsynJSObject::invokeScriptMethod(QObject *object, const QString &method,
                                               KxWebViewJSContext &context)
{
    if (!object)
        return false;
    const QByteArray signature = method.toLatin1() + QByteArrayLiteral("(KxWebViewJSContext&)");
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfSlot(signature.constData());
    if (index < 0 || meta->method(index).access() != QMetaMethod::Public)
        return false;
    // Only the bridge's own signature is ever looked up, so a method name cannot reach another
    // member; the reference argument is why the call is direct.
    return meta->method(index).invoke(object, Qt::DirectConnection,
                                      QGenericArgument("KxWebViewJSContext&", &context));
}

void KxWebViewAsynJSObject::sendEvent(const QString &name, const QJsonObject &payload)
{
    if (m_runner)
        m_runner->sendEvent(
            name, QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
}
