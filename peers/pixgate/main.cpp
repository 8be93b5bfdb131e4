// Stand-in for the suite's photo-tools launcher. Started with "/photo ... -module=photo <file>"
// it opens the picture as the suite's viewer does: it hands the picture it shows back to the
// browser (a hand-over block and its token in the setting "token", the browser's recent
// pictures), then to the desktop's viewer, and stays while the block may still be read. Any other
// module, and a plug-in "Run" line, show a small window naming the tool and its files. With
// PHOTO_PEER_RECORD it only records its start.

#include "app/handover/PvIpcSExchange.h"
#include "peers/support/PeerArguments.h"
#include "peers/support/PeerRecord.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace {
// The browser reads the token within its 100 ms poll; the block is kept as long as a sender
// keeps one.
constexpr int kHandOverMs = 15000;
} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = peerarguments::fromArgv(argc, argv);
    if (!peerrecord::recordPath().isEmpty())
        return peerrecord::write(arguments) ? 0 : 1;

    QApplication application(argc, argv);
    const QString file = arguments.size() > 1 ? arguments.last() : QString();
    if (peerarguments::valueOf(arguments, QStringLiteral("-module=")) == QLatin1String("photo")) {
        // Only an existing file goes to the viewer, never a link or an address.
        if (!QFileInfo(file).isFile())
            return 2;
        PvIpcSExchange handOver;
        const QString token = handOver.createToken(QFileInfo(file).absoluteFilePath());
        if (!token.isEmpty()) {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                               QStringLiteral("talmere"), QStringLiteral("Vedevu"));
            settings.setValue(QStringLiteral("6.0/plugins/photo/lumigrid/token"), token);
            settings.sync();
        }
        const int status = QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? 0 : 3;
        if (token.isEmpty())
            return status;
        QTimer::singleShot(kHandOverMs, &application,
                           [&application, status] { application.exit(status); });
        return application.exec();
    }
    const QString tool = arguments.value(1) == QLatin1String("Run")
        ? QFileInfo(arguments.value(2)).fileName()
        : peerarguments::valueOf(arguments, QStringLiteral("-module="));
    QLabel window(QStringLiteral("%1\n%2").arg(tool, file));
    window.setWindowTitle(QStringLiteral("Photo tool"));
    window.setMargin(24);
    window.show();
    return application.exec();
}
