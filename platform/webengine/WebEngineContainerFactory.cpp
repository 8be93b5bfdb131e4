#include "platform/webengine/WebEngineContainerFactory.h"

#include "platform/webengine/WebEngineContainer.h"

WebViewContainer *WebEngineContainerFactory::createContainer(QWidget *parent,
                                                             const WebViewOptions &options)
{
    return new WebEngineContainer(parent, options);
}
