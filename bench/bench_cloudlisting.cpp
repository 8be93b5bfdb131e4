// 10,000 cloud pictures listed as the browser lists them, in pages of 200 through the real cloud
// manager on its own thread: getCloudPhotos (the album init, then the page) and
// requestAlbumPhotos (an album holding all of them). Next to each, in the same run against the
// same album service, curl sends the very requests the manager sent (methods, targets and
// bodies from the service's own log, signed the same way) one after another over one
// connection. The manager's benchmarks also report the heap each listed record keeps
// ("heap_bytes_per_record", the results of a whole listing held). The account and album
// services run on loopback with private folders.

#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/manager/PvCloudMgr.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QEventLoop>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kPictures = 10000;
constexpr qint64 kPage = 200;
constexpr int kWaitMs = 60000;
constexpr int kLogSettleMs = 1000;
const QString kApi = QStringLiteral("/cloud-album/api/v1");

// The services, the signed-in user, the seeded pictures and album, the manager on its thread.
struct World
{
    CloudServices services;
    std::unique_ptr<SignedInUser> user;
    QThread thread;
    PvCloudMgr *manager = nullptr;
    qint64 albumId = 0;
};

World *g_world = nullptr;

// Every page of one listing, each kept until the listing ends.
class Listing : public QObject
{
public:
    std::vector<Files_Lists_ResultPtr> cloudPages;
    std::vector<Album_Photos_ResultPtr> albumPages;
    qint64 received = 0;
    bool failed = false;

    explicit Listing(PvCloudMgr &manager)
    {
        connect(
            &manager, &PvCloudMgr::cloudPhotosGet, this,
            [this](const HttpRespBaseInfo &info, int, qint64, const Files_Lists_ResultPtr &page) {
                take(info.success && page, page ? qint64(page->items.size()) : 0);
                cloudPages.push_back(page);
            });
        connect(&manager, &PvCloudMgr::albumPhotos, this,
                [this](const HttpRespBaseInfo &info, qint64, qint64,
                       const Album_Photos_ResultPtr &page) {
                    take(info.success && page, page ? qint64(page->items.size()) : 0);
                    albumPages.push_back(page);
                });
    }
    // Asks for each page once the one before has arrived, until all pictures came.
    bool run(const std::function<void(qint64 offset)> &ask)
    {
        m_ask = ask;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &m_loop, [this] {
            failed = true;
            m_loop.quit();
        });
        limit.start(kWaitMs);
        m_ask(0);
        m_loop.exec();
        return !failed && received == kPictures;
    }

private:
    void take(bool ok, qint64 count)
    {
        received += count;
        if (!ok || count == 0 || received >= kPictures) {
            failed = failed || !ok;
            m_loop.quit();
            return;
        }
        m_ask(received);
    }

    QEventLoop m_loop;
    std::function<void(qint64)> m_ask;
};

// The requests the album service answered from the given entry of its log on: method, target,
// body.
struct Sent
{
    QString method;
    QString target;
    QString body;
};

QList<Sent> sentSince(int firstEntry)
{
    QList<Sent> sent;
    const QList<QJsonObject> log = CloudServices::requestLog(g_world->services.album());
    for (int i = firstEntry; i < log.size(); ++i)
        sent << Sent { log[i].value("method").toString(), log[i].value("target").toString(),
                       log[i].value("body").toString() };
    return sent;
}

// One curl run over the requests, one connection, each signed as the manager signs it; false
// when curl failed or opened more than one connection.
bool curlAll(const QList<Sent> &requests)
{
    QTemporaryFile config;
    if (!config.open())
        return false;
    Ledgergate::IAuthProvider *signer = g_world->user->sdk().getAuthProvider();
    QByteArray text;
    for (const Sent &request : requests) {
        if (!text.isEmpty())
            text += "next\n";
        const QString url = CloudServices::albumUrl() + request.target;
        QNetworkRequest signedRequest { QUrl(url) };
        signer->addAuthHeaders(&signedRequest, request.method, url);
        text += "url = \"" + url.toUtf8() + "\"\n";
        text += "cacert = \"" + CloudServices::caFile().toUtf8() + "\"\n";
        text += "output = \"/dev/null\"\n";
        text += "write-out = \"%{http_code} %{num_connects}\\n\"\n";
        for (const QByteArray &name : signedRequest.rawHeaderList())
            text += "header = \"" + name + ": " + signedRequest.rawHeader(name) + "\"\n";
        if (request.method == QLatin1String("POST")) {
            text += "header = \"Content-Type: application/json\"\n";
            QByteArray body = request.body.toUtf8();
            body.replace('\\', "\\\\").replace('"', "\\\"");
            text += "data-binary = \"" + body + "\"\n";
        }
    }
    config.write(text);
    config.flush();
    QProcess curl;
    curl.start(QStringLiteral("curl"), { "--silent", "--config", config.fileName() });
    if (!curl.waitForFinished(kWaitMs) || curl.exitCode() != 0)
        return false;
    const QStringList lines
        = QString::fromUtf8(curl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    int connects = 0;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("200 ")))
            return false;
        connects += line.section(' ', 1).toInt();
    }
    return lines.size() == requests.size() && connects == 1;
}

// Lists everything through the manager once, as the benchmark iterations do, and returns the
// requests it sent.
QList<Sent> managerRequests(const std::function<void(Listing &, qint64)> &ask)
{
    // The service logs a request after its answer: the lines of earlier listings come first.
    QTest::qWait(kLogSettleMs);
    const int before = CloudServices::requestLog(g_world->services.album()).size();
    Listing listing(*g_world->manager);
    if (!listing.run([&](qint64 offset) { ask(listing, offset); }))
        return {};
    QTest::qWait(kLogSettleMs);
    return sentSince(before);
}

void listThroughManager(benchmark::State &state, const std::function<void(Listing &, qint64)> &ask)
{
    double bytesPerRecord = 0;
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        Listing listing(*g_world->manager);
        if (!listing.run([&](qint64 offset) { ask(listing, offset); })) {
            state.SkipWithError("the listing did not complete");
            return;
        }
        bytesPerRecord = (double(mallinfo2().uordblks) - double(heapBefore)) / kPictures;
    }
    state.counters["heap_bytes_per_record"] = bytesPerRecord;
    state.counters["records"] = kPictures;
}

void listThroughCurl(benchmark::State &state, const std::function<void(Listing &, qint64)> &ask)
{
    const QList<Sent> requests = managerRequests(ask);
    if (requests.isEmpty()) {
        state.SkipWithError("the manager's listing did not complete");
        return;
    }
    for (auto _ : state) {
        if (!curlAll(requests)) {
            state.SkipWithError("curl failed or used more than one connection");
            return;
        }
    }
    state.counters["requests"] = requests.size();
}

void askCloudPhotos(Listing &, qint64 offset)
{
    g_world->manager->getCloudPhotos(offset, kPage);
}

void askAlbumPhotos(Listing &, qint64 offset)
{
    g_world->manager->requestAlbumPhotos(g_world->albumId, offset, kPage);
}

void BM_CloudPhotos_Manager(benchmark::State &state)
{
    listThroughManager(state, askCloudPhotos);
}
void BM_CloudPhotos_Curl(benchmark::State &state)
{
    listThroughCurl(state, askCloudPhotos);
}
void BM_AlbumPhotos_Manager(benchmark::State &state)
{
    listThroughManager(state, askAlbumPhotos);
}
void BM_AlbumPhotos_Curl(benchmark::State &state)
{
    listThroughCurl(state, askAlbumPhotos);
}
BENCHMARK(BM_CloudPhotos_Manager)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudPhotos_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlbumPhotos_Manager)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlbumPhotos_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The seeding commands go to the service at once; its answers are counted afterwards.
bool seedPictures(ServicePeer &album, QStringList *ids)
{
    QStringList commands;
    for (int i = 0; i < kPictures; ++i)
        commands << QStringLiteral("addpicture ann 4 3 picture%1.jpg").arg(i);
    if (!album.command(commands.join('\n'))
        || !QTest::qWaitFor(
            [&] { return album.lines.filter(QStringLiteral("ok addpicture")).size() == kPictures; },
            kWaitMs * 5))
        return false;
    for (const QString &line : album.lines.filter(QRegularExpression("^picture \\d+$")))
        ids->append(line.section(' ', 1));
    return ids->size() == kPictures;
}

bool failed(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    return false;
}

bool setUpWorld()
{
    g_world = new World;
    if (!g_world->services.start() || !platform::addDefaultCaCertificates(CloudServices::caFile()))
        return false;
    g_world->user = std::make_unique<SignedInUser>(g_world->services);
    if (!g_world->user->signIn())
        return false;
    ServicePeer &album = g_world->services.album();
    QStringList ids;
    if (!album.command(QStringLiteral("addalbum ann everything")) || !seedPictures(album, &ids))
        return false;
    g_world->albumId = album.lines.filter(QRegularExpression("^album \\d+$"))
                           .first()
                           .section(' ', 1)
                           .toLongLong();
    if (!album.command(
            QStringLiteral("addtoalbum ann %1 %2").arg(g_world->albumId).arg(ids.join(' '))))
        return failed("the album could not be filled");
    g_world->manager = new PvCloudMgr(*g_world->user);
    g_world->thread.start();
    g_world->manager->moveToThread(&g_world->thread);
    return true;
}

void tearDownWorld()
{
    if (g_world->manager)
        g_world->manager->deleteLater();
    g_world->thread.quit();
    g_world->thread.wait();
    delete g_world;
}

} // namespace

int main(int argc, char **argv)
{
    // Requests to the album service are signed through the account SDK the frame holds, a
    // widget application that needs no screen here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KCoreApplication application(argc, argv, "photo", "Vedevu", QString(), false);
    QTemporaryDir home;
    for (const char *name :
         { "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
    if (!setUpWorld()) {
        tearDownWorld();
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDownWorld();
    return 0;
}
