// Stand-in for the suite's photo-tools launcher. Started with "/photo ... -module=photo <file>"
// it hands the picture to the desktop's viewer; any other module, and a plug-in "Run" line, show
// a small window naming the tool and its files. With PHOTO_PEER_RECORD it only records its start.

#include "peers/support/PeerArguments.h"
#include "peers/support/PeerRecord.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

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
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? 0 : 3;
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
