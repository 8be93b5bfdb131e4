#pragma once

#include <functional>

class PhotoUsageEvents;
class PvUserPanelSettings;
class QWidget;
class WebViewContainerFactory;
struct UserPanelServices;

namespace Ledgergate {
class KAccountSdkProxy;
}

// What an account panel is built with; its creator keeps them alive while panels exist.
struct PvWebUserPanelServices
{
    WebViewContainerFactory &webViews;
    // What the page's script object reaches.
    const UserPanelServices &page;
    PvUserPanelSettings &settings;
    // Who is signed in, as the page reads it; null: nobody (no account service).
    const Ledgergate::KAccountSdkProxy *accountSdk = nullptr;
    // Null: nothing is reported.
    PhotoUsageEvents *usage = nullptr;
    // The program's main window; null before it exists.
    std::function<QWidget *()> mainWindow;
};
