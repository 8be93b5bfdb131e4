// A burst of pictures copied into a watched backup folder: `cp` of 10,000 pictures, the folder
// watched by the folder monitor and by `inotifywait -m` at the same time. Reported: the upload
// tasks against the files, and the time from each file's last write (its change time, which cp
// sets as it closes the copy) to its task, and to inotifywait's line for it (p50, p99). The
// monitor offers a picture only after it stayed unchanged for its settle time, so its figures are
// also given with the settle time taken off. Then a first scan of the same 10,000 pictures: the
// time from watching a new folder until its one task. Home, settings and state are private
// temporary folders; set PHOTO_BURST_FILES for another count.

#include "foundation/services/HelperServices.h"
#include "foundation/services/ShellAccess.h"
#include "system/monitor/KMonitorCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <sys/stat.h>
#include <time.h>

namespace {

constexpr int kSettleMs = 1000;
constexpr int kLimitMs = 600000;
const QString kUser = QStringLiteral("bench");

class PictureSuffixes : public ShellAccess
{
public:
    PSettings *settings() const override { return nullptr; }
    bool imageNameFilters(QStringList *filters) const override
    {
        *filters = QStringList { QStringLiteral("*.jpg") };
        return true;
    }
    MultiWindowAccess *currentMultiWindow() const override { return nullptr; }
    QSize mainWindowSize() const override { return {}; }
    void loadAppListResources(const QString &) override { }
};

int burstFiles()
{
    const int files = qEnvironmentVariableIntValue("PHOTO_BURST_FILES");
    return files > 0 ? files : 10000;
}

qint64 nowNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 changeTimeNs(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

double percentileMs(QVector<qint64> values, double share)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int index = qMin(values.size() - 1, int(share * values.size()));
    return values[index] / 1e6;
}

struct World
{
    QTemporaryDir root { QStringLiteral("/tmp/photo-bench-burst-XXXXXX") };
    PictureSuffixes shell;
    QString source() const { return root.filePath(QStringLiteral("source")); }
    QString watched() const { return root.filePath(QStringLiteral("watched")); }
};

World &world()
{
    static World shared;
    return shared;
}

bool makeSource(int files)
{
    const QString folder = world().source();
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray bytes(4096, 'p');
    for (int i = 0; i < files; ++i) {
        QFile file(QStringLiteral("%1/p%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// When each path was reported.
using Seen = QHash<QString, qint64>;

bool startInotifywait(QProcess &process, Seen &lines)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&process, &lines] {
        while (process.canReadLine()) {
            const QString path = QString::fromLocal8Bit(process.readLine()).trimmed();
            if (!lines.contains(path))
                lines.insert(path, nowNs());
        }
    });
    process.start(QStringLiteral("stdbuf"),
                  { QStringLiteral("-oL"), QStringLiteral("inotifywait"), QStringLiteral("-m"),
                    QStringLiteral("-e"), QStringLiteral("close_write,moved_to"),
                    QStringLiteral("--format"), QStringLiteral("%w%f"), world().watched() + '/' });
    if (!process.waitForStarted(10000))
        return false;
    // It says so on its error channel once its watches stand.
    QElapsedTimer waited;
    waited.start();
    QByteArray said;
    while (!said.contains("Watches established") && waited.elapsed() < 10000) {
        process.waitForReadyRead(100);
        said += process.readAllStandardError();
    }
    return said.contains("Watches established");
}

void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QVector<qint64> latencies(const Seen &seen, qint64 minus)
{
    QVector<qint64> values;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const qint64 closed = changeTimeNs(it.key());
        if (closed > 0)
            values.append(it.value() - closed - minus);
    }
    return values;
}

void BM_CopyBurst(benchmark::State &state)
{
    const int files = burstFiles();
    if (!makeSource(files) || !QDir().mkpath(world().watched())) {
        state.SkipWithError("source pictures not made");
        return;
    }
    Seen tasks;
    Seen lines;
    int taskCount = 0;
    KMonitorCenter center(nullptr, kSettleMs);
    QObject::connect(&center, &BackupFolderMonitor::uploadTask,
                     [&](const QString &, const QString &, const QStringList &paths) {
                         ++taskCount;
                         for (const QString &path : paths)
                             tasks.insert(path, nowNs());
                     });
    QProcess inotifywait;
    if (!startInotifywait(inotifywait, lines)) {
        state.SkipWithError("inotifywait did not start");
        return;
    }
    center.updateFolder(kUser, world().watched(), true);
    for (auto _ : state) {
        QElapsedTimer burst;
        burst.start();
        QProcess cp;
        cp.start(
            QStringLiteral("cp"),
            { QStringLiteral("-r"), world().source() + QStringLiteral("/."), world().watched() });
        waitUntil([&] { return tasks.size() >= files && lines.size() >= files; });
        cp.waitForFinished(kLimitMs);
        state.SetIterationTime(burst.elapsed() / 1000.0);
    }
    inotifywait.kill();
    inotifywait.waitForFinished(5000);
    const QVector<qint64> ours = latencies(tasks, 0);
    const QVector<qint64> settled = latencies(tasks, qint64(kSettleMs) * 1000000);
    const QVector<qint64> theirs = latencies(lines, 0);
    state.counters["files"] = files;
    state.counters["tasks"] = taskCount;
    state.counters["offered"] = tasks.size();
    state.counters["p50_ms"] = percentileMs(ours, 0.5);
    state.counters["p99_ms"] = percentileMs(ours, 0.99);
    state.counters["p50_less_settle_ms"] = percentileMs(settled, 0.5);
    state.counters["p99_less_settle_ms"] = percentileMs(settled, 0.99);
    state.counters["inotifywait_lines"] = lines.size();
    state.counters["inotifywait_p50_ms"] = percentileMs(theirs, 0.5);
    state.counters["inotifywait_p99_ms"] = percentileMs(theirs, 0.99);
}
BENCHMARK(BM_CopyBurst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs after the burst: the copied pictures, settled long since, are listed by a new watch.
void BM_FirstScan(benchmark::State &state)
{
    int offered = 0;
    KMonitorCenter center(nullptr, kSettleMs);
    QObject::connect(&center, &BackupFolderMonitor::uploadTask,
                     [&](const QString &, const QString &, const QStringList &paths) {
                         offered += paths.size();
                     });
    for (auto _ : state) {
        QElapsedTimer scan;
        scan.start();
        center.updateFolder(kUser, world().source(), true);
        waitUntil([&] { return offered >= burstFiles(); });
        state.SetIterationTime(scan.elapsed() / 1000.0);
    }
    state.counters["files"] = burstFiles();
    state.counters["offered"] = offered;
}
BENCHMARK(BM_FirstScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QStringLiteral("/tmp/photo-bench-home-XXXXXX"));
    for (const char *name :
         { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME" })
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
    QCoreApplication app(argc, argv);
    HelperServices services;
    services.shell = &world().shell;
    HelperServices::install(services);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
