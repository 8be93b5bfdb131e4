/*
 * Starts the application with no recorded guide and follows the album guide from its appearance to
 * its dismissal. The guide is searched for among the top-level widgets, since it opens by itself
 * some time after the window is exposed. Its place and the flashing of the cloud row are checked
 * while it is open, then a click ends it and the stored flag is read back.
 */
#include "actions/dialogs/PBeginnerGuideTip.h"
#include "app/application/PvMultiApplication.h"
#include "app/window/PMultiWindow.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KDcInfoC.h"
#include "skin/widgets/OpacityPushButton.h"
#include "tests/app/support/RecordingCollector.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QPointer>
#include <QtTest>

namespace {
constexpr int kWaitMs = 10000;

RecordingCollector g_collector;

// Returns null while no guide is visible, so it can be polled as a condition.
PBeginnerGuideTip *openGuide()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *guide = qobject_cast<PBeginnerGuideTip *>(widget); guide && guide->isVisible())
            return guide;
    }
    return nullptr;
}
} // namespace

// A first run of the program: a while after the main window shows, the album guide points at
// the source pane's cloud rows; once it ended it stays away.
class FirstRunGuideTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void guideComesAfterTheFirstShow();
    void cleanupTestCase();
};

void FirstRunGuideTest::initTestCase()
{
    QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
    setDpiScaleFactorOverride(1.0);
    // The key must be absent altogether, not merely false; settings left over from an earlier run
    // fail here.
    QVERIFY(!MultiHelper::PhotoLumigridSetting().contains(QStringLiteral("BeginnerGuideTipShow")));
}

void FirstRunGuideTest::guideComesAfterTheFirstShow()
{
    QCOMPARE(application()->startUp({}, QString()), 0);
    PMultiWindow *window = application()->multiWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PvDirListWidget *pane = window->photoView()->sourcePane();
    QVERIFY(pane);

    QTRY_VERIFY_WITH_TIMEOUT(openGuide(), kWaitMs);
    // The guide may be deleted once it is dismissed, and QPointer turns null then, which the wait
    // after the click relies on.
    QPointer<PBeginnerGuideTip> guide = openGuide();
    QCOMPARE(guide->parentWidget(), window);
    QVERIFY(pane->title(ListCloudPicture)->isFlashing());
    // The card sits beside the row it points at.
    const QWidget *row = pane->title(ListCloudPicture);
    const QPoint corner = row->mapToGlobal(row->rect().topRight());
    // The widget's position includes its shadow margin. With a shadow of 10 the widget sits at the
    // corner plus (-6, -10), so the card inside it begins 4 pixels right of the corner and level
    // with the row's top.
    QCOMPARE(guide->pos(), corner + QPoint(4 - guide->shadowWidth(), -guide->shadowWidth()));

    QTest::mouseClick(guide->leftButton(), Qt::LeftButton);
    QTRY_VERIFY(guide.isNull());
    QVERIFY(!pane->title(ListCloudPicture)->isFlashing());
    QVERIFY(
        MultiHelper::PhotoLumigridSetting().value(QStringLiteral("BeginnerGuideTipShow")).toBool());
}

void FirstRunGuideTest::cleanupTestCase()
{
    QVERIFY(QMetaObject::invokeMethod(application(), "onAboutToQuit"));
    // No event loop follows to carry out pending deleteLater() calls, so they are delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int main(int argc, char **argv)
{
    KDcInfoC::setInstance(&g_collector);
    FakeWebViewContainerFactory webViews;
    PvMultiApplication app(argc, argv, webViews);
    FirstRunGuideTest test;
    const int result = QTest::qExec(&test, argc, argv);
    // Taken out before the return, so the application's destructor, which runs after it, no longer
    // finds the collector.
    KDcInfoC::setInstance(nullptr);
    return result;
}

#include "tst_firstrunguide.moc"
