// The cloud album service, standing in on loopback (see AlbumService.h).
//
//   albumservice --accounts <account service's file> --data <folder> --cert <pem> --key <pem>
//                [--port <n>] [--peer-key <file>]
//
// With --peer-key it writes a new key for the cloud client's peer path to the file (mode 0600).
//
// It prints "listening <port>" and one "request ..." line per request. Commands on standard
// input, each answered with "ok <command>" or "refused <command>":
//   delay <path> <ms> | hang <path> | status <path> <code> | body <path> <text...> | cut <path>
//   clear [<path>]    the faults of one path, or all
//   addalbum <user> <name...>                    prints "album <id>"
//   addpicture <user> <width> <height> <name...> prints "picture <id>"
//   addtoalbum <user> <album> <picture>...
//   agree <user> <version>
//   initstate <n>     the state "/album/init" answers (2 at start)
//   movestate <answer> "/files/batch_move": a state number or a refusal text
//   progress <done,progress,result>...   the steps of the next deletion tasks
//   refusedelete <n>  the n-th "/files/batch_delete" from now is refused (0: none)
//   emptytask <0|1>   "/files/batch_delete" answers an empty task id
//   quit              (also at the end of the input)

#include "AccountStore.h"
#include "AlbumService.h"
#include "AlbumStore.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

std::mutex g_outputMutex;

void say(const QString &line)
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::cout << line.toStdString() << std::endl;
}

QString argument(const QStringList &arguments, const QString &name)
{
    const int index = arguments.indexOf(name);
    return index >= 0 ? arguments.value(index + 1) : QString();
}

void readCommands(AlbumService &service)
{
    std::string text;
    while (std::getline(std::cin, text)) {
        const QString line = QString::fromStdString(text).trimmed();
        if (line == QLatin1String("quit"))
            break;
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        say((service.runCommand(line) ? QStringLiteral("ok ") : QStringLiteral("refused "))
            + command);
    }
    service.stop();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString accountsFile = argument(arguments, QStringLiteral("--accounts"));
    const QString data = argument(arguments, QStringLiteral("--data"));
    const QString cert = argument(arguments, QStringLiteral("--cert"));
    const QString key = argument(arguments, QStringLiteral("--key"));
    const int port = argument(arguments, QStringLiteral("--port")).toInt();
    AccountStore accounts;
    AlbumStore store;
    if (accountsFile.isEmpty() || data.isEmpty() || cert.isEmpty() || key.isEmpty()
        || !QDir().mkpath(data) || !accounts.openReadOnly(accountsFile) || !store.open(data)) {
        std::cerr << "usage: albumservice --accounts <file> --data <folder> --cert <pem> "
                     "--key <pem> [--port <n>]\n";
        return 2;
    }
    AlbumService service(accounts, store, say);
    const QString peerKey = argument(arguments, QStringLiteral("--peer-key"));
    if (!peerKey.isEmpty() && !service.writePeerKey(peerKey)) {
        std::cerr << "albumservice: peer key file not writable\n";
        return 1;
    }
    const int bound = service.bind(cert, key, port);
    if (bound <= 0) {
        std::cerr << "albumservice: certificate, key or port not usable\n";
        return 1;
    }
    std::thread commands([&service] { readCommands(service); });
    say(QStringLiteral("listening %1").arg(bound));
    service.serve();
    commands.join();
    return 0;
}
