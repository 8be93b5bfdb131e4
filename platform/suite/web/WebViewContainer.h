#pragma once

#include "platform/suite/web/WebScriptRunner.h"

#include <QObject>
#include <QString>
#include <QUrl>

class KxWebViewAsynJSObject;
class QWidget;

// A web view that the program shows pages in, owned by its QObject parent. Its page reaches the
// registered script objects only while it is on the container's trusted origin; every other page
// gets no bridge at all. GUI thread only.
class WebViewContainer : public QObject, public WebScriptRunner
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts the browser on url; browserCreated() follows. A link that leaves the page opens
    // in the same view.
    virtual void createBrowser(const QUrl &url) = 0;
    // The view's widget, to be placed in the owner's layout.
    virtual QWidget *getWebView() = 0;
    // The address the main frame is going to; "about:blank" before the first page.
    virtual QUrl getMainFrameNavigateUrl() const = 0;
    virtual void loadURL(const QUrl &url) = 0;
    // The page calls the object's script slots under the name; the container does not own it.
    virtual void registerScriptObject(const QString &name, KxWebViewAsynJSObject *object) = 0;

signals:
    void browserCreated();
    // The main frame's page ended loading: its address and HTTP status (200 on success, 0 when
    // the engine cannot tell it).
    void loadFinishedWithDetail(bool ok, qint64 frameId, const QString &url, int httpStatus);
    void loadFinished(bool ok);
    void addressChange(const QString &url);
};
