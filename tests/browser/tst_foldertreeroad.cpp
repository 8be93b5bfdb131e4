/*
 * Clicks through the folder tree of the real browsing view and checks it against folders written
 * to disk under the user's Pictures location. The test runs as one chain: it makes the folders and
 * pictures, shows the view, opens the rows level by level, checks the grid and the painted
 * highlight, then makes one more folder and expects the watcher to bring its row. Later stages
 * need the rows opened by the earlier ones, and waits stand where listings arrive late.
 */
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/ViewRoad.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using viewroad::clickCentre;

namespace {

constexpr int kWaitMs = 20000;
const QColor kSelectedFill(229, 240, 252);

// The alpha test keeps a nearly transparent pixel from passing for a fill on the strength of its
// colour channels alone.
bool near(const QColor &seen, const QColor &wanted)
{
    return viewroad::nearColour(seen, wanted, 8) && seen.alpha() > 200;
}

} // namespace

// The folder tree in the real browsing view: real clicks open the user's Pictures level by
// level, a month fills the grid, and a month made on disk gets its row.
class TestFolderTreeRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void clicksWalkThePicturesDownToAMonth()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString year = pictures + "/2024";
        QVERIFY(QDir().mkpath(year + "/jan"));
        QVERIFY(QDir().mkpath(year + "/feb"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(viewroad::writeColourPicture(year + QStringLiteral("/jan/day%1.jpg").arg(i + 1),
                                                 QSize(160, 120),
                                                 QColor::fromHsv(i * 100, 200, 200)));
        }

        // Declared before the window, so the fakes and settings are destroyed after it.
        viewroad::FakeViewServices fakes;
        platform::FakeSettingsStore settingsStore;
        PSettings settings { settingsStore };
        fakes.services.settings = &settings;
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, fakes.services, QSize(1000, 700));
        QVERIFY(view);
        PvSubTitleWidget *section = view->sourcePane()->folderSection();
        // Looks the row up afresh at each use, so that a wait notices a row that appears later.
        auto rowNamed
            = [section](const QString &name) { return viewroad::shownFolderRow(section, name); };

        QVERIFY(rowNamed("pictures"));
        clickCentre(rowNamed("pictures"));
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed("2024"), kWaitMs);
        clickCentre(rowNamed("2024"));
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed("jan") && rowNamed("feb"), kWaitMs);
        // Both month rows can be there before the section reports its listing over, so the next
        // click waits for that as well.
        QVERIFY(QTest::qWaitFor([&] { return !section->isListing(); }, kWaitMs));

        clickCentre(rowNamed("jan"));
        PvMultiPhotoArea *grid = view->middleWidget()->grid();
        QTRY_VERIFY_WITH_TIMEOUT(grid->isListingFinished() && grid->cells().size() == 3, kWaitMs);
        for (PvFilesListWidget *cell : grid->cells())
            QVERIFY(cell->path().startsWith(year + "/jan/"));
        QCOMPARE(view->sourcePane()->currentFolderPath(), year + "/jan");

        // The picked month is painted highlighted, its neighbour is not.
        const QImage shot = window.grab().toImage();
        // Samples near the row's left edge, halfway down, in window coordinates because the shot
        // is of the whole window.
        auto fillOf = [&](QWidget *row) {
            return shot.pixelColor(row->mapTo(&window, QPoint(4, row->height() / 2)));
        };
        QVERIFY2(near(fillOf(rowNamed("jan")), kSelectedFill),
                 qPrintable(fillOf(rowNamed("jan")).name()));
        QVERIFY(!near(fillOf(rowNamed("feb")), kSelectedFill));

        auto *watcher = section->findChild<QFileSystemWatcher *>();
        QVERIFY(watcher);
        // The spy is connected before the folder is made, so the change notice cannot slip past
        // it.
        QSignalSpy notices(watcher, &QFileSystemWatcher::directoryChanged);
        QVERIFY(QDir().mkdir(year + "/mar"));
        QVERIFY(notices.wait(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed("mar"), kWaitMs);
        const QList<PvDirListSubLabel *> rows = section->rows();
        // The rows go by name, not by calendar: feb, jan, mar.
        QVERIFY(rows.indexOf(rowNamed("feb")) < rows.indexOf(rowNamed("jan")));
        QVERIFY(rows.indexOf(rowNamed("jan")) < rows.indexOf(rowNamed("mar")));
    }
};

QTEST_MAIN(TestFolderTreeRoad)
#include "tst_foldertreeroad.moc"
