// Opening a folder of many sub-folders in the folder tree: the listing thread's reports from its
// start to its end as the GUI thread receives them, next to the floor of any listing of that
// level (the sub-folders listed and natural-sorted once) and to the least a report can cost
// (that floor plus one look into each sub-folder). Above "maxlist" sub-folders, as here, each
// leaf is also asked for its pictures.

#include "browser/folders/GetSubDirThread.h"
#include "foundation/folders/PvFolderListTool.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// One generated folder per size under /tmp, made on first use and removed at exit: numbered
// sub-folders, one picture in each.
const QString &folderOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/bench-subdirs-XXXXXX"));
        for (int n = 0; n < count; ++n) {
            const QString child = dir->filePath(QStringLiteral("folder %1").arg(n));
            QDir().mkdir(child);
            QFile(child + QStringLiteral("/IMG_0001.jpg")).open(QIODevice::WriteOnly);
        }
    }
    static QString path;
    path = dir->path();
    return path;
}

// Every setting at its default ("maxlist" 200), whatever the machine's settings say.
class DefaultSettings : public platform::SettingsStore
{
public:
    QVariant value(platform::SettingsScope, const QString &,
                   const QVariant &defaultValue) const override
    {
        return defaultValue;
    }
    bool contains(platform::SettingsScope, const QString &) const override { return false; }
    bool groupExists(platform::SettingsScope, const QString &) const override { return false; }
    QStringList childKeys(platform::SettingsScope, const QString &) const override { return {}; }
    void setValue(platform::SettingsScope, const QString &, const QVariant &) override { }
    void setValues(platform::SettingsScope, const QList<QPair<QString, QVariant>> &) override { }
    void remove(platform::SettingsScope, const QString &) override { }
};

struct World
{
    ImageFormats formats;
    DefaultSettings store;
    PSettings settings { store };
    QSharedPointer<ImageDirectory> directory { new ImageDirectory(formats) };
    World() { directory->init(QDir::tempPath(), true, false); }
};

World &world()
{
    static World shared;
    return shared;
}

void threadReports(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    World &w = world();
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

void listAndSortOnce(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    for (auto _ : state) {
        QStringList names = fileNamesOf(listSubFolders(folder));
        PvFolderListTool::sortNatural(names, 0);
        benchmark::DoNotOptimize(names.size());
    }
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
