#pragma once

#include "platform/suite/web/WebViewContainerFactory.h"

#include <QString>
#include <functional>

// Makes QtWebEngine views. The application must have set Qt::AA_ShareOpenGLContexts before it
// made its QApplication.
class WebEngineContainerFactory : public WebViewContainerFactory
{
public:
    // authorityFile names the PEM file of the authorities, beside the engine's own, whose
    // certificates a page's server may present; asked for each new view, empty for none.
    explicit WebEngineContainerFactory(std::function<QString()> authorityFile = {});

    WebViewContainer *createContainer(QWidget *parent, const WebViewOptions &options) override;

private:
    std::function<QString()> m_authorityFile;
};
