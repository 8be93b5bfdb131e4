/*
 * Drives the paged panel the way a user would, by clicks, hover events and waiting, over a real
 * 1000x700 window. The application and the fake store last for the whole run, while settings,
 * window and panel are built afresh for each test, so page, timer and opacity start from their
 * defaults every time. Nearly every test calls triggerShow() first, because that is what starts
 * the page timer and clears the stored guide flags, and then checks the panel's own accessors or
 * the store behind it.
 */
#include "app/application/PhotoApplication.h"
#include "app/titlebar/PvChangedPageButton.h"
#include "app/titlebar/PvVersionButtonWidget.h"
#include "app/titlebar/PvVersionChangesLabel.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "tests/support/FakeSettingsStore.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QtTest>

class VersionChangesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsCentredOverTheWindow();
    void sideButtonsTurnAround();
    void manualTurnRestartsTheCount();
    void pagesTurnByThemselves();
    void secondShowKeepsPlaceAndTimers();
    void hoverRevealsBothSideButtons();
    void closeButtonHides();

private:
    // QTest::mouseClick aims at the centre of the whole widget unless given a point; this aims at
    // the centre of the contents, which lies elsewhere when a button's margins are uneven.
    QPoint visibleButtonCentre(QWidget *button) const { return button->contentsRect().center(); }

    // Declared first and so destroyed last: the settings built on it hold out no longer than the
    // store does.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PhotoApplication> m_app;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<PvVersionChangesLabel> m_panel;
    // Qt keeps a reference to argc and the argv pointers for the application's lifetime, so they
    // are members and not locals of initTestCase(). The array ends in a null pointer, as argv
    // must.
    int m_argc = 1;
    char m_name[24] = "tst_versionchanges";
    char *m_argv[2] = { m_name, nullptr };
};

void VersionChangesTest::initTestCase()
{
    // The store is installed before the application is built, so whatever reads settings during
    // start-up finds the fake one.
    platform::SettingsStore::setInstance(&m_store);
    m_app = std::make_unique<PhotoApplication>(m_argc, m_argv);
    m_app->setupStyle();
    // Fixes the scale at 1, since the tests compare exact pixel sizes and positions.
    setDpiScaleFactorOverride(1.0);
}

void VersionChangesTest::cleanupTestCase()
{
    // Reverse of the set-up: the application goes while the store is still installed, and only
    // then is the global pointer cleared, before the store itself dies with this object.
    m_app.reset();
    platform::SettingsStore::setInstance(nullptr);
}

void VersionChangesTest::init()
{
    m_settings = std::make_unique<PSettings>(m_store);
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(20, 30, 1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    TitleMenuServices services(*m_settings, *m_app);
    m_panel = std::make_unique<PvVersionChangesLabel>(services, m_window.get());
}

void VersionChangesTest::cleanup()
{
    // The panel was built on the window and the settings, so it goes first and the settings last.
    m_panel.reset();
    m_window.reset();
    m_settings.reset();
}

void VersionChangesTest::showsCentredOverTheWindow()
{
    QVERIFY(!m_panel->isVisible());
    QVERIFY(!m_panel->pagePicture().isNull());
    // The page is 692x435. The panel adds 48 each way, 24 left and right, 16 above and 32 below,
    // which gives the 740x483 expected once it is shown.
    QCOMPARE(m_panel->pagePicture().size(), QSize(692, 435));
    m_settings->setMouseWheelGuide(true);
    m_panel->triggerShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QCOMPARE(m_panel->size(), QSize(740, 483));
    const QPoint centre = m_window->mapToGlobal(m_window->rect().center());
    // 370 is half of 740 and 241 is half of 483 rounded down. The centre comes through
    // mapToGlobal, so it holds wherever the window really landed.
    QCOMPARE(m_panel->pos(), QPoint(centre.x() - 370, centre.y() - 241));
    QVERIFY(m_panel->pageTimer().isActive());
    // Showing the panel turns the flag set above back to false in the store.
    QVERIFY(!PluginSettings(m_store).value(QStringLiteral("mouseWheelGuide")).toBool());
    // The page is painted inside the margins, the margins stay clear.
    const QImage shown = m_panel->grab().toImage();
    // The margins' offset (24, 16) plus page point (346, 60) must give the same colour as that
    // point of the page picture itself.
    const QColor inside = shown.pixelColor(24 + 346, 16 + 60);
    QVERIFY(inside.alpha() == 255);
    QCOMPARE(inside, m_panel->pagePicture().pixelColor(346, 60));
}

void VersionChangesTest::sideButtonsTurnAround()
{
    m_panel->triggerShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    const QColor first = m_panel->pagePicture().pixelColor(10, 10);
    QTest::mouseClick(m_panel->previousButton(), Qt::LeftButton, Qt::NoModifier,
                      visibleButtonCentre(m_panel->previousButton()));
    // Going back from page 0 wraps to 2, the last of three pages, and the tab button whose id is
    // the page number follows.
    QCOMPARE(m_panel->currentPage(), 2);
    QVERIFY(m_panel->tabButtons()->button(2)->isChecked());
    QVERIFY(m_panel->pagePicture().pixelColor(10, 10) != first);
    QTest::mouseClick(m_panel->nextButton(), Qt::LeftButton, Qt::NoModifier,
                      visibleButtonCentre(m_panel->nextButton()));
    QCOMPARE(m_panel->currentPage(), 0);
    QCOMPARE(m_panel->pagePicture().pixelColor(10, 10), first);
    QTest::mouseClick(m_panel->tabButtons()->button(1), Qt::LeftButton);
    QCOMPARE(m_panel->currentPage(), 1);
}

void VersionChangesTest::manualTurnRestartsTheCount()
{
    QCOMPARE(m_panel->pageTimer().interval(), 4000);
    // With a minute to run, no page turns by itself during the test, and the waits of 300 ms show
    // clearly in the time left.
    m_panel->pageTimer().setInterval(60000);
    // A coarse timer of a minute reports its time left only roughly.
    m_panel->pageTimer().setTimerType(Qt::PreciseTimer);
    m_panel->triggerShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // Let some of the count run, so a restart shows as more time left.
    QTest::qWait(300);
    const int before = m_panel->pageTimer().remainingTime();
    QTest::mouseClick(m_panel->nextButton(), Qt::LeftButton, Qt::NoModifier,
                      visibleButtonCentre(m_panel->nextButton()));
    QVERIFY(m_panel->pageTimer().isActive());
    // About 59700 ms were left before the click; only a restart brings it back up towards 60000.
    QVERIFY(m_panel->pageTimer().remainingTime() > before);
    const int afterSide = m_panel->pageTimer().remainingTime();
    QTest::qWait(300);
    QTest::mouseClick(m_panel->tabButtons()->button(2), Qt::LeftButton);
    // Without a restart at least 300 ms more would be gone, leaving no more than afterSide - 300.
    QVERIFY(m_panel->pageTimer().remainingTime() > afterSide - 300);
}

void VersionChangesTest::pagesTurnByThemselves()
{
    // Polling may miss a page that lasts 10 ms, but the pages go round, so each awaited one comes
    // again. Reaching 0 after 2 shows the wrap.
    m_panel->pageTimer().setInterval(10);
    m_panel->triggerShow();
    QTRY_COMPARE(m_panel->currentPage(), 1);
    QTRY_COMPARE(m_panel->currentPage(), 2);
    QTRY_COMPARE(m_panel->currentPage(), 0);
}

void VersionChangesTest::secondShowKeepsPlaceAndTimers()
{
    m_panel->triggerShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // A spot away from the centre, so that a second centring would be noticed.
    m_panel->move(5, 6);
    const int timer = m_panel->pageTimer().timerId();
    m_settings->setUploadCloudGuide(true);
    m_panel->triggerShow();
    QCOMPARE(m_panel->pos(), QPoint(5, 6));
    // Starting a running QTimer again gives it a new id, so the same id means the count was left
    // alone.
    QCOMPARE(m_panel->pageTimer().timerId(), timer);
    // The flag is cleared even though the panel was already visible.
    QVERIFY(!PluginSettings(m_store).value(QStringLiteral("uploadCloudGuide")).toBool());
}

void VersionChangesTest::hoverRevealsBothSideButtons()
{
    m_panel->triggerShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QCOMPARE(m_panel->previousButton()->opacity(), 0.0);
    // Events are sent straight to the button, so the result doesn't depend on where the real
    // pointer is. Entering one button reveals both, and leaving it hides both, at once.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(m_panel->nextButton(), &enter);
    QCOMPARE(m_panel->previousButton()->opacity(), 1.0);
    QCOMPARE(m_panel->nextButton()->opacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_panel->nextButton(), &leave);
    QCOMPARE(m_panel->previousButton()->opacity(), 0.0);
    QCOMPARE(m_panel->nextButton()->opacity(), 0.0);
}

void VersionChangesTest::closeButtonHides()
{
    QSignalSpy hid(m_panel.get(), &PvVersionChangesLabel::signal_hid);
    m_panel->triggerShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QTest::mouseClick(m_panel->closeButton(), Qt::LeftButton);
    QCOMPARE(hid.size(), 1);
    QVERIFY(!m_panel->isVisible());
    QVERIFY(!m_panel->pageTimer().isActive());
    // Hiding a panel that is already hidden must not emit signal_hid a second time.
    m_panel->triggerHide();
    QCOMPARE(hid.size(), 1);
}

// No application is made by the macro, because initTestCase() builds its own and Qt allows only
// one at a time.
QTEST_APPLESS_MAIN(VersionChangesTest)
#include "tst_versionchanges.moc"
