// The search of all pictures on a file index of 200,000 files: the engine's picture query (the
// index asked for the extensions, then the size term, the excluded paths and the engine's folder
// names applied to each hit) next to the floor, the index program asked the same regular
// expression alone on the same database. The tree is made in a temporary folder, half of it
// pictures of the default extensions in varied letter case and sizes; the time updatedb took to
// index it is printed first.
//   bench_search [--benchmark_filter=...]

#include "foundation/settings/BrowserSettings.h"
#include "peers/everythingsearch/EverythingTextQuery.h"
#include "peers/everythingsearch/KEverythingEngineHelper.h"
#include "peers/everythingsearch/PictureIndexSearch.h"
#include "system/search/EverythingQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kFolders = 400;
constexpr int kFilesPerFolder = 500;
constexpr int kIndexMs = 600000;

const char *const kSuffixes[] = { "jpg", "PNG", "txt", "Jpeg", "mp4", "webp", "doc", "gif" };

struct IndexedTree
{
    QTemporaryDir dir;
    QString root;
    QString database;
    QString query;
    qint64 updatedbMs = -1;
    int files = 0;
};

bool makeTree(IndexedTree &tree)
{
    tree.root = tree.dir.filePath(QStringLiteral("tree"));
    for (int f = 0; f < kFolders; ++f) {
        // Every tenth folder lies below one the query leaves out.
        const QString folder = tree.root
            + (f % 10 == 0 ? QStringLiteral("/left-out/f%1") : QStringLiteral("/photos/f%1"))
                  .arg(f);
        if (!QDir().mkpath(folder))
            return false;
        for (int i = 0; i < kFilesPerFolder; ++i) {
            QFile file(QStringLiteral("%1/n%2.%3").arg(folder).arg(i).arg(kSuffixes[i % 8]));
            if (!file.open(QIODevice::WriteOnly) || !file.resize((i * 37) % 9000))
                return false;
            ++tree.files;
        }
    }
    return true;
}

bool indexTree(IndexedTree &tree)
{
    tree.database = tree.dir.filePath(QStringLiteral("tree.db"));
    QElapsedTimer timer;
    timer.start();
    QProcess updatedb;
    updatedb.start(QStringLiteral("/usr/bin/updatedb"),
                   { QStringLiteral("-U"), tree.root, QStringLiteral("-o"), tree.database,
                     QStringLiteral("-l"), QStringLiteral("no") });
    if (!updatedb.waitForFinished(kIndexMs) || updatedb.exitCode() != 0)
        return false;
    tree.updatedbMs = timer.elapsed();
    return true;
}

IndexedTree &tree()
{
    static IndexedTree shared;
    static const bool ready = [] {
        if (!shared.dir.isValid() || !makeTree(shared) || !indexTree(shared))
            return false;
        const QStringList extensions = MultiHelper::defaultPicExts();
        shared.query = QStringLiteral("ext:") + extensions.join(QLatin1Char(';')) + QLatin1Char(' ')
            + buildSizeQuery(1024, -1) + QLatin1Char(' ')
            + buildExcludePathsQuery(
                           { shared.root + QStringLiteral("/left-out"), QStringLiteral("*/.*") });
        std::printf("updatedb indexed %d files in %lld ms\n", shared.files,
                    static_cast<long long>(shared.updatedbMs));
        return true;
    }();
    if (!ready)
        std::fprintf(stderr, "the indexed tree could not be made\n");
    return shared;
}

PictureIndexScope scopeOf(const IndexedTree &indexed)
{
    PictureIndexScope scope;
    scope.database = indexed.database;
    scope.plocate = KEverythingEngineHelper::kDefaultPlocate;
    scope.excludedNames
        = QStringList { QStringLiteral("OvraDrive"), QStringLiteral("$Recycle.Bin") };
    return scope;
}

void pictureQuery(benchmark::State &state)
{
    const IndexedTree &indexed = tree();
    const std::atomic<bool> cancelled { false };
    int hits = 0;
    for (auto _ : state) {
        const EverythingTextQuery query = EverythingTextQuery::parse(indexed.query);
        hits = PictureIndexSearch(query, scopeOf(indexed), cancelled).run().size();
    }
    state.counters["hits"] = hits;
}

void plocateRegexAlone(benchmark::State &state)
{
    const IndexedTree &indexed = tree();
    const QString pattern = PictureIndexSearch::extensionPattern(MultiHelper::defaultPicExts());
    qint64 bytes = 0;
    for (auto _ : state) {
        QProcess plocate;
        plocate.start(KEverythingEngineHelper::kDefaultPlocate,
                      { QStringLiteral("-d"), indexed.database, QStringLiteral("-i"),
                        QStringLiteral("-0"), QStringLiteral("--regex"), pattern });
        plocate.waitForFinished(kIndexMs);
        bytes = plocate.readAllStandardOutput().size();
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(plocateRegexAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pictureQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tree();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
