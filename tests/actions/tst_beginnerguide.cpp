/*
 * Checks the two-step beginner guide: where its card sits, which target flashes, how it can end
 * and what it leaves in the settings and usage events. init() builds a fresh window with two
 * recording targets, a button and a scrolling list, and showGuide() opens the guide over them. The
 * tests then click, press, scroll, hide or delete something and compare the finished signal, the
 * targets' calls, the stored key and the events. Window and guide are rebuilt for each test, while
 * the canvas, settings and services last for the whole run.
 */
#include "actions/dialogs/PBeginnerGuideTip.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "resources/BuiltinResources.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/SkinIcons.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/skin/StyleCanvas.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

const QString kShownKey = QStringLiteral("BeginnerGuideTipShow");

// A place the guide points at: it records what the guide asked of it.
class RecordingTarget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Q_INVOKABLE makes these callable by name through the meta-object, so a caller needs no
    // knowledge of this class.
    Q_INVOKABLE void flashing() { calls << QStringLiteral("flashing"); }
    Q_INVOKABLE void stopFlashing() { calls << QStringLiteral("stopFlashing"); }

    QStringList calls;
};

enum Ending { Finish, Skip, PressElsewhere, PressOwnButton, ScrollBarMoves, FirstTargetHidden };

// A key that was not written reads as false, so a removed key and "not shown yet" are the same.
bool isShownKeySet()
{
    return MultiHelper::PhotoLumigridSetting().value(kShownKey, false).toBool();
}

// Renders the expected picture from the skin pool at 240 x 128, so it can be compared pixel by
// pixel with the guide's label.
QImage pictureOf(const QString &name)
{
    const QSize size(240, 128);
    return skinPoolIcon(name, size, 6).pixmap(size).toImage();
}

} // namespace

class TestBeginnerGuide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void endings_data();
    void endings();
    void nextMovesTheFlashingAndTheCard();
    void escapeDoesNothing();
    void destroyedTargetsAreSkipped_data();
    void destroyedTargetsAreSkipped();
    void picturesFollowTheSkin_data();
    void picturesFollowTheSkin();

private:
    // Shows a guide over the two targets of the main window and waits for it.
    PBeginnerGuideTip *showGuide();
    QStringList clicks() const;

    StyleCanvas *m_canvas = nullptr;
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    FakeDirListPane m_pane;
    FakePhotoView m_view;
    std::unique_ptr<FakeMultiWindow> m_window;
    FakeShell m_shell;
    RecordingCollector m_collector;
    std::unique_ptr<ScopedHelperServices> m_services;
    RecordingTarget *m_first = nullptr;
    RecordingTarget *m_second = nullptr;
    QPushButton *m_elsewhere = nullptr;
    QScrollArea *m_list = nullptr;
    // Becomes null by itself when the guide is deleted, so cleanup() can delete it in any case.
    QPointer<PBeginnerGuideTip> m_guide;
};

void TestBeginnerGuide::initTestCase()
{
    registerBuiltinResources();
    m_canvas = new StyleCanvas;
    PhotoStyleHost::setCurrent(m_canvas);
    // The application takes ownership of the style it is given, so the canvas has to let go of it;
    // otherwise it would be deleted twice.
    QApplication::setStyle(m_canvas->style.release());
    m_settings = std::make_unique<PSettings>(m_store);
    m_shell.settingsObject = m_settings.get();
    m_view.pane = &m_pane;
    HelperServices services;
    services.shell = &m_shell;
    services.collector = &m_collector;
    m_services = std::make_unique<ScopedHelperServices>(services);
}

// Setting another style makes the application delete the canvas's one, and this happens while the
// canvas still exists. Only then is the current host cleared and the canvas freed, so the host
// does not point at a deleted object.
void TestBeginnerGuide::cleanupTestCase()
{
    m_services.reset();
    QApplication::setStyle(QStringLiteral("Fusion"));
    PhotoStyleHost::setCurrent(nullptr);
    delete m_canvas;
}

// The main window: the two targets at the top left, a button below them, a scrolling list on
// the right; the guide opens beside the targets, clear of the button and the list.
void TestBeginnerGuide::init()
{
    // Some tests end with this key set and one changes the skin, so both are put back before the
    // window is built.
    MultiHelper::PhotoLumigridSetting().remove(kShownKey);
    m_settings->setSkin(QString());
    m_collector.events.clear();
    m_pane.scrolledToTop = 0;
    m_window = std::make_unique<FakeMultiWindow>();
    m_window->view = &m_view;
    m_shell.window = m_window.get();
    QWidget &window = m_window->window;
    window.setGeometry(0, 0, 700, 420);
    m_first = new RecordingTarget(&window);
    m_first->setGeometry(10, 10, 100, 30);
    m_second = new RecordingTarget(&window);
    m_second->setGeometry(10, 50, 100, 30);
    m_elsewhere = new QPushButton(QStringLiteral("elsewhere"), &window);
    m_elsewhere->setGeometry(10, 370, 80, 30);
    m_list = new QScrollArea(&window);
    m_list->setGeometry(500, 10, 150, 200);
    auto *content = new QWidget;
    // At 900 high in a 200 high area the content leaves a scroll range of roughly 700, so the
    // later values 40 and 80 both fit and really move the bar.
    content->setFixedSize(120, 900);
    m_list->setWidget(content);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The guide is a child of the window, so it goes first, and the shell drops its window pointer
// before the window is destroyed. The targets, the button and the list are the window's children
// and go with it.
void TestBeginnerGuide::cleanup()
{
    delete m_guide;
    m_shell.window = nullptr;
    m_window.reset();
}

// Null means the guide did not come up in time, so callers check the result before using it.
PBeginnerGuideTip *TestBeginnerGuide::showGuide()
{
    m_guide = new PBeginnerGuideTip(m_shell, m_first, m_second, &m_window->window);
    m_guide->show();
    if (!QTest::qWaitForWindowExposed(m_guide))
        return nullptr;
    return m_guide;
}

// The "click" fields of the guide's events after its "show".
QStringList TestBeginnerGuide::clicks() const
{
    QStringList result;
    for (const PostedEvent &event : m_collector.events) {
        // An event of another name replaces the whole result with one line naming it, so the
        // comparison fails and shows the culprit.
        if (event.name != QLatin1String("pcview_album_guide"))
            return { QStringLiteral("foreign event ") + event.name };
        if (event.fields.value("action") == QLatin1String("show"))
            result << QStringLiteral("[show]");
        else
            result << event.fields.value("click");
    }
    return result;
}

// Results are 1 for finishing, 2 for skipping or for a press or scroll elsewhere, and 0 when the
// first target is hidden. Only 1 and 2 set the key, so a guide closed by a hidden target is not
// marked as shown and posts no click event.
void TestBeginnerGuide::endings_data()
{
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("keySet");
    QTest::addColumn<QStringList>("clicks");
    // -1: the guide is still open.
    QTest::newRow("finish") << int(Finish) << 1 << true
                            << QStringList { "[show]", "next", "finish" };
    QTest::newRow("skip") << int(Skip) << 2 << true << QStringList { "[show]", "skip" };
    QTest::newRow("press elsewhere")
        << int(PressElsewhere) << 2 << true << QStringList { "[show]", "ignore" };
    QTest::newRow("press on its own button")
        << int(PressOwnButton) << -1 << false << QStringList { "[show]" };
    QTest::newRow("a list scrolls")
        << int(ScrollBarMoves) << 2 << true << QStringList { "[show]", "ignore" };
    QTest::newRow("first target hidden")
        << int(FirstTargetHidden) << 0 << false << QStringList { "[show]" };
}

void TestBeginnerGuide::endings()
{
    QFETCH(int, ending);
    PBeginnerGuideTip *guide = showGuide();
    QVERIFY(guide);
    QSignalSpy finished(guide, &QDialog::finished);
    QSignalSpy pressedElsewhere(m_elsewhere, &QPushButton::pressed);
    switch (Ending(ending)) {
    case Finish:
        // The same button is "Next" on the first step and "Finish" on the second, hence two
        // clicks.
        QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
        QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
        break;
    case Skip:
        QTest::mouseClick(guide->leftButton(), Qt::LeftButton);
        break;
    case PressElsewhere:
        QTest::mousePress(m_elsewhere, Qt::LeftButton);
        // The press ends the guide but must still reach the button under it.
        QCOMPARE(pressedElsewhere.count(), 1);
        QTest::mouseRelease(m_elsewhere, Qt::LeftButton);
        break;
    case PressOwnButton:
        QTest::mousePress(guide->leftButton(), Qt::LeftButton);
        // Pressed but not released, so this is no click yet: the guide must treat the press as its
        // own and stay open.
        QVERIFY(guide->leftButton()->isDown());
        break;
    case ScrollBarMoves:
        m_list->verticalScrollBar()->setValue(40);
        break;
    case FirstTargetHidden:
        m_first->hide();
        break;
    }

    QFETCH(int, result);
    QFETCH(bool, keySet);
    QFETCH(QStringList, clicks);
    if (result < 0) {
        QVERIFY(guide->isVisible());
        QCOMPARE(finished.count(), 0);
    } else {
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QVERIFY(!guide->isVisible());
        // However the guide ends, the first target must not be left flashing; when finishing, its
        // flashing already stopped at "Next".
        QCOMPARE(m_first->calls.last(), QStringLiteral("stopFlashing"));
    }
    QCOMPARE(isShownKeySet(), keySet);
    // The local list hides the method of the same name, so this-> is needed to call it.
    QCOMPARE(this->clicks(), clicks);
    QCOMPARE(m_pane.scrolledToTop, 1);

    // Once it ended it watches nothing more: another press or scroll ends nothing again.
    if (result >= 0) {
        QTest::mouseClick(m_elsewhere, Qt::LeftButton);
        // 80 differs from the 40 set in the scrolling case; the same value again would emit no
        // change and prove nothing.
        m_list->verticalScrollBar()->setValue(80);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(this->clicks(), clicks);
    }
}

void TestBeginnerGuide::nextMovesTheFlashingAndTheCard()
{
    PBeginnerGuideTip *guide = showGuide();
    QVERIFY(guide);
    const int s = guide->shadowWidth();
    // The window includes a shadow of width s, so s is taken off both ways to place the visible
    // card 4 pixels right of the target's edge. The first target's top right is (109, 10) in its
    // window; with s = 10 the guide starts at (103, 0) there and the card at (113, 10).
    const auto besideTarget = [s](QWidget *target) {
        return target->mapToGlobal(target->rect().topRight()) + QPoint(4 - s, -s);
    };
    // The shadow counts on both sides: with s = 10 this is 262 x 287.
    QCOMPARE(guide->size(), QSize(240 + 2 * s + 2, 266 + 2 * s + 1));
    QCOMPARE(guide->pos(), besideTarget(m_first));
    QCOMPARE(m_first->calls, QStringList { "flashing" });
    QVERIFY(m_second->calls.isEmpty());
    QVERIFY(guide->leftButton()->isVisible());
    QCOMPARE(guide->rightButton()->text(), QStringLiteral("Next"));
    QCOMPARE(guide->descriptionLabel()->text(), QStringLiteral("Drag and drop, simple backup."));

    QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
    QVERIFY(!guide->isFirstStep());
    // The first target must stop when the second starts, so only one flashes at a time.
    QCOMPARE(m_first->calls, QStringList({ "flashing", "stopFlashing" }));
    QCOMPARE(m_second->calls, QStringList { "flashing" });
    QVERIFY(!guide->leftButton()->isVisible());
    QCOMPARE(guide->rightButton()->text(), QStringLiteral("Finish"));
    QCOMPARE(guide->descriptionLabel()->text(),
             QStringLiteral("Click here to start creating an album."));
    QCOMPARE(guide->pos(), besideTarget(m_second));
    QVERIFY(guide->isVisible());
    // Reaching the second step is not enough; the key is set only when the guide ends.
    QVERIFY(!isShownKeySet());

    QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
    QCOMPARE(m_second->calls, QStringList({ "flashing", "stopFlashing" }));
}

void TestBeginnerGuide::escapeDoesNothing()
{
    PBeginnerGuideTip *guide = showGuide();
    QVERIFY(guide);
    QSignalSpy finished(guide, &QDialog::finished);
    // Escape is tried on both steps: the first pass then clicks "Next", and the second leaves the
    // guide open, so no result and no key are expected.
    for (int step = 1; step <= 2; ++step) {
        QTest::keyClick(guide, Qt::Key_Escape);
        QVERIFY(guide->isVisible());
        QCOMPARE(guide->isFirstStep(), step == 1);
        if (step == 1)
            QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
    }
    QCOMPARE(finished.count(), 0);
    QCOMPARE(clicks(), QStringList({ "[show]", "next" }));
    QVERIFY(!isShownKeySet());
}

void TestBeginnerGuide::destroyedTargetsAreSkipped_data()
{
    QTest::addColumn<bool>("destroyFirst");
    QTest::newRow("first target gone") << true;
    QTest::newRow("second target gone") << false;
}

void TestBeginnerGuide::destroyedTargetsAreSkipped()
{
    QFETCH(bool, destroyFirst);
    // Built here rather than with showGuide(), because the target has to be deleted between
    // construction and showing.
    m_guide = new PBeginnerGuideTip(m_shell, m_first, m_second, &m_window->window);
    RecordingTarget *kept = destroyFirst ? m_second : m_first;
    delete (destroyFirst ? m_first : m_second);
    m_guide->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_guide));
    QSignalSpy finished(m_guide, &QDialog::finished);
    // Both clicks are still needed with a target gone: the steps stay, and only the missing widget
    // is left out.
    QTest::mouseClick(m_guide->rightButton(), Qt::LeftButton);
    QTest::mouseClick(m_guide->rightButton(), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    // Whichever step the surviving target belongs to, it flashes once and is stopped once.
    QCOMPARE(kept->calls, QStringList({ "flashing", "stopFlashing" }));
    QVERIFY(isShownKeySet());
}

void TestBeginnerGuide::picturesFollowTheSkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("light") << "graphite"
                           << "lumigrid/guide_first"
                           << "lumigrid/guide_second";
    QTest::newRow("phantom") << "phantom"
                             << "lumigrid/guide_first_dark"
                             << "lumigrid/guide_second_dark";
}

void TestBeginnerGuide::picturesFollowTheSkin()
{
    QFETCH(QString, skin);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The skin is set before the guide is made, so its first picture already has to match.
    m_settings->setSkin(skin);
    PBeginnerGuideTip *guide = showGuide();
    QVERIFY(guide);
    const auto shown
        = [guide] { return guide->schematicLabel()->pixmap(Qt::ReturnByValue).toImage(); };
    // Two missing pictures would compare equal, so these checks first prove that the pictures
    // exist and differ between steps and between skins.
    QVERIFY(!pictureOf(first).isNull());
    QVERIFY(pictureOf(first) != pictureOf(second));
    QVERIFY(pictureOf("lumigrid/guide_first") != pictureOf("lumigrid/guide_first_dark"));
    QCOMPARE(shown(), pictureOf(first));
    QTest::mouseClick(guide->rightButton(), Qt::LeftButton);
    QCOMPARE(shown(), pictureOf(second));
}

QTEST_MAIN(TestBeginnerGuide)
#include "tst_beginnerguide.moc"
