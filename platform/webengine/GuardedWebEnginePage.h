#pragma once

#include "platform/webengine/AuthorityCheck.h"

#include <QWebEnginePage>

class WebScriptBridge;

// The page of a program's web view. A certificate the engine cannot verify is accepted only when
// its chain verifies for the host against the program's own authorities. In a view with a script
// bridge the page stays on the trusted origin: a link or redirect elsewhere opens in the desktop's
// browser when it is a web address and is dropped otherwise.
class GuardedWebEnginePage : public QWebEnginePage
{
    Q_OBJECT

public:
    // bridge is null for a view without one; it outlives the page.
    GuardedWebEnginePage(QWebEngineProfile *profile, const AuthorityCheck &authorities,
                         const WebScriptBridge *bridge, QObject *parent);

    // Whether a navigation was kept off the page since the last ask. The engine reports such a
    // navigation as a failed load, though the page shown stays as it was.
    bool takeRefusedNavigation();

protected:
    bool certificateError(const QWebEngineCertificateError &error) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    AuthorityCheck m_authorities;
    const WebScriptBridge *m_bridge;
    bool m_refusedNavigation = false;
};
