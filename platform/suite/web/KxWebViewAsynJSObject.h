#pragma once

#include <QObject>

class QJsonObject;
struct KxWebViewJSContext;
class QString;
class WebScriptRunner;

// The base of the objects a page calls through the web view's script bridge. The bridge calls a
// public slot of the derived class by name, with a KxWebViewJSContext& argument; the object
// answers by filling the context's reply and sends events to the page through its runner.
class KxWebViewAsynJSObject : public QObject
{
    Q_OBJECT

public:
    KxWebViewAsynJSObject(QObject *parent, WebScriptRunner *runner);

    // Calls the object's public slot of that name taking a KxWebViewJSContext& and nothing
    // else; false, with nothing called, when there is none.
    static bool invokeScriptMethod(QObject *object, const QString &method,
                                   KxWebViewJSContext &context);

protected:
    void sendEvent(const QString &name, const QJsonObject &payload);

private:
    WebScriptRunner *m_runner;
};
