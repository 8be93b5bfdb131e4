// Cloud thumbnails of 10,000 pictures through the thumbnail queue against the stand-in album
// service on loopback, at in-flight limits of 1, 6, 10 and 100, each run with a fresh queue over
// the same pictures, handed over 30 at a time as the grid asks screen by screen. In the same run
// curl downloads the addresses the queue fetched, six at a time, for comparison; then the 10,000
// pictures are deleted in batches of 100. Folders are private temporary ones.

#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/UserInfoReaderTool.h"
#include "cloud/queues/HttpBatchDelete.h"
#include "cloud/queues/HttpGetThumbnailQueue.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Also the finish line: fetchAll stops once this many files are answered, and the curl run needs
// at least this many addresses.
constexpr int kPictures = 10000;
constexpr int kChunk = 30;
// Thirty minutes for each single wait (seeding, one queue pass, one curl run), not for the whole
// program.
constexpr int kRunLimitMs = 1800000;

// State handed from one step to the next: seedPictures fills files, the queue runs fill
// downloadTargets for curl, and the deletion uses up the pictures behind files.
struct World
{
    CloudServices services;
    std::unique_ptr<SignedInUser> user;
    QList<CloudFileFlagInfo> files;
    QStringList downloadTargets;
};

World &world()
{
    // Built on the first call, which main makes only after the private folders are set and the
    // application object exists.
    static World current;
    return current;
}

bool seedPictures()
{
    ServicePeer &album = world().services.album();
    for (int i = 0; i < kPictures; ++i)
        album.send(QStringLiteral("addpicture ann 8 8 bench%1.png").arg(i));
    // Anchored at both ends, so only a bare "picture 42" counts as a seeded picture, not other
    // output that mentions one.
    const QRegularExpression seeded("^picture \\d+$");
    if (!QTest::qWaitFor([&] { return album.lines.filter(seeded).size() >= kPictures; },
                         kRunLimitMs))
        return false;
    // "picture 42" gives file id 42; every entry gets the same second value, so the ids alone tell
    // the pictures apart.
    for (const QString &line : album.lines.filter(seeded))
        world().files.append({ line.section(' ', 1).toLongLong(), 1700000000 });
    return true;
}

// One pass of every picture through a new queue; the number of answers.
int fetchAll(int limit)
{
    HttpGetThumbnailQueue queue(world().user.get(), limit);
    int answers = 0;
    QEventLoop loop;
    // The loop is the context of both connections and is destroyed before the queue, so a late
    // signal cannot reach locals that are gone.
    QObject::connect(&queue, &HttpGetThumbnailQueue::success, &loop,
                     [&](const QString &, const QMap<CloudFileFlagInfo, QByteArray> &done) {
                         answers += done.size();
                         if (answers >= kPictures)
                             loop.quit();
                     });
    QObject::connect(&queue, &HttpGetThumbnailQueue::error, &loop,
                     [&](const QString &, const QMap<CloudFileFlagInfo, QString> &failed) {
                         // Failures count as answers too, otherwise one failed picture would hold
                         // the loop until the time limit.
                         answers += failed.size();
                         if (answers >= kPictures)
                             loop.quit();
                     });
    // On expiry the count stays below kPictures, which the caller reports as an error.
    QTimer::singleShot(kRunLimitMs, &loop, &QEventLoop::quit);
    // 333 chunks of 30 reach 9990; mid() then cuts the last chunk to the remaining 10.
    for (int start = 0; start < kPictures; start += kChunk)
        queue.addFiles(world().files.mid(start, kChunk));
    loop.exec();
    return answers;
}

void BM_QueueThumbnails(benchmark::State &state)
{
    ServicePeer &album = world().services.album();
    for (auto _ : state) {
        // Marks where this pass begins in the service's output, so addresses from earlier passes
        // are left out below.
        const int before = album.lines.size();
        const int answers = fetchAll(int(state.range(0)));
        if (answers < kPictures)
            state.SkipWithError("not every thumbnail was answered");
        // Reading the addresses back is bookkeeping for the curl run and stays out of the measured
        // time.
        state.PauseTiming();
        if (album.command(QStringLiteral("clear /none"))) {
            QStringList targets;
            for (const QString &line : album.lines.mid(before)) {
                if (line.contains(QLatin1String("\"target\":\"/_blob/thumb/")))
                    targets << QJsonDocument::fromJson(line.mid(8).toUtf8())
                                   .object()
                                   .value("target")
                                   .toString();
            }
            // Replaced, not appended: curl gets the addresses of one pass only, the latest whose
            // command succeeded.
            world().downloadTargets = targets;
        }
        state.ResumeTiming();
    }
    state.counters["thumbnails"] = kPictures;
}

// The addresses the last queue run downloaded, fetched by curl six at a time.
void BM_CurlParallel6(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString config = folder.filePath("urls.txt");
    QFile file(config);
    // Also ends here when the queue benchmark was filtered out on the command line, as no
    // addresses were collected then.
    if (world().downloadTargets.size() < kPictures || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no addresses from the queue run");
        return;
    }
    for (const QString &target : world().downloadTargets)
        file.write(QStringLiteral("url = \"%1%2\"\noutput = \"/dev/null\"\n")
                       .arg(CloudServices::albumUrl(), target)
                       .toUtf8());
    // Closing flushes the list to disk before curl, a separate process, reads it.
    file.close();
    for (auto _ : state) {
        QProcess curl;
        // The certificate added in main holds for this process only, so curl is given the file
        // itself; --fail makes an HTTP error response count as a failed transfer.
        curl.start(QStringLiteral("curl"),
                   { "--silent", "--fail", "--parallel", "--parallel-max", "6", "--cacert",
                     CloudServices::caFile(), "--config", config });
        if (!curl.waitForFinished(kRunLimitMs) || curl.exitCode() != 0)
            state.SkipWithError("curl failed");
    }
    state.counters["thumbnails"] = kPictures;
}

void BM_DeleteAll(benchmark::State &state)
{
    UserInfoReaderTool reader(world().user.get());
    HttpSyncClient client(world().user.get());
    HttpBatchDelete deleter(reader, client);
    // Collected before the loop, so only the deletion itself is timed.
    std::vector<qint64> ids;
    for (const CloudFileFlagInfo &file : world().files)
        ids.push_back(file.fileId);
    for (auto _ : state) {
        if (!deleter.batchDeleteCloudFiles(ids))
            state.SkipWithError("the deletion failed");
    }
    state.counters["files"] = double(ids.size());
}

// Benchmarks run in the order registered, and each depends on the one before: curl needs the
// queue's addresses, and the deletion must come last. Real time is used because the work is mostly
// waiting, which CPU time would miss.
BENCHMARK(BM_QueueThumbnails)
    ->Arg(1)
    ->Arg(6)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlParallel6)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// One iteration only, since a second would find the pictures already deleted.
BENCHMARK(BM_DeleteAll)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QStringLiteral("/tmp/photo-bench-cloudthumbs-XXXXXX"));
    // Set before the application object is made, so that settings and caches are looked up in the
    // temporary folder from the start; HOME becomes its subfolder "HOME", and so on.
    for (const char *variable :
         { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        qputenv(variable, home.path().toUtf8() + '/' + variable);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    benchmark::Initialize(&argc, argv);
    // The services must be up before the user is made from them and signs in.
    if (!world().services.start() || !platform::addDefaultCaCertificates(CloudServices::caFile()))
        return 1;
    world().user = std::make_unique<SignedInUser>(world().services);
    if (!world().user->signIn() || !seedPictures())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The world is static and outlives main's locals, so the user is released by hand while the
    // services and the application still exist.
    world().user.reset();
    world().services.stop();
    return 0;
}
