// The stand-in cloud client. It runs once per user, marked by its lock, serves the program's
// calls on the user's cloud-client socket and handles the cloud client's URL scheme. Started
// with a "zoasorrel:" URL it only notes the open request in its log. Each line of its log
// ($XDG_STATE_HOME/photolumigrid/sorrelclient.log) names a call it served.

#include "peers/cloudclient/SorrelClientConfig.h"
#include "peers/cloudclient/SorrelClientServer.h"
#include "peers/cloudclient/SorrelSchemeHandler.h"
#include "peers/cloudclient/SorrelTestControl.h"
#include "peers/cloudclient/SorrelTransferEngine.h"
#include "peers/support/PeerArguments.h"
#include "platform/instance/InstanceLock.h"
#include "platform/sorrel/SorrelSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString logPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    QDir().mkpath(state + QStringLiteral("/photolumigrid"));
    return state + QStringLiteral("/photolumigrid/sorrelclient.log");
}

// The client runs on in the background after whoever started it has ended; it keeps none of
// its starter's terminal or pipes open.
void detachStandardStreams()
{
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0)
        return;
    for (int stream : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
        dup2(null, stream);
    close(null);
}

void appendLog(const QString &line)
{
    QFile log(logPath());
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    detachStandardStreams();
    QCoreApplication application(argc, argv);
    const QStringList arguments = peerarguments::fromArgv(argc, argv);
    const QString url = peerarguments::valueOf(arguments, QStringLiteral("zoasorrel:"));
    if (!url.isEmpty()) {
        appendLog(QStringLiteral("open zoasorrel:") + url);
        return 0;
    }
    platform::InstanceLock lock(QStringLiteral("__#_SORREL_MUTEX_KEY_#__"));
    if (lock.tryAcquire() != platform::InstanceLock::Result::Acquired)
        return 0;
    if (!platform::sorrelsocket::ensureFolder()) {
        appendLog(QStringLiteral("no private socket folder"));
        return 1;
    }
    sorrelschemehandler::registerFor(QCoreApplication::applicationFilePath());
    SorrelClientServer server(logPath());
    if (!server.listen(platform::sorrelsocket::path())) {
        appendLog(QStringLiteral("cannot listen"));
        return 1;
    }
    SorrelTestControl control(server);
    if (arguments.contains(QStringLiteral("--test-control")) && !control.listen())
        return 1;
    QString problem;
    const SorrelClientConfig config
        = SorrelClientConfig::read(SorrelClientConfig::defaultPath(), &problem);
    appendLog(config.albumService.isEmpty()
                  ? problem
                  : QStringLiteral("album service ") + config.albumService);
    if (!config.albumService.isEmpty() && config.peerKey.isEmpty())
        appendLog(problem);
    SorrelTransferEngine transfers(config,
                                   [&server](const std::string &name, const QByteArray &record) {
                                       server.sendNotice(name, record);
                                   });
    server.setTransfers(&transfers);
    // The socket goes when the user's runtime folder goes (the session ended): so does the
    // client.
    QFileSystemWatcher socketWatch({ platform::sorrelsocket::path() });
    QObject::connect(&socketWatch, &QFileSystemWatcher::fileChanged, &application, [] {
        if (!QFile::exists(platform::sorrelsocket::path()))
            QCoreApplication::quit();
    });
    appendLog(QStringLiteral("started"));
    return application.exec();
}
