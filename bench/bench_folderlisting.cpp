// Listing and natural-sorting a folder of many pictures, next to the floor of what any listing
// costs: readdir and a plain sort of the same names in the same process.

#include "foundation/folders/NaturalCompare.h"
#include "foundation/folders/PvFolderListTool.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One generated folder per size, made on first use and removed at exit. Names mix a few patterns
// a camera or a download folder has, created in shuffled order.
const QString &folderOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        std::vector<int> numbers(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            numbers[size_t(i)] = i;
        std::shuffle(numbers.begin(), numbers.end(), *QRandomGenerator::global());
        for (int n : numbers) {
            const QString name = (n % 3 == 0) ? QStringLiteral("IMG_%1.jpg").arg(n)
                : (n % 3 == 1)                ? QStringLiteral("photo (%1).JPG").arg(n)
                                              : QStringLiteral("holiday-2024-%1.jpg").arg(n);
            QFile file(dir->filePath(name));
            file.open(QIODevice::WriteOnly);
        }
    }
    static QString path;
    path = dir->path();
    return path;
}

void listAndSortNatural(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    const QStringList filters = { QStringLiteral("*.jpg"), QStringLiteral("*.png") };
    PvFolderListTool record;
    for (auto _ : state) {
        const QStringList names = record.listPictureFilesWithEntryList(folder, filters);
        benchmark::DoNotOptimize(names.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline; with checkAccess also the one access check per file that leaving out unreadable
// files costs any listing.
void readdirPlainSort(benchmark::State &state, bool checkAccess)
{
    const QByteArray folder = QFile::encodeName(folderOf(int(state.range(0))));
    for (auto _ : state) {
        std::vector<std::string> names;
        if (DIR *dir = ::opendir(folder.constData())) {
            while (const dirent *entry = ::readdir(dir)) {
                if (entry->d_name[0] == '.'
                    && (entry->d_name[1] == '\0'
                        || (entry->d_name[1] == '.' && entry->d_name[2] == '\0')))
                    continue;
                if (checkAccess && ::faccessat(::dirfd(dir), entry->d_name, R_OK, 0) != 0)
                    continue;
                names.emplace_back(entry->d_name);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The natural sort alone, on a copy of the listed names in directory order.
void sortNaturalOnly(benchmark::State &state)
{
    const QStringList listed
        = QDir(folderOf(int(state.range(0)))).entryList(QDir::Files, QDir::NoSort);
    for (auto _ : state) {
        state.PauseTiming();
        QStringList names = listed;
        names.detach();
        state.ResumeTiming();
        PvFolderListTool::sortNatural(names, 0);
        benchmark::DoNotOptimize(names.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(listAndSortNatural)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readdirPlainSort, baseline, false)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readdirPlainSort, withAccessCheck, true)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sortNaturalOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
