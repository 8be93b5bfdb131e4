// Opening a folder of many sub-folders in the folder tree: the listing thread's reports from its
// start to its end as the GUI thread receives them, next to the floor of any listing of that
// level (the sub-folders listed and natural-sorted once) and to the least a report can cost
// (that floor plus one look into each sub-folder). Above "maxlist" sub-folders, as here, each
// leaf is also asked for its pictures.

#include "bench/support/SubFolderBench.h"
#include "browser/folders/GetSubDirThread.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <benchmark/benchmark.h>

using subfolderbench::folderOf;
using subfolderbench::listAndSortOnce;

namespace {

subfolderbench::ListingWorld &world()
{
    static subfolderbench::ListingWorld shared;
    return shared;
}

void threadReports(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    subfolderbench::ListingWorld &w = world();
    int reported = 0;
    for (auto _ : state) {
        GetSubDirThread thread(w.settings, w.directory, folder, 0, 16);
        QEventLoop loop;
        reported = 0;
        QObject::connect(&thread, &GetSubDirThread::subDirPath, &loop, [&reported] { ++reported; });
        QObject::connect(&thread, &GetSubDirThread::subDirFinished, &loop, &QEventLoop::quit);
        thread.start(QThread::InheritPriority);
        loop.exec();
    }
    if (reported != state.range(0))
        state.SkipWithError("not every sub-folder was reported");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every report says whether its folder has sub-folders and, above "maxlist", whether a leaf
// holds pictures: one look into each sub-folder at least.
void listSortAndLookIntoEach(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    for (auto _ : state) {
        QStringList names = fileNamesOf(listSubFolders(folder));
        PvFolderListTool::sortNatural(names, 0);
        int nonEmpty = 0;
        for (const QString &name : qAsConst(names))
            nonEmpty += QDir(folder + QLatin1Char('/') + name)
                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort)
                            .isEmpty()
                ? 0
                : 1;
        benchmark::DoNotOptimize(nonEmpty);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(threadReports)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listAndSortOnce)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(listSortAndLookIntoEach)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
