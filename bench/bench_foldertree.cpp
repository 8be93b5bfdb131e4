// Opening a folder of many sub-folders in the folder tree, from the click on its row until the
// row of its last sub-folder stands in the laid-out tree, next to the floor of any listing of
// that level (the sub-folders listed and natural-sorted once). Above "maxlist" sub-folders, as
// here, each leaf is also asked for its pictures.

#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "cloud/placeholders/PvCloudMgr.h"
#include "foundation/folders/PvFolderListTool.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "platform/settings/SettingsStore.h"
#include "tests/browser/support/PaneFakes.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kListingLimitMs = 60000;

// One generated folder per size under /tmp, made on first use and removed at exit: numbered
// sub-folders, one picture in each.
QString folderOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/bench-foldertree-XXXXXX"));
        for (int n = 0; n < count; ++n) {
            const QString child = dir->filePath(QStringLiteral("folder %1").arg(n));
            QDir().mkdir(child);
            QFile(child + QStringLiteral("/IMG_0001.jpg")).open(QIODevice::WriteOnly);
        }
    }
    return dir->path();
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
    FakePaneHost host;
    PvCloudMgr cloud;
    QSharedPointer<ImageDirectory> directory { new ImageDirectory(formats) };
    World() { directory->init(QDir::tempPath(), true, false); }
};

World &world()
{
    static World shared;
    return shared;
}

// The section inside a scrolled pane as the source pane holds it, the folder as its only root.
struct Pane
{
    explicit Pane(const QString &folder)
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        World &w = world();
        section = new PvSubTitleWidget(w.host, w.cloud, w.settings, w.directory, ListThePC,
                                       { folder }, content);
        layout->addWidget(section);
        scroll.setWidget(content);
        scroll.setWidgetResizable(true);
        scroll.resize(240, 700);
        scroll.show();
        exposed = QTest::qWaitForWindowExposed(&scroll);
    }

    QScrollArea scroll;
    PvSubTitleWidget *section = nullptr;
    bool exposed = false;
};

// A running event loop, as in the program (QTest's waits sleep between their looks), looking
// every millisecond whether the listing has ended.
bool runUntilListed(const PvSubTitleWidget &section)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!section.isListing())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(kListingLimitMs, &loop, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

void clickToLastRow(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString folder = folderOf(count);
    const QString lastPath = folder + QStringLiteral("/folder %1").arg(count - 1);
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = std::make_unique<Pane>(folder);
        PvDirListSubLabel *root = pane->section->rows().first();
        state.ResumeTiming();
        QTest::mouseClick(root, Qt::LeftButton, Qt::NoModifier, root->rect().center());
        const bool finished = runUntilListed(*pane->section);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        state.PauseTiming();
        const QList<PvDirListSubLabel *> rows = pane->section->rows();
        complete = complete && pane->exposed && finished && rows.size() == count + 1
            && rows.last()->path() == lastPath && rows.last()->isVisible() && rows.last()->y() > 0;
        pane.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (!complete)
        state.SkipWithError("the last sub-folder's row was not placed");
    state.SetItemsProcessed(state.iterations() * count);
}

// A listed level closed and opened again: its rows are hidden and shown, not listed again.
void closeAndReopen(benchmark::State &state)
{
    const int count = int(state.range(0));
    Pane pane(folderOf(count));
    PvDirListSubLabel *root = pane.section->rows().first();
    QTest::mouseClick(root, Qt::LeftButton, Qt::NoModifier, root->rect().center());
    bool complete = runUntilListed(*pane.section);
    for (auto _ : state) {
        QTest::mouseClick(root, Qt::LeftButton, Qt::NoModifier, root->rect().center());
        QTest::mouseClick(root, Qt::LeftButton, Qt::NoModifier, root->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(&pane.scroll, QEvent::UpdateRequest);
    }
    complete = complete && pane.section->rows().last()->isVisible();
    if (!complete)
        state.SkipWithError("the rows were not shown again");
    state.SetItemsProcessed(state.iterations() * count);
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

} // namespace

BENCHMARK(clickToLastRow)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(closeAndReopen)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listAndSortOnce)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
