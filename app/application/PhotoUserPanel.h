#pragma once

#include "account/userpanel/PvUserPanelSettings.h"
#include "account/userpanel/PvWebUserPanelServices.h"
#include "account/userpanel/UserPanelServices.h"

#include <functional>

class KDomainMgr;
class PhotoAccount;
class PhotoUsageEvents;
class PSettings;
class QWidget;
class WebViewContainerFactory;

// The account panel's services in the program: its settings, what its page may reach (this
// program's launcher, the cloud client, the suite's own hosts) and the web views it shows the
// page in. The composition root keeps one for the run, so the panels made and destroyed by the
// title bar share its destroy delay.
class PhotoUserPanel
{
public:
    struct Sources
    {
        PhotoAccount &account;
        WebViewContainerFactory &webViews;
        PSettings &settings;
        platform::SettingsStore &store;
        const KDomainMgr &domains;
        PhotoUsageEvents *usage = nullptr;
        std::function<QWidget *()> mainWindow;
    };

    explicit PhotoUserPanel(const Sources &sources);

    const PvWebUserPanelServices &services() const { return m_services; }

private:
    PvUserPanelSettings m_settings;
    UserPanelServices m_page;
    PvWebUserPanelServices m_services;
};
