// bench_thumbnails FOLDER [--workers N] [--warm]: makes the thumbnail of every picture of FOLDER
// the way the grid does (its queue, N workers, the desktop's thumbnail store under
// $XDG_CACHE_HOME) and exits. --warm expects the store filled by an earlier run and fails when
// anything had to be decoded. The last line is "thumbs/s <number>", to set beside
// shared/bench/peer-thumbnails.sh on the same folder.

#include "browser/thumbnails/LoadMultiRunnable.h"
#include "browser/thumbnails/MultiQueue.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <QThreadPool>
#include <atomic>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int workerCount = 2;
    bool warm = false;
    QString folder;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--workers") && i + 1 < arguments.size())
            workerCount = qMax(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == QLatin1String("--warm"))
            warm = true;
        else
            folder = arguments.at(i);
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: bench_thumbnails FOLDER [--workers N] [--warm]\n");
        return 2;
    }
    const QDir dir(folder);
    QList<ThumbnailRequest> requests;
    for (const QString &name :
         dir.entryList({ "*.jpg", "*.jpeg", "*.png", "*.JPG" }, QDir::Files, QDir::Name))
        requests.append({ dir.absoluteFilePath(name), 0 });

    QuietCloudAlbumService cloud;
    platform::FreedesktopThumbnailCache store;
    QThreadPool pool;
    pool.setMaxThreadCount(workerCount);
    MultiQueue queue(nullptr, cloud, false);
    std::atomic<int> made { 0 };
    std::atomic<int> failed { 0 };
    QList<LoadMultiRunnable *> workers;
    for (int i = 0; i < workerCount; ++i) {
        auto *worker = new LoadMultiRunnable(&queue, store, cloud, false);
        QObject::connect(
            worker, &LoadMultiRunnable::loadFinished, worker,
            [&](const QString &, const QSharedPointer<QImage> &image, const QSize &, bool) {
                if (!image)
                    ++failed;
                ++made;
            },
            Qt::DirectConnection);
        workers.append(worker);
    }
    QElapsedTimer timer;
    timer.start();
    for (LoadMultiRunnable *worker : qAsConst(workers))
        pool.start(worker);
    queue.push(QString(), requests);
    while (made.load() < requests.size())
        QThread::usleep(200);
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (LoadMultiRunnable *worker : qAsConst(workers))
        worker->stop();
    queue.wakeAll();
    pool.waitForDone();

    QTextStream out(stdout);
    out << "pictures " << requests.size() << " workers " << workerCount << " failed "
        << failed.load() << " decoded " << store.decodeCount() << " seconds " << seconds << "\n";
    out << "thumbs/s " << (seconds > 0 ? requests.size() / seconds : 0) << "\n";
    return warm && store.decodeCount() > 0 ? 1 : 0;
}
