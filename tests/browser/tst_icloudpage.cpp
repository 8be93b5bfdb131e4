#include "actions/panel/PvICloudGuideWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PScrollArea.h"
#include "support/GridFakes.h"
#include "support/ViewRoad.h"

#include <QScrollBar>
#include <QTest>

namespace {

constexpr int kICloudPhotos = 3;
constexpr int kAllPictures = 0;

} // namespace

// The iCloud photos source without an iCloud photos folder: the middle pane shows the guide
// page in place of the grid, always as large as the pane.
class TestICloudPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }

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
