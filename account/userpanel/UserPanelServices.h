#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class LoginState;
class QObject;
class QUrl;

// What the account panel's page may reach through its script object. The paths are read once by
// whoever builds the panel; an empty one counts as missing.
struct UserPanelServices
{
    explicit UserPanelServices(LoginState &loginState)
        : login(loginState)
    {
    }

    LoginState &login;
    // Starts the program from the argument vector, detached, with no working folder; whether it
    // started.
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    // The cloud client's asynchronous call: the answer reaches the receiver's slot of that name
    // as (bool, QString, KRpcResponse). The call id; empty when nothing was sent.
    std::function<QString(const QString &method, const QStringList &arguments, QObject *receiver,
                          const QString &slot)>
        asyncCall;
    // Whether the desktop may be handed the address.
    std::function<bool(const QString &url)> checkUrl;
    // Opens the address in the desktop's browser without waiting for it.
    std::function<void(const QUrl &url)> openInBrowser;
    // The current skin's name; empty without application settings.
    std::function<QString()> skinName;
    // The hosts of the suite's domain configuration: the only ones the page may open.
    QStringList trustedHosts;
    // The folder of this program's library, the photo-tools launcher and the suite's install
    // root.
    QString moduleDir;
    QString photoLauncher;
    QString installRoot;
};
