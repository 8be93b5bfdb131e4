// Stand-in for the suite launcher. A "Run ... /run_app /app_id=<id> /app_params=<Base64>" line
// shows a small window naming the app and the parameters it was handed. "/sorreloffice" (the
// cloud-office app, here only its cloud client) starts the cloud client of the install tree
// unless it already runs. With PHOTO_PEER_RECORD it only records its start (and the decoded
// parameters as "app_params").

#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/SafeLaunch.h"
#include "peers/support/PeerArguments.h"
#include "peers/support/PeerRecord.h"
#include "platform/instance/InstanceLock.h"

#include <QApplication>
#include <QLabel>

namespace {

bool startCloudClient()
{
    if (platform::InstanceLock::isHeldByRunningProcess(QStringLiteral("__#_SORREL_MUTEX_KEY_#__")))
        return true;
    return corvolite::safeCreateProcess(suiteProgramDir() + QStringLiteral("/sorrelclient"),
                                        QStringList(), QString());
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = peerarguments::fromArgv(argc, argv);
    const QString appParams = QString::fromUtf8(QByteArray::fromBase64(
        peerarguments::valueOf(arguments, QStringLiteral("/app_params=")).toLatin1()));
    if (!peerrecord::recordPath().isEmpty())
        return peerrecord::write(arguments, { { QStringLiteral("app_params"), appParams } }) ? 0
                                                                                             : 1;
    if (arguments.contains(QStringLiteral("/sorreloffice")))
        return startCloudClient() ? 0 : 1;
    if (!arguments.contains(QStringLiteral("/run_app")))
        return 0;
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("%1\n%2").arg(
        peerarguments::valueOf(arguments, QStringLiteral("/app_id=")), appParams));
    window.setWindowTitle(QStringLiteral("Suite app"));
    window.setMargin(24);
    window.show();
    return application.exec();
}
