/*
 * Drives the picture grid's backup and type filters: each test builds a FilterWorld, puts filter
 * numbers into the fake host, lists the home folder and then plays the classifier or the upload
 * check by emitting its answer signal. The fakes record what the grid asks, so a test that answers
 * first waits for the recorded request and reuses its key. With both filters on, the classifier is
 * asked first and only the pictures it leaves go to the upload check. The pictures written once in
 * initTestCase serve all tests, and their order in m_paths is the order expected of the listing.
 */
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/RecentFakes.h"
#include "tests/support/WalkingSearch.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;

// All pictures of the home folder in a grid whose toolbar filters the test sets; the classifier
// and the upload records answer only when the test makes them.
struct FilterWorld
{
    // With false the classifier and upload members of services are left as GridServices
    // initialises them, which gives the grid nobody to ask.
    explicit FilterWorld(bool withServices = true)
    {
        host.cloud = &cloud;
        host.kind = 0;
        login.user = QStringLiteral("u1");
        services.search = search.manager();
        if (withServices) {
            services.classifier = &classifier;
            services.uploads = &uploads;
        }
        grid = std::make_unique<PvMultiPhotoArea>(services, nullptr, false);
        grid->setFixedSize(410, 250);
    }
    // The grid has to go before the fakes it was built on. As the last member it would be
    // destroyed first anyway; the reset makes that order explicit.
    ~FilterWorld() { grid.reset(); }

    // The filters must be in the host before loading starts. Slot 0 holds the backup filter and
    // slot 1 the type filter, and 0 switches either off. The empty path asks for the home folder
    // listing instead of one directory.
    void list(int backup, int type)
    {
        host.filters[0] = backup;
        host.filters[1] = type;
        grid->loadLocalFolder(QString(), 0, false);
    }
    QStringList entries() const
    {
        QStringList paths;
        for (int i = 0; i < grid->entryCount(); ++i)
            paths.append(grid->entryAt(i).path);
        return paths;
    }

    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    FakeGridHost host;
    RecordingThumbnails thumbnails;
    FakeClassifier classifier;
    FakeUploadCheck uploads;
    WalkingSearch search;
    // Built from the members above it, so it has to stay below them and above grid. The one host
    // object fills two places.
    GridServices services { formats, cloud, login, host, host, thumbnails };
    std::unique_ptr<PvMultiPhotoArea> grid;
};

} // namespace

// The backup and type filters of the toolbar over the listing of all pictures.
class TestGridFilters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        QDir home = QDir::home();
        // mkpath also succeeds when the folder is already there, so a repeated run passes.
        QVERIFY(home.mkpath(QStringLiteral("Pictures")));
        for (int i = 0; i < 4; ++i) {
            const QString path = home.filePath(QStringLiteral("Pictures/p%1.jpg").arg(i));
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(path, "JPEG"));
            // Index i stands for p<i>.jpg, which lets the tests below name pictures by position.
            m_paths.append(path);
        }
    }

    void typeFilterKeepsItsGroup()
    {
        FilterWorld world;
        world.list(0, 2);
        // The listing runs on after list() returns, so the test waits for the request. Waiting for
        // the end of the listing would time out, because that needs the answer.
        QTRY_COMPARE_WITH_TIMEOUT(world.classifier.requests.size(), 1, kWaitMs);
        const RecordedRequest request = world.classifier.requests.first();
        QCOMPARE(request.paths, m_paths);
        QCOMPARE(request.userId, QStringLiteral("u1"));
        QVERIFY(!request.uploadedOnly);
        // The listing waits for the answer.
        QCoreApplication::processEvents();
        QVERIFY(!world.grid->isListingFinished());
        QCOMPARE(world.grid->entryCount(), 0);

        // An answer under an unknown key is dropped, even though its codes would let all four
        // pictures through.
        emit world.classifier.sigClassified(QStringLiteral("stale"), m_paths, { 4, 4, 4, 4 });
        QCOMPARE(world.grid->entryCount(), 0);
        // Code 4 is an invoice; a missing code counts as none.
        emit world.classifier.sigClassified(request.key, m_paths, { 4, 1, 4 });
        // Codes 4, 1, 4 for four pictures: p0 and p2 match, p1 has another code and p3 has none,
        // so two entries remain.
        QCOMPARE(world.entries(), (QStringList { m_paths.at(0), m_paths.at(2) }));
        QVERIFY(world.grid->isListingFinished());
        // With the backup filter at 0 the upload check is not asked at all.
        QVERIFY(world.uploads.requests.isEmpty());
    }

    void typeAndBackupFiltersAskBoth()
    {
        FilterWorld world;
        world.list(2, 2);
        QTRY_COMPARE_WITH_TIMEOUT(world.classifier.requests.size(), 1, kWaitMs);
        // Backup filter 2 already shows in the classifier's request; with backup 0 the same flag
        // is false.
        QVERIFY(world.classifier.requests.first().uploadedOnly);
        emit world.classifier.sigClassified(world.classifier.requests.first().key, m_paths,
                                            { 4, 4, 1, 4 });
        // The second request is made while the classifier's signal is being delivered, so no wait
        // is needed. Code 1 removed p2, which leaves p0, p1 and p3 to check.
        QCOMPARE(world.uploads.requests.size(), 1);
        const RecordedRequest check = world.uploads.requests.first();
        QCOMPARE(check.paths, (QStringList { m_paths.at(0), m_paths.at(1), m_paths.at(3) }));
        QVERIFY(!world.grid->isListingFinished());
        // The flags belong to check.paths by position, not to m_paths: the second one drops p1 and
        // the third keeps p3.
        emit world.uploads.fileUploaded(check.key, QStringLiteral("u1"), check.paths,
                                        { true, false, true });
        QCOMPARE(world.entries(), (QStringList { m_paths.at(0), m_paths.at(3) }));
        QVERIFY(world.grid->isListingFinished());
    }

    void backupFilter_data()
    {
        QTest::addColumn<int>("backup");
        QTest::addColumn<QString>("answerer");
        QTest::addColumn<QList<int>>("kept");
        // The answer is true, false, true, false for p0 to p3. Filter 1 keeps the false ones, 1
        // and 3; filter 2 keeps the true ones, 0 and 2.
        QTest::newRow("no backup") << 1 << "u1" << QList<int> { 1, 3 };
        QTest::newRow("has backup") << 2 << "u1" << QList<int> { 0, 2 };
        // The login is u1, so flags that arrive for u2 keep nothing, yet the listing still has to
        // finish.
        QTest::newRow("another user") << 2 << "u2" << QList<int>();
    }
    void backupFilter()
    {
        QFETCH(int, backup);
        QFETCH(QString, answerer);
        QFETCH(QList<int>, kept);
        FilterWorld world;
        // Connected before the listing starts, so that no early signal is missed.
        QSignalSpy noImage(world.grid.get(), &PvMultiPhotoArea::sigNoImage);
        world.list(backup, 0);
        QTRY_COMPARE_WITH_TIMEOUT(world.uploads.requests.size(), 1, kWaitMs);
        QVERIFY(world.classifier.requests.isEmpty());
        const RecordedRequest check = world.uploads.requests.first();
        QCOMPARE(check.paths, m_paths);
        emit world.uploads.fileUploaded(check.key, answerer, check.paths,
                                        { true, false, true, false });
        QStringList expected;
        for (int i : kept)
            expected.append(m_paths.at(i));
        QCOMPARE(world.entries(), expected);
        QVERIFY(world.grid->isListingFinished());
        // The signal comes exactly once when the filter leaves nothing and not at all otherwise.
        QCOMPARE(noImage.count(), kept.isEmpty() ? 1 : 0);
    }

    void filterSwitchedOffMeanwhileKeepsNothing()
    {
        FilterWorld world;
        world.list(0, 3);
        QTRY_COMPARE_WITH_TIMEOUT(world.classifier.requests.size(), 1, kWaitMs);
        // Host filter slot 2 changes between the request and its answer. The late answer must then
        // add no entries but still end the listing.
        world.host.filters[2] = 1;
        emit world.classifier.sigClassified(world.classifier.requests.first().key, m_paths,
                                            { 9, 9, 9, 9 });
        QCOMPARE(world.grid->entryCount(), 0);
        QVERIFY(world.grid->isListingFinished());
    }

    void withoutTheServicesNothingPasses()
    {
        FilterWorld world(false);
        QSignalSpy noImage(world.grid.get(), &PvMultiPhotoArea::sigNoImage);
        world.list(1, 2);
        // Both filters are on but nobody can answer. The listing must end by itself, empty and
        // with one sigNoImage, instead of waiting forever.
        QTRY_VERIFY_WITH_TIMEOUT(world.grid->isListingFinished(), kWaitMs);
        QCOMPARE(world.grid->entryCount(), 0);
        QCOMPARE(noImage.count(), 1);
    }

    void noFilterListsEverything()
    {
        FilterWorld world;
        world.list(0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(world.grid->isListingFinished(), kWaitMs);
        QCOMPARE(world.entries(), m_paths);
        QVERIFY(world.classifier.requests.isEmpty());
        QVERIFY(world.uploads.requests.isEmpty());
    }

private:
    QStringList m_paths;
};

QTEST_MAIN(TestGridFilters)
#include "tst_gridfilters.moc"
