/*
 * Builds the panel's settings first and then the services struct that passes them on.
 */
#include "app/application/PhotoUserPanel.h"

#include "account/login/PhotoAccount.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/network/ServiceUrls.h"

// m_settings must stay declared before m_services, whose initializer uses it. The page's address
// is passed as a function, not as a fixed string.
PhotoUserPanel::PhotoUserPanel(const Sources &sources)
    : m_settings(
        sources.store, [] { return userPanelPageUrl(); }, moduleDir())
    , m_services { sources.webViews,       sources.page,  m_settings,
                   &sources.account.sdk(), sources.usage, sources.mainWindow }
{
}
