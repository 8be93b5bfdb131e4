#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/thumbnails/ThumbnailClient.h"
#include "browser/thumbnails/ThumbnailService.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/RecentFakes.h"

#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;

void makeFiles(const QString &folder, const QString &prefix, int count)
{
    for (int i = 1; i <= count; ++i) {
        QFile file(QStringLiteral("%1/%2%3.jpg").arg(folder, prefix).arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// A one-pixel checkerboard exactly as large as asked: any scaling on the way to the screen
// would smear it to grey.
QImage checkerboard(int edge)
{
    QImage image(edge, edge, QImage::Format_RGB32);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return image;
}

// The store as the workers see it: every ask is recorded with its edge, and a closed gate holds
// the workers inside it.
class GatedStore : public platform::ThumbnailCache
{
public:
    QImage thumbnail(const QString &path, int edge, QSize *pictureSize) override
    {
        {
            QMutexLocker locker(&m_mutex);
            m_asked.append(path);
            m_edges.append(edge);
        }
        if (m_closed.loadAcquire())
            m_gate.acquire();
        *pictureSize = QSize(640, 640);
        return checkerboard(edge);
    }
    QSize pictureSize(const QString &) override { return QSize(640, 640); }

    void close() { m_closed.storeRelease(1); }
    void open()
    {
        m_closed.storeRelease(0);
        m_gate.release(1 << 20);
    }
    QStringList asked() const
    {
        QMutexLocker locker(&m_mutex);
        return m_asked;
    }
    QList<int> edges() const
    {
        QMutexLocker locker(&m_mutex);
        return m_edges;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_asked;
    QList<int> m_edges;
    QAtomicInt m_closed { 0 };
    QSemaphore m_gate;
};

// Grids of one window: they share the window's thumbnail service.
struct WindowWorld
{
    WindowWorld()
    {
        host.cloud = &cloud;
        login.user = QStringLiteral("u1");
        services.thumbnailService = &service;
    }
    ~WindowWorld()
    {
        store.open();
        grids.clear();
    }
    PvMultiPhotoArea &addGrid()
    {
        grids.push_back(std::make_unique<PvMultiPhotoArea>(services, nullptr, false));
        PvMultiPhotoArea &grid = *grids.back();
        grid.setFixedSize(410, 250);
        grid.show();
        return grid;
    }
    bool list(PvMultiPhotoArea &grid, const QString &folder)
    {
        grid.loadLocalFolder(folder, 101, false);
        return QTest::qWaitFor([&] { return grid.isListingFinished(); }, kWaitMs);
    }
    static bool allLoaded(const PvMultiPhotoArea &grid)
    {
        for (const PvFilesListWidget *cell : grid.cells()) {
            if (cell->isVisible() && !cell->isLoaded())
                return false;
        }
        return !grid.cells().isEmpty();
    }

    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    FakeGridHost host;
    GatedStore store;
    ThumbnailService service { store, cloud };
    GridServices services { formats, cloud, login, host, host, store };
    std::vector<std::unique_ptr<PvMultiPhotoArea>> grids;
};

} // namespace

class TestThumbnailService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    // Two grids on one folder while the workers are busy: each picture is made once and both
    // grids show it.
    void onePicturePerPathHoweverManyGridsAsk()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), QStringLiteral("img"), 30);
        WindowWorld world;
        world.store.close();
        PvMultiPhotoArea &first = world.addGrid();
        PvMultiPhotoArea &second = world.addGrid();
        QVERIFY(world.list(first, dir.path()));
        QVERIFY(world.list(second, dir.path()));
        world.store.open();
        QVERIFY(QTest::qWaitFor([&] { return WindowWorld::allLoaded(first); }, kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return WindowWorld::allLoaded(second); }, kWaitMs));
        const QStringList asked = world.store.asked();
        for (const PvFilesListWidget *cell : second.cells())
            QCOMPARE(asked.count(cell->path()), 1);
    }

    // A folder left while its pictures were being made: what the workers finish for it reaches
    // neither the grid nor any of its cells.
    void leftFolderNeverReachesACell()
    {
        QTemporaryDir left;
        QTemporaryDir shown;
        makeFiles(left.path(), QStringLiteral("old"), 20);
        makeFiles(shown.path(), QStringLiteral("new"), 20);
        WindowWorld world;
        world.store.close();
        PvMultiPhotoArea &grid = world.addGrid();
        QSignalSpy delivered(grid.ensureThumbnailWorkers(), &ThumbnailClient::loaded);
        QVERIFY(world.list(grid, left.path()));
        QVERIFY(QTest::qWaitFor([&] { return !world.store.asked().isEmpty(); }, kWaitMs));
        QVERIFY(world.list(grid, shown.path()));
        world.store.open();
        QVERIFY(QTest::qWaitFor([&] { return WindowWorld::allLoaded(grid); }, kWaitMs));
        QVERIFY(world.store.asked().first().startsWith(left.path()));
        QVERIFY(!delivered.isEmpty());
        for (const QList<QVariant> &arguments : qAsConst(delivered))
            QVERIFY2(arguments.at(0).toString().startsWith(shown.path()),
                     qPrintable(arguments.at(0).toString()));
        for (const PvFilesListWidget *cell : grid.cells())
            QVERIFY(!cell->path().startsWith(left.path()));
    }

    // The workers ask the upload records for each local picture on its own, for the user signed
    // in at that moment; signed out nothing is asked and nothing counts as uploaded.
    void workersTellWhichLocalPicturesAreOnTheCloud_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("signed in") << "u1";
        QTest::newRow("signed out") << "";
    }
    void workersTellWhichLocalPicturesAreOnTheCloud()
    {
        QFETCH(QString, user);
        QTemporaryDir dir;
        makeFiles(dir.path(), QStringLiteral("img"), 2);
        const QString uploaded = dir.filePath("img1.jpg");
        const QString local = dir.filePath("img2.jpg");
        GatedStore store;
        RecordingCloud cloud;
        FakeLogin login;
        login.user = user;
        FakeUploadCheck uploads;
        uploads.onCloud << uploaded;
        ThumbnailService service(store, cloud, &uploads, &login);
        ThumbnailClient client(service, false);
        QSignalSpy loaded(&client, &ThumbnailClient::loaded);
        client.push(QStringLiteral("grid"), { { uploaded }, { local } });
        QVERIFY(QTest::qWaitFor([&] { return loaded.size() == 2; }, kWaitMs));
        QMap<QString, bool> onCloud;
        for (const QList<QVariant> &arguments : qAsConst(loaded))
            onCloud.insert(arguments.at(0).toString(), arguments.at(3).toBool());
        const bool signedIn = !user.isEmpty();
        QCOMPARE(onCloud, (QMap<QString, bool> { { uploaded, signedIn }, { local, false } }));
        QMutexLocker locker(&uploads.mutex);
        QCOMPARE(uploads.asked.size(), signedIn ? 2 : 0);
        for (const auto &ask : qAsConst(uploads.asked)) {
            QCOMPARE(ask.first, user);
            QCOMPARE(ask.second.size(), 1);
        }
    }

    // The worker makes the thumbnail for the cell's device size, and the cell draws it as made:
    // the checkerboard comes through pixel for pixel.
    void thumbnailIsDrawnAtTheCellsDeviceSize()
    {
        QTemporaryDir dir;
        makeFiles(dir.path(), QStringLiteral("img"), 1);
        WindowWorld world;
        PvMultiPhotoArea &grid = world.addGrid();
        QVERIFY(world.list(grid, dir.path()));
        QVERIFY(QTest::qWaitFor([&] { return WindowWorld::allLoaded(grid); }, kWaitMs));
        PvFilesListWidget *cell = grid.cells().first();
        const int side = cell->width() - 6;
        QCOMPARE(world.store.edges(), QList<int> { side });
        const QImage shot = cell->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int left = (cell->width() - side) / 2;
        const int top = (cell->height() - side) / 2;
        // Clear of the rounded corners and the border.
        for (int y = top + 8; y < top + side - 8; ++y) {
            for (int x = left + 8; x < left + side - 8; ++x) {
                const QRgb expected
                    = (x - left + y - top) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                QCOMPARE(shot.pixel(x, y), expected);
            }
        }
    }
};

QTEST_MAIN(TestThumbnailService)
#include "tst_thumbnailservice.moc"
