#pragma once

#include "account/userpanel/PvUserPanelSettings.h"
#include "account/userpanel/PvWebUserPanelServices.h"

#include <functional>

class PhotoAccount;
class PhotoUsageEvents;
class QWidget;
class WebViewContainerFactory;
struct UserPanelServices;

// The account panel in the program: its settings, the web views it shows the page in and what
// the page may reach. The composition root keeps one for the run, so the panels the title bar
// makes and destroys share its destroy delay.
class PhotoUserPanel
{
public:
    struct Sources
    {
        PhotoAccount &account;
        WebViewContainerFactory &webViews;
        platform::SettingsStore &store;
        const UserPanelServices &page;
        PhotoUsageEvents *usage = nullptr;
        std::function<QWidget *()> mainWindow;
    };

    explicit PhotoUserPanel(const Sources &sources);

    const PvWebUserPanelServices &services() const { return m_services; }

private:
    PvUserPanelSettings m_settings;
    PvWebUserPanelServices m_services;
};
