#pragma once

#include <QString>

class QWidget;
class WebViewContainer;

// How the program's windows get their web views.
struct WebViewOptions
{
    // Names the view in the engine's logs and profile.
    QString name;
    // Whether the page gets the script bridge (only ever on the trusted origin).
    bool scriptBridge = false;
};

class WebViewContainerFactory
{
public:
    virtual ~WebViewContainerFactory() = default;
    // A new container, child of parent.
    virtual WebViewContainer *createContainer(QWidget *parent, const WebViewOptions &options) = 0;
};
