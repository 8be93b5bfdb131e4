// Classifying pictures: 200 JPEGs of 4000 x 3000 through the classification client (decode,
// convert, scale to 224 x 224, the stand-in classifier) against Qt reading each picture and
// scaling it smoothly to 224 x 224, over the same files in the same run. Reported: pictures per
// second of both and their ratio (goal: classify within 1.2 times the plain decode and scale).
// The pictures are made in a temporary folder and removed at exit.
//   bench_classify [picture count]

#include "image/formats/ImageFormats.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/photokit/UnknownAgent.h"
#include "system/classify/ClassifyPluginHost.h"
#include "system/classify/PhotoAILib.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QSize kPictureSize(4000, 3000);

// The package is staged; its load is reported at once.
class StagedPlugins : public ClassifyPluginHost
{
public:
    // The signal is emitted inside the call, so a directly connected receiver has its answer
    // before requestPlugin returns.
    void requestPlugin(const QString &pluginName, int) override
    {
        emit pluginStatusChanged(pluginName, kPluginLoaded);
    }
};

// Camera-sized pictures with smooth areas and detail, so that they compress like photographs.
QImage photographLike(int index)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, kPictureSize.width(), kPictureSize.height());
    // Everything drawn derives from the index alone, so each run makes the same pictures. The
    // modulo keeps hues within 0 to 359: index 3 gives 51 here and 191 for the other end.
    sky.setColorAt(0, QColor::fromHsv(index * 17 % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((index * 17 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 120; ++i) {
        painter.setPen(QPen(QColor::fromHsv((index * 31 + i * 13) % 360, 180, 200), 3 + i % 7));
        // The remainders keep each centre inside the picture: for index 2 and i 10, x is 7524 %
        // 4000 = 3524 and y is 4296 % 3000 = 1296.
        painter.drawEllipse(QPoint((i * 733 + index * 97) % kPictureSize.width(),
                                   (i * 419 + index * 53) % kPictureSize.height()),
                            40 + i * 3, 30 + i * 2);
    }
    return image;
}

// Members are destroyed in reverse order, so the client in ai goes before the plug-in host,
// library and formats it was given. Keep ai declared after them.
struct World
{
    QTemporaryDir folder;
    QStringList paths;
    ImageFormats formats;
    platform::LinkedPhotoKitLibrary kit { [] { return QStringLiteral(PHOTO_BRIVANE_FOLDER); } };
    StagedPlugins plugins;
    std::unique_ptr<PhotoAILib, platform::ReleaseUnknown> ai;
    double classifyRate = 0.0;
    double decodeRate = 0.0;
};

// Points at the World local to main, since the benchmark functions receive nothing but their
// State; it must be set before makeWorld and the benchmarks run.
World *world = nullptr;

bool makeWorld(int count)
{
    if (!world->folder.isValid())
        return false;
    std::fprintf(stderr, "making %d pictures of %dx%d...\n", count, kPictureSize.width(),
                 kPictureSize.height());
    for (int i = 0; i < count; ++i) {
        const QString path = world->folder.filePath(QStringLiteral("p%1.jpg").arg(i));
        if (!photographLike(i).save(path, "JPEG", 90))
            return false;
        world->paths.append(path);
    }
    world->ai.reset(new platform::UnknownAgent<PhotoAILib>(
        PhotoAILib::Services { world->kit, world->formats, &world->plugins,
                               [] { return QStringLiteral(PHOTO_BRIVANE_FOLDER); } }));
    QEventLoop loop;
    // The staged host answers at once, so the update may be emitted before exec() starts, when a
    // direct quit() would be lost. Queued, the quit is delivered once the loop runs.
    QObject::connect(world->ai.get(), &PhotoAILib::sigUpdate, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    world->ai->onStartInit();
    loop.exec();
    // The loop ends on an update or after ten seconds; neither proves success, so readiness is
    // asked for separately.
    return world->ai->isReady();
}

void BM_Classify(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<int> codes = world->ai->classify(world->paths);
        // 200 pictures in 4000 ms give 50 per second; the minimum of 1 ms prevents a division by
        // zero.
        world->classifyRate = world->paths.size() * 1000.0 / qMax<qint64>(1, timer.elapsed());
        // The run is rejected only if all codes are -1, which an empty list also satisfies; one
        // other code is enough to keep it.
        if (codes.count(-1) == codes.size())
            state.SkipWithError("nothing was classified");
        benchmark::DoNotOptimize(codes);
    }
    state.counters["pictures/s"] = world->classifyRate;
}

void BM_ReadAndScale(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &path : qAsConst(world->paths)) {
            QImageReader reader(path);
            const QImage small
                = reader.read().scaled(224, 224, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Using the pixels keeps the compiler from dropping the scaling as unused work.
            benchmark::DoNotOptimize(small.constBits());
        }
        world->decodeRate = world->paths.size() * 1000.0 / qMax<qint64>(1, timer.elapsed());
    }
    state.counters["pictures/s"] = world->decodeRate;
}

// Benchmarks run in the order they are registered, so plain reading comes first. One iteration
// already covers the whole picture set, and wall time matches what the timers inside measure.
BENCHMARK(BM_ReadAndScale)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Classify)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the benchmark library's own flags by now, so the first argument left
    // is the count. Text that is no number converts to 0 and is raised to 1.
    const int count = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    World made;
    world = &made;
    if (!makeWorld(count)) {
        std::fprintf(stderr, "the pictures or the classifier could not be made ready\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // The ratio divides the reading rate by the classifying rate, which equals classifying time
    // over reading time: 60 read and 50 classified per second give 1.20. The lower bound covers a
    // rate left at 0 when a filter skips BM_Classify.
    std::printf("classify: %.1f pictures/s, read and scale: %.1f pictures/s, ratio %.2f "
                "(goal at most 1.20)\n",
                made.classifyRate, made.decodeRate,
                made.decodeRate / qMax(0.001, made.classifyRate));
    world = nullptr;
    return 0;
}
