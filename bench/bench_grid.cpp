// The thumbnail grid offscreen in a 1920x1080 window with 88-pixel cells: listing a folder of
// 10,000 pictures to its last batch next to `ls -v` on the same folder, the GUI time of one
// batch, one wheel notch's layout, and scrolling to the end a notch at a time with painting.
// Thumbnails come from a store that has none, so the figures are the grid's own work.

#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "tests/browser/support/GridFakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kFolderSize = 10000;

const QString &pictureFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 1; i <= kFolderSize; ++i) {
            QFile file(dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
            file.open(QIODevice::WriteOnly);
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

struct EmptyStore : platform::ThumbnailCache
{
    QImage thumbnail(const QString &, int, QSize *size) override
    {
        *size = QSize(0, 0);
        return QImage();
    }
    QSize pictureSize(const QString &) override { return QSize(0, 0); }
};

// Hands every picture the thumbnail a real store would: 221 pixels wide.
struct FlatStore : platform::ThumbnailCache
{
    QImage thumbnail(const QString &, int edge, QSize *size) override
    {
        *size = QSize(4000, 3000);
        QImage image(edge, edge * 3 / 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    QSize pictureSize(const QString &) override { return QSize(4000, 3000); }
};

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

template<typename Store> struct Grid
{
    Grid()
    {
        host.windowSize = QSize(1920, 1080);
        host.cloud = &cloud;
        grid = std::make_unique<PvMultiPhotoArea>(services, nullptr, false);
        host.selection = [this] { return grid->selectedFiles(); };
        grid->show();
    }

    void listFolder()
    {
        grid->loadLocalFolder(pictureFolder(), 101, false);
        while (!grid->isListingFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    FakeGridHost host;
    Store store;
    GridServices services { formats, cloud, login, host, host, store };
    std::unique_ptr<PvMultiPhotoArea> grid;
};

void BM_ListFolderToLastBatch(benchmark::State &state)
{
    Grid<EmptyStore> world;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        world.listFolder();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["cells"] = world.grid->cells().size();
}

void BM_LsVersionSort(benchmark::State &state)
{
    const QString command = QStringLiteral("ls -v -1 '%1' > /dev/null").arg(pictureFolder());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// One batch of 100 arriving: state 0 is the first batch (its cells are made), 1 a batch past
// the cell pool (entries only).
void BM_OneBatch(benchmark::State &state)
{
    Grid<EmptyStore> world;
    world.listFolder();
    const QString folder = world.grid->folderKey();
    QStringList batch;
    for (int i = 0; i < 100; ++i)
        batch.append(folder + QStringLiteral("/extra%1.jpg").arg(i));
    for (auto _ : state) {
        state.PauseTiming();
        world.grid->loadLocalFolder(folder, 101, false);
        world.grid->stopListing();
        // The cells of the last pass are deleted later; without an event loop that is now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (state.range(0) == 1) {
            for (int k = 0; k < 6; ++k)
                world.grid->onGetCurrentFiles(batch, folder);
        }
        state.ResumeTiming();
        world.grid->onGetCurrentFiles(batch, folder);
    }
}

void BM_WheelNotch(benchmark::State &state)
{
    Grid<EmptyStore> world;
    world.listFolder();
    QScrollBar *bar = world.grid->findChild<QScrollArea *>()->verticalScrollBar();
    const QPoint centre = world.grid->rect().center();
    int direction = -120;
    for (auto _ : state) {
        if (bar->value() >= bar->maximum() - 120)
            direction = 120;
        else if (bar->value() <= 0)
            direction = -120;
        QWheelEvent wheel(centre, world.grid->mapToGlobal(centre), QPoint(), QPoint(0, direction),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(world.grid.get(), &wheel);
    }
    state.counters["cells"] = world.grid->cells().size();
}

// The memory of the program with 10,000 pictures listed and every cell of the pool showing its
// thumbnail.
void BM_LoadedPoolMemory(benchmark::State &state)
{
    for (auto _ : state) {
        Grid<FlatStore> world;
        world.listFolder();
        const auto allLoaded = [&] {
            for (PvFilesListWidget *cell : world.grid->cells())
                if (!cell->isLoaded())
                    return false;
            return true;
        };
        while (!allLoaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.counters["cells"] = world.grid->cells().size();
        state.counters["rss_MB"] = residentKilobytes() / 1024.0;
    }
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Scrolling the 10,000 pictures from top to bottom a wheel notch at a time, each notch laid out
// and painted before the next: the median notch as wall time and as the GUI thread's CPU time
// (the figure that holds on a busy machine), the slowest notch, and the memory at the end. The
// thumbnails that arrive between two notches are drawn with the next one.
void BM_ScrollToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        Grid<FlatStore> world;
        world.listFolder();
        QScrollBar *bar = world.grid->findChild<QScrollArea *>()->verticalScrollBar();
        const QPoint centre = world.grid->rect().center();
        std::vector<double> wall;
        std::vector<double> cpu;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = threadCpuMs();
            QWheelEvent wheel(centre, world.grid->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(world.grid.get(), &wheel);
            world.grid->repaint();
            cpu.push_back(threadCpuMs() - cpuStart);
            wall.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
        state.counters["notches"] = double(wall.size());
        state.counters["median_ms"] = median(wall);
        state.counters["median_cpu_ms"] = median(cpu);
        state.counters["max_ms"] = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
        state.counters["cells"] = world.grid->cells().size();
        state.counters["rss_MB"] = residentKilobytes() / 1024.0;
    }
}

} // namespace

BENCHMARK(BM_ScrollToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadedPoolMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolderToLastBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LsVersionSort)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OneBatch)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setDpiScaleFactorOverride(1.0);
    MultiHelper::setCachedThumbnailCellSize(88);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
