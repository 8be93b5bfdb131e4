// Calls to the stand-in cloud client through the staged IPC library, next to a raw local-socket
// echo of the same number of bytes in the same run: "getMethodList" (a small call) and a call
// carrying a 1 MB argument. Both peers are processes of their own: the staged client, and this
// program started again as the echo server. Runtime, state and settings folders are private
// temporary folders.

#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/SorrelRecords.h"
#include "cloud/ipc/SorrelWire.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The program plays two roles chosen by its arguments: started plainly it prepares the shared
// world, runs the benchmarks and takes the world down; started with "--echo-server" and a path it
// only serves the echo socket. Each timed call goes out through the IPC client and comes back
// through a slot that ends a local event loop, while each echo is a blocking write and read on one
// socket that stays connected. callBytes ties the two together: it sizes the echo's buffer from
// the argument of the matching call.
const QString kCorebin = QStringLiteral(PHOTO_STAGE_DIR "/corebin");
constexpr int kLargeBytes = 1024 * 1024;
constexpr int kWaitMs = 10000;

// Receives the answer to one call. callOnce names the slot as text, so the compiler will not
// notice a rename here.
class Answer : public QObject
{
    Q_OBJECT

public:
    bool ok = false;
    // Kept apart from ok, so that an answer reporting failure still counts as an answer.
    bool arrived = false;
    QEventLoop loop;

public slots:
    void onAnswer(bool answerOk, QString, SorrelIpcResult)
    {
        ok = answerOk;
        arrived = true;
        loop.quit();
    }
};

struct World
{
    // Declared first and so destroyed last: the processes and sockets below are gone before their
    // folders are removed.
    QTemporaryDir folders { QStringLiteral("/tmp/photo-bench-sorrel-XXXXXX") };
    QProcess client;
    QProcess echo;
    std::unique_ptr<PSorrelIpcClient> ipc;
    QLocalSocket raw;
    QString echoPath;
};

World &world()
{
    static World current;
    return current;
}

// A payload of 0 leaves "data" out of the map altogether, which keeps the small call small.
SorrelIpcArg callArg(const char *method, int payloadBytes)
{
    SorrelIpcArg arg;
    arg.method = method;
    if (payloadBytes > 0)
        arg.argMap["data"] = std::string(size_t(payloadBytes), 'x');
    return arg;
}

// Turns the asynchronous call into a blocking one. An empty call id counts as a failure at once,
// since no answer is then waited for.
bool callOnce(const SorrelIpcArg &arg)
{
    Answer answer;
    const QString callId
        = world().ipc->asyncCallEx(QStringLiteral("sorrelIpcCall"), Q_ARG(SorrelIpcArg, arg),
                                   &answer, QStringLiteral("onAnswer"));
    if (callId.isEmpty())
        return false;
    // The answer may come before the loop runs. A quit() on a loop not yet started has no effect,
    // so entering exec() after that would wait for an answer already delivered.
    if (!answer.arrived)
        answer.loop.exec();
    return answer.ok;
}

// Succeeds once as many bytes have come back as were sent; their content is not compared.
bool echoOnce(const QByteArray &bytes)
{
    QLocalSocket &raw = world().raw;
    raw.write(bytes);
    qint64 received = 0;
    while (received < bytes.size()) {
        // The wait also pushes out what write() has only buffered, so a 1 MB message moves without
        // an event loop. The limit of 10 s applies to each wait, not to the whole echo.
        if (!raw.bytesAvailable() && !raw.waitForReadyRead(kWaitMs))
            return false;
        // The stream has no message borders: a reply may come in many pieces, and each read asks
        // only for what is still missing.
        received += raw.read(bytes.size() - received).size();
    }
    return true;
}

void setUpWorld()
{
    World &w = world();
    const QString base = w.folders.path();
    for (const char *name : { "runtime", "state", "config" })
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(name));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set before the processes start, because a child inherits the environment as it is at that
    // moment, and before the first use of the settings store here.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/runtime")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(base + QStringLiteral("/state")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
    platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                 QStringLiteral("6.0/Common/InstallRoot"),
                                                 QStringLiteral(PHOTO_STAGE_DIR));
    w.client.start(kCorebin + QStringLiteral("/sorrelclient"), QStringList());
    w.client.waitForStarted(kWaitMs);
    w.echoPath = base + QStringLiteral("/runtime/echo.sock");
    // The echo peer is this same executable; main recognises the two extra arguments.
    w.echo.start(QCoreApplication::applicationFilePath(), { "--echo-server", w.echoPath });
    w.echo.waitForStarted(kWaitMs);
    w.ipc = std::make_unique<PSorrelIpcClient>(platform::SorrelIpcFunctions::loadFrom(kCorebin));
    w.ipc->ensureInit();
    // A started process need not be listening yet, so both peers are tried until they respond, up
    // to 200 times with a pause of 50 ms, which is at least 10 s of pauses.
    for (int tries = 0; tries < 200; ++tries) {
        if (w.raw.state() != QLocalSocket::ConnectedState) {
            w.raw.connectToServer(w.echoPath);
            w.raw.waitForConnected(50);
        }
        // A real call is the test of readiness: it succeeds only when the whole path to the client
        // and back works. The echo needs no more than its connection.
        if (w.raw.state() == QLocalSocket::ConnectedState && callOnce(callArg("getMethodList", 0)))
            return;
        QThread::msleep(50);
    }
}

// Lets go of both connections before stopping the peers. Each process is asked to end and is
// killed only if it is still running after 10 s.
void tearDownWorld()
{
    World &w = world();
    w.raw.abort();
    w.ipc->freeIpc();
    for (QProcess *process : { &w.client, &w.echo }) {
        process->terminate();
        if (!process->waitForFinished(kWaitMs))
            process->kill();
    }
}

// The bytes one call puts on the socket: the frame's length and the frame.
int callBytes(const SorrelIpcArg &arg)
{
    ovra::sorrel::SorrelFrame frame;
    frame.kind = ovra::sorrel::FrameKind::CALL;
    frame.__set_callId("sorrel-1");
    frame.__set_method("sorrelIpcCall");
    frame.__set_recordType("SorrelIpcArg");
    frame.__set_record(SorrelWire::encode(arg).toStdString());
    return 4 + SorrelWire::encode(frame).size();
}

// The argument is built by the caller, outside the timed loop, so filling 1 MB is not measured.
// The byte rate counts the request alone, not the answer.
void runCalls(benchmark::State &state, const SorrelIpcArg &arg)
{
    for (auto _ : state) {
        if (!callOnce(arg)) {
            state.SkipWithError("the call failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * callBytes(arg));
}

// The buffer is made once before timing. Its bytes travel both ways but are counted once, as in
// runCalls, so that the two rates can be compared.
void runEcho(benchmark::State &state, const SorrelIpcArg &arg)
{
    const QByteArray bytes(callBytes(arg), 'x');
    for (auto _ : state) {
        if (!echoOnce(bytes)) {
            state.SkipWithError("the echo failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SorrelGetMethodList(benchmark::State &state)
{
    runCalls(state, callArg("getMethodList", 0));
}
void BM_RawEchoGetMethodListBytes(benchmark::State &state)
{
    runEcho(state, callArg("getMethodList", 0));
}
void BM_SorrelOneMegabyteArgument(benchmark::State &state)
{
    runCalls(state, callArg("openCloudSpacePage", kLargeBytes));
}
void BM_RawEchoOneMegabyte(benchmark::State &state)
{
    runEcho(state, callArg("openCloudSpacePage", kLargeBytes));
}

BENCHMARK(BM_SorrelGetMethodList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawEchoGetMethodListBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SorrelOneMegabyteArgument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawEchoOneMegabyte)->Unit(benchmark::kMicrosecond);

// The echo peer: every byte read goes straight back.
int runEchoServer(const QString &path)
{
    QLocalServer server;
    // A socket file left at this path would make listen() fail.
    QLocalServer::removeServer(path);
    if (!server.listen(path))
        return 1;
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        // The socket is a child of the server and is freed with it.
        QLocalSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead,
                         [socket] { socket->write(socket->readAll()); });
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Checked before anything is set up; otherwise the echo process would start a client and an
    // echo process of its own.
    if (argc == 3 && QByteArray(argv[1]) == "--echo-server")
        return runEchoServer(QString::fromLocal8Bit(argv[2]));
    setUpWorld();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDownWorld();
    return 0;
}

#include "bench_sorrelipc.moc"
