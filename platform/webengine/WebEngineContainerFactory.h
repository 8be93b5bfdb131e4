#pragma once

#include "platform/suite/web/WebViewContainerFactory.h"

// Makes QtWebEngine views. The application must have set Qt::AA_ShareOpenGLContexts before it
// made its QApplication.
class WebEngineContainerFactory : public WebViewContainerFactory
{
public:
    WebViewContainer *createContainer(QWidget *parent, const WebViewOptions &options) override;
};
