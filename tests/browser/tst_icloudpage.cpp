#include "actions/panel/PvICloudGuideWidget.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PScrollArea.h"
#include "support/GridFakes.h"
#include "support/ViewRoad.h"
#include "system/icloud/ICloudMgr.h"

#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kICloudPhotos = 3;
constexpr int kAllPictures = 0;

} // namespace

// The iCloud photos source: its row shows while the sync client counts as installed and lists
// the client's Photos folder; without that folder the middle pane shows the guide page in place
// of the grid, always as large as the pane.
class TestICloudPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    void cleanup() { ICloudMgr::instance()->onDetectFinished(false, QString()); }

    void installedClientsRowListsItsFolderUntilTheFolderGoes()
    {
        QTemporaryDir photos;
        const QString picture = photos.filePath("sky.png");
        QVERIFY(viewroad::writeColourPicture(picture, QSize(60, 40), QColor(30, 90, 200), "PNG"));
        viewroad::FakeViewServices fakes;
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, fakes.services, QSize(1200, 800));
        QVERIFY(view);
        PvSubLabelTitle *row = view->sourcePane()->title(ListICloudPhotos);
        QVERIFY(row);
        QVERIFY(!row->isVisible());

        // The detection finds the client and its folder while the window is open.
        ICloudMgr::instance()->onDetectFinished(true, photos.path());
        QTRY_VERIFY(row->isVisible());
        viewroad::clickCentre(row);
        PvMiddleWidget *middle = view->middleWidget();
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::TopPage));
        QCOMPARE(view->sourcePane()->currentFolderPath(), photos.path());
        QVERIFY(viewroad::waitForLoadedCells(middle->grid(), 1, 20000));
        PvFilesListWidget *cell = viewroad::shownCell(*middle->grid(), picture);
        QVERIFY(cell);
        const QImage shown = cell->grab().toImage();
        QVERIFY(
            viewroad::nearColour(shown.pixelColor(shown.rect().center()), QColor(30, 90, 200), 12));

        // The folder is deleted: the row stays, but picking it again only shows the guide.
        QVERIFY(QDir(photos.path()).removeRecursively());
        viewroad::clickCentre(view->sourcePane()->title(ListAll));
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::TopPage));
        viewroad::clickCentre(row);
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::BottomPage));
        QVERIFY(middle->iCloudGuide()->isVisible());
    }

    void iCloudSourceShowsTheGuideAtThePanesSize()
    {
        viewroad::FakeViewServices fakes;
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, fakes.services, QSize(1200, 1000));
        QVERIFY(view);
        PvMiddleWidget *middle = view->middleWidget();
        PvICloudGuideWidget *guide = middle->iCloudGuide();
        QVERIFY(guide);
        QVERIFY(!guide->isVisible());

        middle->onClicked(QString(), QString(), kICloudPhotos);
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::BottomPage));
        QVERIFY(guide->isVisible());
        QCOMPARE(guide->size(), middle->size());
        QVERIFY(!guide->scrollArea()->verticalScrollBar()->isVisible());

        // A lower window makes the pane lower than the guide's column: the guide scrolls.
        window.resize(1200, 600);
        view->resize(window.size());
        QTRY_COMPARE(guide->size(), middle->size());
        QVERIFY(middle->height() < 862);
        QTRY_VERIFY(guide->scrollArea()->verticalScrollBar()->isVisible());

        middle->onClicked(QString(), QString(), kAllPictures);
        QCOMPARE(middle->outerIndex(), int(PvMiddleWidget::TopPage));
        QVERIFY(!guide->isVisible());
    }
};

QTEST_MAIN(TestICloudPage)
#include "tst_icloudpage.moc"
