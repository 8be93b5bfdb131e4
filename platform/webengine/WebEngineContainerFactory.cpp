/*
 * Builds each web view with its own authority check, made from a file name asked for at that
 * moment.
 */
#include "platform/webengine/WebEngineContainerFactory.h"

#include "platform/webengine/AuthorityCheck.h"
#include "platform/webengine/WebEngineContainer.h"

WebEngineContainerFactory::WebEngineContainerFactory(std::function<QString()> authorityFile)
    : m_authorityFile(std::move(authorityFile))
{
}

WebViewContainer *WebEngineContainerFactory::createContainer(QWidget *parent,
                                                             const WebViewOptions &options)
{
    // Calling an empty std::function would throw, so a missing callback is turned into an empty
    // file name.
    const QString file = m_authorityFile ? m_authorityFile() : QString();
    return new WebEngineContainer(parent, options, AuthorityCheck::fromFile(file));
}
