// Stand-in for the host program that runs the suite's picture editor. It is started with the
// editor's line ("Run", the photo library, "/photo", "/edit", its switches, the picture last)
// and hands the picture to the desktop's default application for its type. With
// PHOTO_PEER_RECORD it only records its start.

#include "peers/support/PeerArguments.h"
#include "peers/support/PeerRecord.h"
#include "platform/shell/GioOpenWithApps.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

int main(int argc, char **argv)
{
    const QStringList arguments = peerarguments::fromArgv(argc, argv);
    if (!peerrecord::recordPath().isEmpty())
        return peerrecord::write(arguments) ? 0 : 1;

    QCoreApplication application(argc, argv);
    const QString picture = arguments.size() > 1 ? arguments.last() : QString();
    // Only an existing file is opened, never a link or an address.
    if (!QFileInfo(picture).isFile())
        return 2;
    const QString type = QMimeDatabase().mimeTypeForFile(picture).name();
    const QList<platform::OpenWithApp> apps = platform::GioOpenWithApps().appsForMimeType(type);
    if (apps.isEmpty() || apps.constFirst().executable.isEmpty())
        return 3;
    return QProcess::startDetached(apps.constFirst().executable, { picture }) ? 0 : 4;
}
