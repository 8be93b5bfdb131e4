// ImageDirectory's listing of a generated picture folder until its list is ready, against the
// floor of the same job: readdir and the same natural sort in the same process.

#include "foundation/folders/PvFolderListTool.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <map>
#include <memory>

namespace {

// One generated folder per size, kept for the whole run: making 100,000 files dominates otherwise.
const QString &pictureFolder(int count)
{
    // Both maps live until the program ends, when each QTemporaryDir deletes its folder. Adding a
    // second size leaves references into a std::map valid, so the returned path stays usable.
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    static std::map<int, QString> paths;
    auto &folder = folders[count];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const char *suffixes[] = { "jpg", "png", "JPG", "heic", "webp" };
        // 7919 is prime and shares no factor with the sizes used, so each number below count
        // appears exactly once, but out of order. With 10000 files, i = 1 gives "IMG_7919 (1).png"
        // and i = 2 gives "IMG_5838 (2).JPG", which leaves the sort real work.
        for (int i = 0; i < count; ++i) {
            QFile file(folder->filePath(QStringLiteral("IMG_%1 (%2).%3")
                                            .arg(i * 7919 % count)
                                            .arg(i % 13)
                                            .arg(QLatin1String(suffixes[i % 5]))));
            file.open(QIODevice::WriteOnly);
        }
        paths[count] = folder->path();
    }
    return paths[count];
}

void imageDirectoryListing(benchmark::State &state)
{
    const QString &path = pictureFolder(int(state.range(0)));
    const ImageFormats formats;
    qsizetype listed = 0;
    for (auto _ : state) {
        auto model = std::make_unique<ImageDirectory>(formats);
        QEventLoop loop;
        // Connected before init so that no signal is missed. A quit only counts while the loop is
        // running, so the wait ends with a filesRefreshed delivered after exec has started.
        QObject::connect(model.get(), &ImageDirectory::filesRefreshed, &loop, &QEventLoop::quit);
        model->init(path, true, false);
        loop.exec();
        listed = model->files().size();
        // Tearing down the model and its list is kept out of the measured time.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = double(listed);
}

void readdirNaturalSort(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(pictureFolder(int(state.range(0))));
    qsizetype listed = 0;
    for (auto _ : state) {
        QStringList names;
        if (DIR *dir = ::opendir(path.constData())) {
            while (const dirent *entry = ::readdir(dir)) {
                // Skips exactly "." and ".."; other names that begin with a dot are kept and
                // counted.
                if (entry->d_name[0] == '.'
                    && (entry->d_name[1] == 0
                        || (entry->d_name[1] == '.' && entry->d_name[2] == 0)))
                    continue;
                names.append(QFile::decodeName(entry->d_name));
            }
            ::closedir(dir);
        }
        PvFolderListTool::sortNatural(names, 0);
        listed = names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["files"] = double(listed);
}

} // namespace

// Wall time is the figure here, because a thread waiting in an event loop uses almost no CPU time.
BENCHMARK(imageDirectoryListing)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(readdirNaturalSort)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
