/*
 * Decides for a page which certificate errors to pass over and which navigations to let through. A
 * refused navigation sets m_refusedNavigation, which stays set until takeRefusedNavigation() reads
 * it.
 */
#include "platform/webengine/GuardedWebEnginePage.h"

#include "platform/suite/web/WebScriptBridge.h"

#include <QDesktopServices>
#include <QWebEngineCertificateError>
#include <utility>

GuardedWebEnginePage::GuardedWebEnginePage(QWebEngineProfile *profile,
                                           const AuthorityCheck &authorities,
                                           const WebScriptBridge *bridge, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_authorities(authorities)
    , m_bridge(bridge)
{
}

bool GuardedWebEnginePage::certificateError(const QWebEngineCertificateError &error)
{
    // An error the engine calls final is refused before the chain is looked at.
    return error.isOverridable()
        && m_authorities.verifies(error.certificateChain(), error.url().host());
}

bool GuardedWebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type,
                                                   bool isMainFrame)
{
    // The program's own loads and everything inside the page's frames are the page's business.
    if (!m_bridge || !isMainFrame || type == NavigationTypeTyped || m_bridge->isTrusted(url))
        return true;
    // Other schemes, such as file or mailto, are not handed to the desktop.
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        QDesktopServices::openUrl(url);
    m_refusedNavigation = true;
    return false;
}

bool GuardedWebEnginePage::takeRefusedNavigation()
{
    // Reading clears the flag, so one refusal does not excuse a later failed load.
    return std::exchange(m_refusedNavigation, false);
}
