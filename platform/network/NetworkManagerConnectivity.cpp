/*
 * Answers two connectivity questions from separate sources: the link check reads interface flags
 * through Qt, and the reach check asks NetworkManager over the system bus. They share no state and
 * keep no result, so each call looks afresh. A bus question that fails ends as an empty optional
 * and not as false, so callers can tell "no answer" from "no internet".
 */
#include "platform/network/NetworkManagerConnectivity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QNetworkInterface>

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
constexpr int kReplyTimeoutMs = 2000;
// NetworkManager's NMConnectivityState values.
constexpr uint kConnectivityUnknown = 0;
constexpr uint kConnectivityFull = 4;

} // namespace

bool NetworkManagerConnectivity::hasActiveLink()
{
    const QNetworkInterface::InterfaceFlags wanted
        = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    // Both flags must be set on the same interface, so one that is up but not running does not
    // count.
    for (const QNetworkInterface &link : QNetworkInterface::allInterfaces()) {
        if ((link.flags() & wanted) == wanted && !(link.flags() & QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

std::optional<bool> NetworkManagerConnectivity::internetReachable()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage request = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    request << kService << QStringLiteral("Connectivity");
    // Blocks the calling thread for up to two seconds; a timeout or an error comes back as a
    // message that is not a ReplyMessage.
    const QDBusMessage reply = bus.call(request, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    // Properties.Get wraps the property's value in a D-Bus variant, hence the two steps of
    // unpacking.
    const uint state = reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt(&ok);
    // A manager that has not checked yet knows no more than an absent one.
    if (!ok || state == kConnectivityUnknown)
        return std::nullopt;
    // The states between unknown and full, such as a captive portal, answer false.
    return state == kConnectivityFull;
}

} // namespace platform
