#pragma once

#include <QStringList>
#include <functional>

class PhotoLoginStatusMgr;
class PhotoUsageEvents;
class PLoginManager;
class PSettings;
struct PvWebUserPanelServices;

namespace Ledgergate {
class KAccountSdkProxy;
}

// What the title bar's account button is built with; its creator keeps them alive.
struct PvLoginButtonServices
{
    PLoginManager &login;
    // Where the next login was started from, read back when its result is reported.
    PhotoLoginStatusMgr &loginStatus;
    const PSettings &settings;
    // Null: no account service; the button stays logged out.
    Ledgergate::KAccountSdkProxy *sdk = nullptr;
    // Null: nothing is reported.
    PhotoUsageEvents *usage = nullptr;
    // Null: this run shows no account panel (no web views).
    const PvWebUserPanelServices *panel = nullptr;
    // Starts the suite's launcher with the arguments, verified and detached; whether it started.
    std::function<bool(const QStringList &arguments)> startLauncher;
};
