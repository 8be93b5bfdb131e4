// The upload cache's lookup of 10,000 recorded files of 200 KB each (it hashes every one to tell
// whether it changed) next to sha1sum over the same files, both warm, in the same run; and the
// lookup's query among 100,000 rows, in slices of 100 paths as the store asks, with and without
// the index on the path. Everything lives in a private temporary folder.

#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/core/SqliteStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Everything is prepared before the benchmarks run: main points the user folders into a temporary
// one, writePictures makes the files and records them in the upload cache, and writeStores fills
// two databases that differ only in the index. The benchmarks then read these through the shared
// world and change nothing in it. The files take 10,000 × 204,800 bytes, about 2 GB, in the
// temporary folder.
constexpr int kFiles = 10000;
constexpr int kFileBytes = 200 * 1024;
constexpr int kRows = 100000;
constexpr int kLookedUp = 1000;
constexpr int kSlice = 100;
const QString kUser = QStringLiteral("bench");

struct World
{
    // A pointer, so that main decides when the folder is made and when it is removed.
    std::unique_ptr<QTemporaryDir> folder;
    QStringList files;
    QString indexed;
    QString unindexed;
    // The paths in both stores, in row order. They are only text; no such files are made.
    QStringList rowPaths;
};

World &world()
{
    static World current;
    return current;
}

bool writePictures()
{
    const QString pictures = world().folder->filePath("pictures");
    if (!QDir().mkpath(pictures))
        return false;
    QByteArray content(kFileBytes, Qt::Uninitialized);
    for (int i = 0; i < kFiles; ++i) {
        // Random content gives the files different hashes. The buffer is filled as 51,200 words of
        // four bytes, so kFileBytes must stay a multiple of 4 or its tail would remain unset.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(content.data()),
                                              kFileBytes / 4);
        const QString path = QStringLiteral("%1/p%2.jpg").arg(pictures).arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != kFileBytes)
            return false;
        world().files << path;
    }
    // Recorded only after all files are written, under the same user the lookup asks for.
    PUploadRecordMgr::addUploadCacheRecords(kUser, world().files);
    return true;
}

// A store of kRows rows as the upload cache keeps them, with or without the path index.
bool writeRows(const QString &path, bool index)
{
    SqliteStore store;
    if (!store.open(path, true)
        || !store.createTable(QStringLiteral("upload"),
                              QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, filepath "
                                             "TEXT, fsha TEXT")))
        return false;
    store.beginTransaction();
    for (int i = 0; i < kRows; ++i)
        store.insert(QStringLiteral("upload"), QStringLiteral("filepath, fsha"),
                     { world().rowPaths.at(i), QStringLiteral("%1").arg(i, 40, 10, QChar('0')) });
    store.commitTransaction();
    // The index is built after the rows are in, which is cheaper than updating it at each insert.
    return !index
        || store.execWithRetry(
            QStringLiteral("CREATE INDEX IF NOT EXISTS upload_filepath ON upload(filepath)"));
}

bool writeStores()
{
    for (int i = 0; i < kRows; ++i)
        world().rowPaths
            << QStringLiteral("/home/someone/Pictures/%1/picture-%2.jpg").arg(i % 97).arg(i);
    world().indexed = world().folder->filePath("indexed.db");
    world().unindexed = world().folder->filePath("unindexed.db");
    return writeRows(world().indexed, true) && writeRows(world().unindexed, false);
}

void BM_LookupUploadCache(benchmark::State &state)
{
    // An untimed pass first, so that the files are read from memory when timing starts.
    PUploadRecordMgr::lookupUploadCache(kUser, world().files);
    for (auto _ : state) {
        const auto hits = PUploadRecordMgr::lookupUploadCache(kUser, world().files);
        // The size is compared first, so last() is not reached on an empty list.
        if (hits.size() != kFiles || !hits.last().found)
            state.SkipWithError("the records were not found");
    }
    state.counters["files"] = kFiles;
}

void BM_Sha1sum(benchmark::State &state)
{
    const auto hashAll = [] {
        QProcess sha1sum;
        // All paths go on one command line, so a much larger kFiles would meet the system's limit
        // on arguments.
        sha1sum.start(QStringLiteral("sha1sum"), world().files);
        return sha1sum.waitForFinished(600000) && sha1sum.exitCode() == 0;
    };
    hashAll();
    for (auto _ : state) {
        if (!hashAll())
            state.SkipWithError("sha1sum failed");
    }
    state.counters["files"] = kFiles;
}

// An argument of 1 picks the store with the index, 0 the one without.
void BM_LookupAmongRows(benchmark::State &state)
{
    SqliteStore store;
    if (!store.open(state.range(0) ? world().indexed : world().unindexed, false)) {
        state.SkipWithError("no store");
        return;
    }
    QStringList paths;
    for (int i = 0; i < kLookedUp; ++i)
        paths << world().rowPaths.at((i * 7919) % kRows);
    for (auto _ : state) {
        int found = 0;
        // Ten queries of 100 paths each; every condition has its value at the same position in the
        // list.
        for (int start = 0; start < paths.size(); start += kSlice) {
            QStringList conditions;
            QVariantList values;
            for (const QString &path : paths.mid(start, kSlice)) {
                conditions << QStringLiteral("filepath = ?");
                values << path;
            }
            SqliteQuery rows;
            store.select(QStringLiteral("upload"), rows, conditions.join(" OR "), values);
            for (; !rows.atEnd(); rows.nextRow())
                ++found;
        }
        if (found != kLookedUp)
            state.SkipWithError("rows missing");
    }
    state.counters["lookups"] = kLookedUp;
}

BENCHMARK(BM_LookupUploadCache)->UseRealTime()->Unit(benchmark::kMillisecond);
// Real time is needed here because the hashing runs in a child process, whose work this process's
// CPU time would miss.
BENCHMARK(BM_Sha1sum)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupAmongRows)->ArgName("indexed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    world().folder = std::make_unique<QTemporaryDir>(
        QDir::tempPath() + QStringLiteral("/photo-bench-uploadcheck-XXXXXX"));
    // Done before the application and the upload cache are first used, so that folders derived
    // from these variables lie in the temporary one and not in the user's own.
    for (const char *variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(variable, world().folder->path().toUtf8() + '/' + variable);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The pictures and stores are made outside all timing; if either fails, nothing is measured.
    if (!writePictures() || !writeStores())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    world().folder.reset();
    return 0;
}
