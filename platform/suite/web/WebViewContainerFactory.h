#pragma once

#include <QString>
#include <QUrl>

class QWidget;
class WebViewContainer;

// How the program's windows get their web views.
struct WebViewOptions
{
    // Names the view in the engine's logs and profile.
    QString name;
    // Whether the page gets the script bridge, and the only origin it answers.
    bool scriptBridge = false;
    QUrl trustedOrigin;
};

class WebViewContainerFactory
{
public:
    virtual ~WebViewContainerFactory() = default;
    // A new container, child of parent.
    virtual WebViewContainer *createContainer(QWidget *parent, const WebViewOptions &options) = 0;
};
