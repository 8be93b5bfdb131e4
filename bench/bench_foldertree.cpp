// Opening a folder of many sub-folders in the folder tree, from the click on its row until the
// row of its last sub-folder stands in the laid-out tree, next to the floor of any listing of
// that level (the sub-folders listed and natural-sorted once). Above "maxlist" sub-folders, as
// here, each leaf is also asked for its pictures.

#include "bench/support/SubFolderBench.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "tests/browser/support/PaneFakes.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

using subfolderbench::folderOf;
using subfolderbench::listAndSortOnce;

namespace {

constexpr int kListingLimitMs = 60000;

struct World : subfolderbench::ListingWorld
{
    FakePaneHost host;
    QuietCloudAlbumService cloud;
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
