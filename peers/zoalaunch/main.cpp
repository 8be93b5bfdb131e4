// Stand-in for the suite launcher. A "Run ... /run_app /app_id=<id> /app_params=<Base64>" line
// shows a small window naming the app and the parameters it was handed. With PHOTO_PEER_RECORD
// it only records its start (and the decoded parameters as "app_params").

#include "peers/support/PeerArguments.h"
#include "peers/support/PeerRecord.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    const QStringList arguments = peerarguments::fromArgv(argc, argv);
    const QString appParams = QString::fromUtf8(QByteArray::fromBase64(
        peerarguments::valueOf(arguments, QStringLiteral("/app_params=")).toLatin1()));
    if (!peerrecord::recordPath().isEmpty())
        return peerrecord::write(arguments, { { QStringLiteral("app_params"), appParams } }) ? 0
                                                                                             : 1;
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
