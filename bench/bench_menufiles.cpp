// The menus' file work on 10,000 small files, each next to the desktop's own tool on the same
// files in the same run: moving them to the trash against `gio trash`, and pasting (copying into
// an empty folder without replacing) against `cp -n`. Everything is written below a temporary
// folder in /tmp, which also serves as the data folder holding the trash.

#include "actions/seams/TopMenuCloud.h"
#include "actions/workers/PvMultiDeletePicThread.h"
#include "actions/workers/PvMultiPastePicThread.h"
#include "platform/shell/FreedesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 10000;

class NoCloud : public TopMenuCloud
{
public:
    bool remove(const QList<qint64> &, bool) override { return true; }
    QString albumRemovePhoto(qint64, const QList<qint64> &, bool) override { return {}; }
};

QTemporaryDir &scratch()
{
    static QTemporaryDir dir(QStringLiteral("/tmp/photo-bench-menufiles-XXXXXX"));
    return dir;
}

// The trash lives in the scratch folder's "data", so both sides move within one file system.
void useScratchTrash()
{
    const QString data = scratch().filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    QDir(data + QStringLiteral("/Trash")).removeRecursively();
    QDir().mkpath(data);
}

QStringList makeFiles(const QString &name)
{
    const QString folder = scratch().filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QByteArray bytes(512, 'x');
    QStringList files;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = folder + QStringLiteral("/picture_%1.jpg").arg(i);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        files << path;
    }
    return files;
}

QString emptyFolder(const QString &name)
{
    const QString folder = scratch().filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// Runs the tool with the files as arguments, in batches that fit a command line.
void runTool(const QString &program, const QStringList &leading, const QStringList &files,
             const QStringList &trailing = {})
{
    for (int start = 0; start < files.size(); start += 1000) {
        QProcess process;
        process.start(program, leading + files.mid(start, 1000) + trailing);
        process.waitForFinished(-1);
    }
}

void trashThroughWorker(benchmark::State &state)
{
    platform::FreedesktopTrash trash;
    NoCloud cloud;
    for (auto _ : state) {
        state.PauseTiming();
        useScratchTrash();
        const QStringList files = makeFiles(QStringLiteral("to-trash"));
        state.ResumeTiming();
        PvMultiDeletePicThread worker(files, QString(), false, {}, trash, cloud);
        worker.start();
        worker.wait();
        if (worker.filesLeft() != 0)
            state.SkipWithError("files stayed outside the trash");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void trashThroughGio(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        useScratchTrash();
        const QStringList files = makeFiles(QStringLiteral("to-trash"));
        state.ResumeTiming();
        runTool(QStringLiteral("gio"), { QStringLiteral("trash") }, files);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void pasteThroughWorker(benchmark::State &state)
{
    const QStringList files = makeFiles(QStringLiteral("sources"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = emptyFolder(QStringLiteral("pasted"));
        state.ResumeTiming();
        PvMultiPastePicThread worker({ files, false }, target);
        worker.start();
        worker.wait();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void pasteThroughCp(benchmark::State &state)
{
    const QStringList files = makeFiles(QStringLiteral("sources"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = emptyFolder(QStringLiteral("pasted"));
        state.ResumeTiming();
        runTool(QStringLiteral("cp"), { QStringLiteral("-n") }, files, { target });
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

} // namespace

BENCHMARK(trashThroughWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(trashThroughGio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(pasteThroughWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(pasteThroughCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    // Whatever a tool writes beside itself lands in the scratch folder too.
    QDir::setCurrent(scratch().path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
