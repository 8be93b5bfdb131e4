// Stand-in for the suite launcher. A "Run ... /run_app /app_id=<id> /app_params=<Base64>" line
// shows a small window naming the app and the parameters it was handed. With PHOTO_PEER_RECORD
// it only records its start (and the decoded parameters as "app_params").

#include "peers/support/PeerRecord.h"

#include <QApplication>
#include <QLabel>

namespace {

QString valueOf(const QStringList &arguments, const QString &prefix)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString appParams = QString::fromUtf8(
        QByteArray::fromBase64(valueOf(arguments, QStringLiteral("/app_params=")).toLatin1()));
    if (!peerrecord::recordPath().isEmpty())
        return peerrecord::write(arguments, { { QStringLiteral("app_params"), appParams } }) ? 0
                                                                                             : 1;
    if (!arguments.contains(QStringLiteral("/run_app")))
        return 0;
    QApplication application(argc, argv);
    QLabel window(
        QStringLiteral("%1\n%2").arg(valueOf(arguments, QStringLiteral("/app_id=")), appParams));
    window.setWindowTitle(QStringLiteral("Suite app"));
    window.setMargin(24);
    window.show();
    return application.exec();
}
