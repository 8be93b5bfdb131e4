// The picture-size reader while the user moves through pictures: 100 requests in one second
// (one every 10 ms) over 20 large JPEGs, decoded the way the program does (the picture model
// through its production source). Reported: the decodes done, the time from the last request to
// the last picture's size arriving on the GUI thread, and one decode of that picture measured in
// the same run. Coalescing keeps that wait within two decodes: the one running when the last
// request comes, then the last picture. The pictures are made in a temporary folder and removed
// at exit.

#include "actions/panel/PhotoSizeGetMgr.h"
#include "actions/panel/WrapperSizeSource.h"
#include "foundation/services/LocalFileServices.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPictures = 20;
constexpr int kRequests = 100;
constexpr int kRequestGapMs = 10;
constexpr int kGiveUpMs = 60000;
const QSize kPictureSize(6000, 4000);

class DiskFiles : public LocalFileServices
{
public:
    bool isFileLocallyAvailable(const QString &path) const override
    {
        return QFileInfo(path).isFile();
    }
    bool isFolderBackupAllowed(const QString &) const override { return false; }
};

// The production source, counting the decodes it is asked for.
class CountingSource : public PictureSizeSource
{
public:
    explicit CountingSource(PictureSizeSource &source)
        : m_source(source)
    {
    }
    bool isFileLocallyAvailable(const QString &path) const override
    {
        return m_source.isFileLocallyAvailable(path);
    }
    QSize decodedSize(const QString &path) override
    {
        ++decodes;
        return m_source.decodedSize(path);
    }

    std::atomic<int> decodes { 0 };

private:
    PictureSizeSource &m_source;
};

// Camera-sized pictures with smooth areas and detail, so that they compress like photographs.
QImage photographLike(int index)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, kPictureSize.width(), kPictureSize.height());
    sky.setColorAt(0, QColor::fromHsv(index * 17 % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((index * 17 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919 + index * 104729) % kPictureSize.width();
        const int y = (i * 6007 + index * 7727) % kPictureSize.height();
        painter.setBrush(QColor::fromHsv((i * 37 + index * 11) % 360, 160, 180, 160));
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QPoint(x, y), 40 + i % 200, 30 + i % 150);
    }
    return image;
}

const QStringList &pictures()
{
    static QTemporaryDir folder;
    static QStringList paths;
    if (paths.isEmpty()) {
        for (int i = 0; i < kPictures; ++i) {
            const QString path = folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i + 1));
            if (!photographLike(i).save(path, "JPEG", 90))
                qFatal("cannot write %s", qPrintable(path));
            paths.append(path);
        }
    }
    return paths;
}

struct Reading
{
    ImageFormats formats;
    platform::LinkedPhotoKitLibrary photoKit;
    ImageServices services { formats, photoKit };
    DiskFiles files;
    WrapperSizeSource production { services, files };
};

void BM_HundredRequestsOverTwentyJpegs(benchmark::State &state)
{
    const QStringList &paths = pictures();
    Reading reading;
    const QString last = paths.at((kRequests - 1) % kPictures);
    double oneDecodeMs = 0;
    double lastSizeMs = 0;
    double decodes = 0;
    for (auto _ : state) {
        QElapsedTimer once;
        once.start();
        const QSize size = reading.production.decodedSize(last);
        oneDecodeMs += once.nsecsElapsed() / 1e6;
        if (size != kPictureSize) {
            state.SkipWithError("the last picture did not decode to its size");
            return;
        }

        CountingSource source(reading.production);
        auto reader = std::make_unique<PhotoSizeGetMgr>(source);
        QEventLoop loop;
        QElapsedTimer sinceLastRequest;
        qint64 lastSizeNs = -1;
        QObject::connect(reader.get(), &PhotoSizeGetMgr::sigFinished, &loop,
                         [&](const QString &path, const QSize &) {
                             if (path == last && sinceLastRequest.isValid()) {
                                 lastSizeNs = sinceLastRequest.nsecsElapsed();
                                 loop.quit();
                             }
                         });
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(kRequestGapMs);
        int sent = 0;
        QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
            const QString &path = paths.at(sent % kPictures);
            if (++sent == kRequests) {
                ticks.stop();
                sinceLastRequest.start();
            }
            reader->request(path);
        });
        ticks.start();
        QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
        loop.exec();
        reader.reset();
        if (lastSizeNs < 0) {
            state.SkipWithError("the last picture's size never arrived");
            return;
        }
        state.SetIterationTime(lastSizeNs / 1e9);
        lastSizeMs += lastSizeNs / 1e6;
        decodes += source.decodes.load();
    }
    const double runs = double(state.iterations());
    state.counters["decodes"] = decodes / runs;
    state.counters["one_decode_ms"] = oneDecodeMs / runs;
    state.counters["last_size_ms"] = lastSizeMs / runs;
    state.counters["x_one_decode"] = oneDecodeMs > 0 ? lastSizeMs / oneDecodeMs : 0;
}

} // namespace

BENCHMARK(BM_HundredRequestsOverTwentyJpegs)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
