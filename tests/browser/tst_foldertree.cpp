#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/PaneFakes.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

namespace {

constexpr int kWaitMs = 10000;
constexpr int kRowStep = 32 + 4;

class BackupCloud : public QuietCloudAlbumService
{
public:
    int setAutoBackupFolder(const QString &folder, bool enable) override
    {
        switches.append(folder + (enable ? QStringLiteral(" on") : QStringLiteral(" off")));
        return result;
    }

    int result = 0;
    QStringList switches;
};

QString picturesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void makeFolders(const QString &parent, const QString &stem, int count)
{
    for (int n = 1; n <= count; ++n)
        QVERIFY(
            QDir().mkpath(parent + QStringLiteral("/%1%2").arg(stem).arg(n, 2, 10, QChar('0'))));
}

struct TreeWorld
{
    TreeWorld()
    {
        pane = new PvDirListWidget(host, cloud, login, settings, formats, &window);
        window.resize(240, 600);
        pane->resize(240, 600);
        window.show();
    }

    PvSubTitleWidget *section() const { return pane->folderSection(); }

    PvDirListSubLabel *row(const QString &path) const
    {
        for (PvDirListSubLabel *candidate : section()->rows())
            if (candidate->path() == path)
                return candidate;
        return nullptr;
    }

    int position(const QString &path) const
    {
        const QList<PvDirListSubLabel *> rows = section()->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->path() == path)
                return i;
        return -1;
    }

    // The paths of the rows directly after the row of path that lie deeper than it.
    QStringList descendants(const QString &path) const
    {
        const QList<PvDirListSubLabel *> rows = section()->rows();
        QStringList found;
        const int start = position(path);
        if (start < 0)
            return found;
        for (int i = start + 1; i < rows.size() && rows.at(i)->indent() > rows.at(start)->indent();
             ++i)
            found.append(rows.at(i)->path());
        return found;
    }

    // Clicks the row and waits until its listing, if one started, has placed every report.
    bool open(const QString &path)
    {
        PvDirListSubLabel *target = row(path);
        if (!target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        return QTest::qWaitFor([&] { return !section()->isListing(); }, kWaitMs);
    }

    QFileSystemWatcher *watcher() const { return section()->findChild<QFileSystemWatcher *>(); }

    int expectedHeight() const
    {
        int height = section()->title()->height();
        for (PvDirListSubLabel *candidate : section()->rows())
            if (candidate->isShown())
                height += kRowStep;
        return height;
    }

    FakePaneHost host;
    BackupCloud cloud;
    FakeLogin login;
    platform::FakeSettingsStore store;
    PSettings settings { store };
    ImageFormats formats;
    QWidget window;
    PvDirListWidget *pane = nullptr;
};

} // namespace

class TestFolderTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    void cleanupTestCase() { setDpiScaleFactorOverride(0); }

    void init()
    {
        QDir(picturesPath()).removeRecursively();
        QVERIFY(QDir().mkpath(picturesPath()));
    }

    // Opening a folder places one row per sub-folder directly below it, one level deeper and in
    // the folder order; opening one of those places its own rows right below it.
    void openingAFolderListsItsSubFoldersBelowIt()
    {
        const QString big = picturesPath() + "/big";
        makeFolders(big, "s", 50);
        makeFolders(big + "/s07", "t", 8);
        TreeWorld world;
        QVERIFY(world.open(picturesPath()));
        QCOMPARE(world.descendants(picturesPath()), QStringList { big });
        QVERIFY(world.open(big));

        QStringList level;
        for (int n = 1; n <= 50; ++n)
            level.append(big + QStringLiteral("/s%1").arg(n, 2, 10, QChar('0')));
        QCOMPARE(world.descendants(big), level);
        for (const QString &path : qAsConst(level)) {
            QCOMPARE(world.row(path)->indent(), world.row(big)->indent() + 8);
            QVERIFY(world.row(path)->isVisible());
        }
        QVERIFY(world.row(big + "/s07")->hasSubFolders());
        QVERIFY(!world.row(big + "/s08")->hasSubFolders());

        QVERIFY(world.open(big + "/s07"));
        const QStringList deeper = world.descendants(big + "/s07");
        QCOMPARE(deeper.size(), 8);
        QCOMPARE(deeper.first(), big + "/s07/t01");
        QCOMPARE(world.position(big + "/s08"), world.position(big + "/s07") + 9);
        QCOMPARE(world.section()->height(), world.expectedHeight());
        QCOMPARE(world.section()->selectedRow(), world.row(big + "/s07"));
    }

    // Closing and opening a listed folder hides and shows its rows without listing again; the
    // rows of a closed sub-folder stay hidden.
    void reopeningShowsTheRowsWithoutListingAgain()
    {
        const QString big = picturesPath() + "/big";
        makeFolders(big, "s", 5);
        makeFolders(big + "/s02", "t", 3);
        TreeWorld world;
        QVERIFY(world.open(picturesPath()));
        QVERIFY(world.open(big));
        QVERIFY(world.open(big + "/s02"));
        const int openHeight = world.section()->height();
        const int rowCount = world.section()->rows().size();

        // Closing s02 hides its three rows.
        QVERIFY(world.open(big + "/s02"));
        QCOMPARE(world.section()->height(), openHeight - 3 * kRowStep);
        // Closing big hides its five rows; reopening shows them again, s02's stay hidden.
        QVERIFY(world.open(big));
        QCOMPARE(world.section()->height(), openHeight - 8 * kRowStep);
        for (const QString &path : world.descendants(big))
            QVERIFY(!world.row(path)->isVisible());
        QVERIFY(world.open(big));
        QVERIFY(!world.section()->isListing());
        QCOMPARE(world.section()->rows().size(), rowCount);
        QCOMPARE(world.section()->height(), openHeight - 3 * kRowStep);
        QVERIFY(world.row(big + "/s05")->isVisible());
        QVERIFY(!world.row(big + "/s02/t01")->isVisible());
        QVERIFY(world.open(big + "/s02"));
        QVERIFY(world.row(big + "/s02/t01")->isVisible());
        QCOMPARE(world.section()->height(), openHeight);
    }

    // While a listing runs only the selected row answers a click: another row stays as it was,
    // the selected one stops the listing and closes, and the rows still reported stay hidden.
    void aListingIgnoresClicksOnOtherRows()
    {
        makeFolders(picturesPath(), "m", 3);
        TreeWorld world;
        QSignalSpy picked(world.section(), &PvSubTitleWidget::subDirClicked);
        PvDirListSubLabel *pictures = world.row(picturesPath());
        const QString downloads
            = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        PvDirListSubLabel *other = world.row(downloads);
        QVERIFY(other);
        QTest::mouseClick(pictures, Qt::LeftButton, Qt::NoModifier, pictures->rect().center());
        QVERIFY(world.section()->isListing());
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, other->rect().center());
        QCOMPARE(picked.size(), 1);
        QVERIFY(!other->isSelected());
        QVERIFY(!other->isExpanded());
        QVERIFY(!other->isListed());
        QCOMPARE(world.section()->selectedRow(), pictures);

        QTest::mouseClick(pictures, Qt::LeftButton, Qt::NoModifier, pictures->rect().center());
        QCOMPARE(picked.size(), 1);
        QVERIFY(!pictures->isExpanded());
        QVERIFY(QTest::qWaitFor([&] { return !world.section()->isListing(); }, kWaitMs));
        for (const QString &path : world.descendants(picturesPath()))
            QVERIFY2(!world.row(path)->isVisible(), qPrintable(path));
        QCOMPARE(world.section()->height(), world.expectedHeight());
    }

    // A folder made inside a listed folder gets its row at its place in the folder order; a
    // removed one loses its row and the rows below it.
    void rowsFollowFoldersMadeAndRemovedOnDisk()
    {
        const QString year = picturesPath() + "/2024";
        for (const char *month : { "apr", "jan", "may" })
            QVERIFY(QDir().mkpath(year + "/" + month));
        QVERIFY(QDir().mkpath(year + "/apr/week1"));
        QVERIFY(QDir().mkpath(year + "/jan/week1"));
        TreeWorld world;
        QVERIFY(world.open(picturesPath()));
        QVERIFY(world.open(year));
        QVERIFY(world.open(year + "/apr"));
        QVERIFY(world.open(year + "/jan"));
        QCOMPARE(world.descendants(year),
                 QStringList({ year + "/apr", year + "/apr/week1", year + "/jan",
                               year + "/jan/week1", year + "/may" }));

        QSignalSpy notices(world.watcher(), &QFileSystemWatcher::directoryChanged);
        QVERIFY(QDir().mkdir(year + "/feb"));
        QVERIFY(notices.wait(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(world.row(year + "/feb"), kWaitMs);
        // After apr's own rows, not between apr and them.
        QCOMPARE(world.descendants(year),
                 QStringList({ year + "/apr", year + "/apr/week1", year + "/feb", year + "/jan",
                               year + "/jan/week1", year + "/may" }));
        QCOMPARE(world.row(year + "/feb")->indent(), world.row(year)->indent() + 8);
        QVERIFY(world.row(year + "/feb")->isVisible());
        QCOMPARE(world.section()->height(), world.expectedHeight());

        notices.clear();
        QVERIFY(QDir(year + "/jan").removeRecursively());
        QVERIFY(notices.wait(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!world.row(year + "/jan"), kWaitMs);
        QCOMPARE(world.descendants(year),
                 QStringList({ year + "/apr", year + "/apr/week1", year + "/feb", year + "/may" }));
        QCOMPARE(world.section()->height(), world.expectedHeight());
    }

    // Collapsing "The PC" leaves its title and a small gap; expanding brings the rows back.
    void collapsingThePcLeavesTheTitle()
    {
        QVERIFY(QDir().mkpath(picturesPath() + "/2024"));
        TreeWorld world;
        QVERIFY(world.open(picturesPath()));
        const int fullHeight = world.section()->height();
        PvSubLabelTitle *title = world.section()->title();
        QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, title->rect().center());
        QCOMPARE(world.section()->height(), title->height() + 4);
        for (PvDirListSubLabel *row : world.section()->rows())
            QVERIFY(!row->isVisible());
        QCOMPARE(world.pane->currentTitleType(), int(ListThePC));
        QVERIFY(!world.section()->selectedRow());
        QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, title->rect().center());
        QCOMPARE(world.section()->height(), fullHeight);
        QVERIFY(world.row(picturesPath() + "/2024")->isVisible());
    }

    // Going to a folder four levels below a root opens each level and selects the folder.
    void goingToAFolderOpensEveryLevel()
    {
        const QString target = picturesPath() + "/a/b/c/d";
        QVERIFY(QDir().mkpath(target));
        QVERIFY(QDir().mkpath(picturesPath() + "/a/b/c2"));
        TreeWorld world;
        world.section()->goToLocation(target);
        QTRY_VERIFY_WITH_TIMEOUT(world.section()->selectedRow(), kWaitMs);
        QCOMPARE(world.section()->selectedRow()->path(), target);
        for (const QString &level : { picturesPath(), picturesPath() + "/a",
                                      picturesPath() + "/a/b", picturesPath() + "/a/b/c" }) {
            QVERIFY2(world.row(level)->isListed(), qPrintable(level));
            QVERIFY2(world.row(level)->isExpanded(), qPrintable(level));
        }
        QVERIFY(world.row(target)->isVisible());
        QVERIFY(world.row(target)->isSelected());
        QVERIFY(world.row(picturesPath() + "/a/b/c2"));
        QCOMPARE(world.section()->height(), world.expectedHeight());

        // Going up selects the ancestor among the rows above.
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        world.pane->onGoToLocation(picturesPath() + "/a/", QString());
        QCOMPARE(world.section()->selectedRow(), world.row(picturesPath() + "/a"));
        QVERIFY(!world.row(target)->isSelected());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), picturesPath() + "/a");
        // The current folder again does nothing.
        world.pane->onGoToLocation(picturesPath() + "/a", QString());
        QCOMPARE(clicked.size(), 1);
    }

    // A walk climbs at most 30 levels looking for a row to start from.
    void aWalkClimbsAtMostThirtyLevels_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("reachesTheRoot");
        QTest::newRow("30 levels") << 30 << true;
        QTest::newRow("31 levels") << 31 << false;
    }
    void aWalkClimbsAtMostThirtyLevels()
    {
        QFETCH(int, levels);
        QFETCH(bool, reachesTheRoot);
        QString target = picturesPath();
        for (int n = 0; n < levels; ++n)
            target += QStringLiteral("/l%1").arg(n);
        TreeWorld world;
        world.section()->goToLocation(target);
        QCOMPARE(world.row(picturesPath())->isListed(), reachesTheRoot);
        QVERIFY(QTest::qWaitFor([&] { return !world.section()->isListing(); }, kWaitMs));
        QVERIFY(!world.section()->selectedRow());
    }

    // A root matches only at a folder boundary: a sibling whose name starts like a root is
    // reached through "/", and the look-alike root stays closed.
    void aRootMatchesOnlyWholeFolders()
    {
        const QString lookAlike = picturesPath() + "que/deep";
        QVERIFY(QDir().mkpath(lookAlike));
        TreeWorld world;
        world.section()->goToLocation(lookAlike);
        QTRY_VERIFY_WITH_TIMEOUT(world.section()->selectedRow(), kWaitMs);
        QCOMPARE(world.section()->selectedRow()->path(), lookAlike);
        QVERIFY(!world.row(picturesPath())->isListed());
        QVERIFY(world.row(QStringLiteral("/"))->isListed());
        QVERIFY(QDir(picturesPath() + "que").removeRecursively());
    }

    void aPathUnderNoRootSelectsNothing()
    {
        TreeWorld world;
        world.section()->goToLocation(QStringLiteral("relative/folder"));
        QVERIFY(!world.section()->isListing());
        QVERIFY(!world.section()->selectedRow());
        for (PvDirListSubLabel *row : world.section()->rows())
            QVERIFY(!row->isListed());
    }

    // Switching a folder's backup needs the agreement; the answer of the cloud manager goes to
    // the function panel or becomes a hint.
    void switchingBackupReportsTheOutcome_data()
    {
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("tips");
        const QString path = QStringLiteral("/srv/photos");
        QTest::newRow("refused agreement")
            << false << 0 << QStringList() << QStringList() << QStringList();
        QTest::newRow("switched") << true << 0 << QStringList { path + " on" }
                                  << QStringList { path + " on" } << QStringList();
        QTest::newRow("refused by the cloud")
            << true << 3 << QStringList { path + " on" } << QStringList()
            << QStringList { "unSupport to cloud" };
    }
    void switchingBackupReportsTheOutcome()
    {
        QFETCH(bool, agreement);
        QFETCH(int, result);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, states);
        QFETCH(QStringList, tips);
        TreeWorld world;
        world.host.agreement = agreement;
        world.cloud.result = result;
        PvDirListSubLabel *row = world.row(picturesPath());
        emit row->autoUploadToCloud(QStringLiteral("/srv/photos"), true);
        QCOMPARE(world.host.agreementAsks, 1);
        QCOMPARE(world.cloud.switches, switches);
        QCOMPARE(world.host.backupStates, states);
        QCOMPARE(world.host.tips, tips);
    }

    // Showing a folder from elsewhere in the browser selects its row, scrolled into view.
    void locatingAFolderScrollsItsRowIntoView()
    {
        const QString big = picturesPath() + "/big";
        makeFolders(big, "s", 40);
        TreeWorld world;
        const QString last = big + "/s40";
        world.pane->locateFolder(last);
        QTRY_VERIFY_WITH_TIMEOUT(world.section()->selectedRow(), kWaitMs);
        QCOMPARE(world.section()->selectedRow()->path(), last);
        QCOMPARE(world.pane->currentTitleType(), int(ListThePC));
        QCOMPARE(world.pane->currentFolderPath(), last);
        PvDirListSubLabel *row = world.row(last);
        QTRY_VERIFY_WITH_TIMEOUT(!row->visibleRegion().isEmpty(), kWaitMs);
        QVERIFY(world.pane->scrollArea()->verticalScrollBar()->value() > 0);
    }

    // Folders that turn up above the selected row after a walk selected it push it down: it is
    // brought back into view, until the user scrolls the pane.
    void theWalkedToRowStaysInViewWhenRowsArriveAboveIt()
    {
        const QString target = picturesPath() + "/deep/x/target";
        QVERIFY(QDir().mkpath(target));
        TreeWorld world;
        world.pane->locateFolder(target);
        QTRY_VERIFY_WITH_TIMEOUT(world.section()->selectedRow(), kWaitMs);
        PvDirListSubLabel *row = world.section()->selectedRow();
        QCOMPARE(row->path(), target);
        QWidget *viewport = world.pane->scrollArea()->viewport();
        const auto rowInView = [&] {
            const QRect rect(row->mapTo(viewport, QPoint(0, 0)), row->size());
            return viewport->rect().contains(rect);
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowInView(), kWaitMs);

        // Sorted before "deep", so every new row lands between the root and the target, far more
        // than the pane's height of them.
        makeFolders(picturesPath(), "a", 30);
        const QString lastMade = picturesPath() + "/a30";
        QTRY_VERIFY_WITH_TIMEOUT(world.row(lastMade) && world.row(lastMade)->isVisible(), kWaitMs);
        QVERIFY(world.position(lastMade) < world.position(target));
        QTRY_VERIFY_WITH_TIMEOUT(rowInView(), kWaitMs);
        QCOMPARE(world.section()->selectedRow(), row);

        // Once the user turned the wheel, new rows above move the view no more.
        QScrollBar *bar = world.pane->scrollArea()->verticalScrollBar();
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPoint(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        const int userValue = bar->value();
        makeFolders(picturesPath(), "b", 30);
        const QString lastMadeAfterWheel = picturesPath() + "/b30";
        QTRY_VERIFY_WITH_TIMEOUT(
            world.row(lastMadeAfterWheel) && world.row(lastMadeAfterWheel)->isVisible(), kWaitMs);
        QCOMPARE(bar->value(), userValue);
    }
};

QTEST_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
