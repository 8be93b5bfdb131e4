/*
 * Drives the skin's buttons, their hover tips and the menu base through real painting, events and
 * mouse moves. One StyleCanvas serves the whole run: it is announced as the host, its style is
 * installed on the application, and tests read its option table and loader. Paint tests put a
 * recording style on one button, grab it and read the option that arrived. Command tests bind a
 * button to a PCommand, change the command and watch the button. Whoever switches the skin on the
 * shared loader must set it back.
 */
#include "FakeController.h"
#include "StyleCanvas.h"
#include "foundation/core/PCommand.h"
#include "skin/application/KEvent.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/CommandAppInfoButton.h"
#include "skin/widgets/CommandPushButton.h"
#include "skin/widgets/HoverTipPushButton.h"
#include "skin/widgets/KMenu.h"
#include "skin/widgets/KPushButton.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/UnderLinePushButton.h"
#include "support/RecordingStyle.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

enum class ButtonKind { LibraryText, LibraryIcon, SvgText, SvgIcon };

// The argument type picks the constructor: a QString is the button's text, while a plain char
// literal is an icon name.
std::unique_ptr<QPushButton> makeButton(ButtonKind kind)
{
    const int iconMode = 1;
    switch (kind) {
    case ButtonKind::LibraryText:
        return std::make_unique<skin::KPushButton>(QStringLiteral("Close"));
    case ButtonKind::LibraryIcon:
        return std::make_unique<skin::KPushButton>("close");
    case ButtonKind::SvgText:
        return std::make_unique<KSvgPushButton>(QStringLiteral("Close"), nullptr);
    case ButtonKind::SvgIcon:
        return std::make_unique<KSvgPushButton>("test-sun", QSize(16, 16), iconMode, nullptr);
    }
    // Reached only by a value outside the enum, which is possible because callers cast the kind
    // from an int.
    return nullptr;
}

// Looks up an option through the root's property of that name. A missing property, or one of
// another type, gives null. The result is a QObject pointer so that it can be compared with
// options of other static types.
QObject *optionNamed(PhotoOptionRoot &root, const char *name)
{
    return root.property(name).value<skin::KSkinOption *>();
}

// Finds a timer by its place among the owner's child timers. The hover tests take 0 as the show
// timer and 1 as the hide timer, so this depends on the order in which the button creates them. An
// index past the end gives null.
QTimer *timerOf(QObject *owner, int index)
{
    return owner->findChildren<QTimer *>().value(index);
}

} // namespace

class TestPushButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void buttonsReachTheStyle_data();
    void buttonsReachTheStyle();
    void libraryButtonSkinOption_data();
    void libraryButtonSkinOption();
    void libraryButtonGetsNoIconFromItsName();
    void opacityButtonPaintsThroughItsEffect();

    void commandButtonFollowsItsCommand();
    void parentlessCommandButtonNeverOpensAsWindow();
    void appInfoButton_data();
    void appInfoButton();
    void appInfoButtonFollowsItsCommand();

    void hoverTipShowsAndHides();
    void hoverTipClampsAtTheScreenEdge();
    void hoverTipKeptOpenByMarkedChild();

    void phantomIconsSurviveSkinSwitches();
    void underlineFollowsHoverOnlyWhenAsked();
    void menuBaseIsTranslucentFramelessPopup();

private:
    // Lives from initTestCase to cleanupTestCase and is shared by the tests between them.
    StyleCanvas *m_canvas = nullptr;
};

void TestPushButtons::initTestCase()
{
    m_canvas = new StyleCanvas;
    // The host is announced before its style goes to the application, so it is already in place
    // when widgets start to use that style.
    PhotoStyleHost::setCurrent(m_canvas);
    // The application takes ownership of a style it is given, hence release(); the canvas no
    // longer holds the style afterwards.
    QApplication::setStyle(m_canvas->style.release());
}

void TestPushButtons::cleanupTestCase()
{
    // Replacing the style first makes the application drop the canvas's style while the host
    // behind it still exists. Only then is the host withdrawn and the canvas deleted.
    QApplication::setStyle(QStringLiteral("Fusion"));
    PhotoStyleHost::setCurrent(nullptr);
    delete m_canvas;
}

// Six cases, each with the button up and held down. The alignment column is what the button is
// told, styleAlignment what the style must receive. Text buttons are expected with a border of 1,
// icon buttons with 0.
void TestPushButtons::buttonsReachTheStyle_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<uint>("element");
    QTest::addColumn<int>("styleAlignment");
    QTest::addColumn<int>("border");

    const uint library = uint(QStyle::CE_CustomBase) + 3;
    const uint svg = 0xF8000007;
    for (const bool down : { false, true }) {
        const QByteArray held = down ? " down" : " up";
        QTest::newRow("library text" + held)
            << int(ButtonKind::LibraryText) << down << 0 << library << 0 << 1;
        QTest::newRow("library icon" + held)
            << int(ButtonKind::LibraryIcon) << down << 0 << library << 0 << 0;
        QTest::newRow("svg text" + held) << int(ButtonKind::SvgText) << down << 2 << svg << 2 << 1;
        // An alignment kind of 7 or -1 must reach the style as 0, while 3 below and 2 above pass
        // through unchanged.
        QTest::newRow("svg icon, kind 7" + held)
            << int(ButtonKind::SvgIcon) << down << 7 << svg << 0 << 0;
        QTest::newRow("svg icon, kind -1" + held)
            << int(ButtonKind::SvgIcon) << down << -1 << svg << 0 << 0;
        QTest::newRow("svg icon, kind 3" + held)
            << int(ButtonKind::SvgIcon) << down << 3 << svg << 3 << 0;
    }
}

void TestPushButtons::buttonsReachTheStyle()
{
    QFETCH(int, kind);
    QFETCH(bool, down);
    QFETCH(int, alignment);
    QFETCH(uint, element);
    QFETCH(int, styleAlignment);
    QFETCH(int, border);

    std::unique_ptr<QPushButton> button = makeButton(ButtonKind(kind));
    // Only the SVG buttons have an alignment kind. For library buttons the cast gives null and the
    // column goes unused.
    if (auto *svg = qobject_cast<KSvgPushButton *>(button.get()))
        svg->setAlignmentKind(alignment);
    RecordingStyle recorder;
    button->setStyle(&recorder);
    button->resize(80, 30);
    button->setContentsMargins(1, 2, 3, 4);
    // Qt marks a checked button sunken; only a button held down may be drawn so.
    button->setCheckable(true);
    button->setChecked(true);
    button->setDown(down);
    // grab() renders the button at once without showing it, so the recorder is filled when the
    // call returns.
    button->grab();

    // value(0) gives 0 when nothing was recorded, so a button that never painted fails here
    // instead of reading out of range.
    QCOMPARE(recorder.controls.value(0), element);
    QCOMPARE(recorder.buttons.size(), 1);
    const SkinStyleOptionButton &option = recorder.buttons.first();
    QCOMPARE(bool(option.state & QStyle::State_Sunken), down);
    QCOMPARE(option.contentMode, styleAlignment);
    QCOMPARE(option.borderWidth, border);
    QCOMPARE(option.spacing, 4);
    QCOMPARE(option.margins, QMargins(1, 2, 3, 4));
    QCOMPARE(static_cast<QObject *>(option.skinOption), optionNamed(m_canvas->root, "PushButton"));
}

// Only the name of a push-button option is taken. Empty, null and unknown names, and names of
// other kinds of option, all lead back to "PushButton".
void TestPushButtons::libraryButtonSkinOption_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("push-button option")
        << QByteArray("OutPushButtonTitle") << QByteArray("OutPushButtonTitle");
    QTest::newRow("empty name") << QByteArray("") << QByteArray("PushButton");
    QTest::newRow("null name") << QByteArray() << QByteArray("PushButton");
    QTest::newRow("unknown name") << QByteArray("NoSuchOption") << QByteArray("PushButton");
    QTest::newRow("not a push-button option") << QByteArray("TitleBar") << QByteArray("PushButton");
}

void TestPushButtons::libraryButtonSkinOption()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    skin::KPushButton button(QStringLiteral("Close"));
    // Moves the button off its default first. A new button already uses "PushButton", so without
    // this the fallback rows would pass even if the second call did nothing.
    button.setSkinOption("OutPushButtonTitle");
    // constData() never returns null, not even for a null QByteArray, so the null row has to pass
    // nullptr explicitly to differ from the empty one.
    button.setSkinOption(name.isNull() ? nullptr : name.constData());
    QCOMPARE(static_cast<QObject *>(button.skinOption()),
             optionNamed(m_canvas->root, expected.constData()));
}

void TestPushButtons::libraryButtonGetsNoIconFromItsName()
{
    skin::KPushButton button("test-sun");
    QCOMPARE(button.iconName(), QStringLiteral("test-sun"));
    QVERIFY(button.icon().isNull());
    skin::KEvent skinChanged;
    // sendEvent delivers at once and returns what the button's event handling returned, so the
    // button must also report the event as handled. The icon can be checked right after.
    QVERIFY(QApplication::sendEvent(&button, &skinChanged));
    QVERIFY(button.icon().isNull());
}

void TestPushButtons::opacityButtonPaintsThroughItsEffect()
{
    OpacityPushButton button(QStringLiteral("cancle"));
    QCOMPARE(button.font().pixelSize(), 12);
    // The effect installed on the widget must be the very object the accessor returns; otherwise
    // changing its opacity would not show.
    QCOMPARE(button.graphicsEffect(), button.opacityEffect());
    QCOMPARE(button.opacityEffect()->opacity(), 1.0);
    RecordingStyle recorder;
    button.setStyle(&recorder);
    button.resize(60, 24);
    button.grab();
    // Painting through a graphics effect must not change the request: the style gets the same
    // element as for a library button.
    QCOMPARE(recorder.controls.value(0), uint(QStyle::CE_CustomBase) + 3);
}

void TestPushButtons::commandButtonFollowsItsCommand()
{
    // Declared before the window so that it is destroyed after the window and the button in it.
    QObject controller;
    auto *command = new PCommand(&controller, PCmdOpenFile);
    // Disabled before the button exists, so the check below shows that the button takes over the
    // command's present state and not just later changes.
    command->setEnabled(false);
    QWidget window;
    auto *button = new CommandPushButton(QStringLiteral("Open"), command, &window);
    button->setCheckable(true);
    button->setGeometry(10, 10, 80, 30);
    window.resize(200, 100);
    window.show();
    // isVisible() is true only once the parent window is shown as well, so the visibility checks
    // have to wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!button->isEnabled());
    QVERIFY(button->isVisible());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);

    command->setEnabled(true);
    command->setChecked(true);
    QVERIFY(button->isChecked());
    command->setChecked(false);
    // Commands keep their visibility; the signal is what bound widgets follow.
    emit command->visibleChanged(false);
    QVERIFY(button->isEnabled());
    QVERIFY(button->isHidden());
    QVERIFY(!button->isChecked());
    emit command->visibleChanged(true);
    QVERIFY(button->isVisible());

    QSignalSpy triggered(command, &PCommand::triggered);
    QTest::mouseClick(button, Qt::LeftButton);
    // The spy counts over the whole test: one click on the enabled button makes 1, and the click
    // after the command is disabled must leave it at 1.
    QCOMPARE(triggered.count(), 1);
    command->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
}

// A widget without a parent is a window of its own, so a button that simply followed its visible
// command would open on the desktop. It must stay hidden until it has a parent.
void TestPushButtons::parentlessCommandButtonNeverOpensAsWindow()
{
    QObject controller;
    auto *command = new PCommand(&controller, PCmdOpenFile);
    CommandPushButton button(QStringLiteral("Open"), command);
    QVERIFY(command->isVisible());
    QVERIFY(!button.isVisible());
    emit command->visibleChanged(true);
    QVERIFY(!button.isVisible());

    // Placed in a window, it shows as the command says.
    QWidget window;
    button.setParent(&window);
    // Showing the window also shows its children, unless they were hidden explicitly.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    emit command->visibleChanged(false);
    QVERIFY(button.isHidden());
    emit command->visibleChanged(true);
    QVERIFY(button.isVisible());
    // The window is declared after the button and so is destroyed first, deleting its children.
    // The button lives on the stack and must be taken out before that happens.
    button.setParent(nullptr);
}

// A click launches only with both a plug-in name and a controller; with either one missing it must
// do nothing.
void TestPushButtons::appInfoButton_data()
{
    QTest::addColumn<QString>("pluginName");
    QTest::addColumn<bool>("withController");
    QTest::addColumn<bool>("launched");
    QTest::newRow("plug-in entry") << QStringLiteral("photoconvert") << true << true;
    QTest::newRow("empty pluginName") << QString() << true << false;
    QTest::newRow("no controller") << QStringLiteral("photoconvert") << false << false;
}

void TestPushButtons::appInfoButton()
{
    QFETCH(QString, pluginName);
    QFETCH(bool, withController);
    QFETCH(bool, launched);

    FakeController controller;
    PhotoAppInfo entry;
    entry.name = QStringLiteral("Convert");
    entry.type = QStringLiteral("pluginApp");
    entry.pluginName = pluginName;
    entry.params = QStringLiteral("NoSuchCommand");
    QWidget window;
    auto *button = new CommandAppInfoButton(entry, withController ? &controller : nullptr, &window);
    button->setGeometry(10, 10, 80, 30);
    // These three values must arrive with the launch unchanged: the text as its source, the number
    // as its kind, and the "files" property as one string with its separators.
    button->setInfoText(QStringLiteral("multitoolbar"));
    button->setInfoKind(29);
    button->setProperty("files", QStringLiteral("/pictures/a.jpg|/pictures/b.png"));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No command of that name: the button keeps its own state.
    QVERIFY(button->isEnabled());
    QVERIFY(button->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(controller.appInfoRuns.size(), launched ? 1 : 0);
    // Nothing was recorded in these rows, so first() below would read from an empty list.
    if (!launched)
        return;
    const FakeController::AppInfoRun &run = controller.appInfoRuns.first();
    QCOMPARE(run.entry.pluginName, pluginName);
    QCOMPARE(run.entry.name, QStringLiteral("Convert"));
    QCOMPARE(run.source, QStringLiteral("multitoolbar"));
    QCOMPARE(run.kind, 29);
    QCOMPARE(run.files, QStringLiteral("/pictures/a.jpg|/pictures/b.png"));
}

void TestPushButtons::appInfoButtonFollowsItsCommand()
{
    FakeController controller;
    auto *command = new PCommand(&controller, PCmdOpenFile);
    command->setEnabled(false);
    // The entry's params name the command. It is registered under that name before the button is
    // made, so the button can find it and start out disabled.
    controller.commands.insert(QStringLiteral("OpenFile"), command);
    PhotoAppInfo entry;
    entry.params = QStringLiteral("OpenFile");
    QWidget window;
    auto *button = new CommandAppInfoButton(entry, &controller, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!button->isEnabled());
    QVERIFY(button->isVisible());
    command->setEnabled(true);
    emit command->visibleChanged(false);
    QVERIFY(button->isEnabled());
    QVERIFY(button->isHidden());
}

void TestPushButtons::hoverTipShowsAndHides()
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *button = new HoverTipPushButton(&window);
    button->setGeometry(20, 20, 60, 30);
    QWidget tip;
    tip.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    tip.resize(120, 50);
    // The first two numbers shift the tip right and down; the third adjusts the limit at the
    // screen's right edge.
    button->setTipWidget(&tip, 5, 3, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer *showTimer = timerOf(button, 0);
    QTimer *hideTimer = timerOf(button, 1);
    QCOMPARE(showTimer->interval(), 200);
    QCOMPARE(hideTimer->interval(), 200);

    // Starts away from the button, so that the next move really enters it.
    QTest::mouseMove(&window, QPoint(250, 150));
    QTest::mouseMove(button, QPoint(10, 10));
    // Entering only starts the show timer; the tip itself must not appear before that has run.
    QVERIFY(showTimer->isActive());
    QVERIFY(tip.isHidden());
    QTRY_VERIFY(tip.isVisible());
    // Below the button, offset by (5, 3), starting at the button's middle.
    const QPoint bottomLeft = button->mapToGlobal(button->rect().bottomLeft());
    // The 30 is half the button's width of 60. With the window at (100, 100), the button's bottom
    // left is (120, 149), as QRect's bottom edge is y + height - 1, so the tip belongs at (155,
    // 152).
    QCOMPARE(tip.pos(), QPoint(bottomLeft.x() + 5 + 30, bottomLeft.y() + 3));

    // Onto the tip: the tip stays. The offscreen platform reports no pointer crossing from one
    // window into another, so the tip gets the crossing events the window system would send.
    QTest::mouseMove(&window, QPoint(250, 150));
    QVERIFY(hideTimer->isActive());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(tip.mapToGlobal(QPoint(10, 10))));
    QApplication::sendEvent(&tip, &enter);
    // The hide timer started when the pointer left the button. Entering the tip has to stop it, or
    // the tip would vanish under the pointer.
    QVERIFY(!hideTimer->isActive());
    QVERIFY(tip.isVisible());

    // Off the tip: hidden once the hide timer ran.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tip, &leave);
    QVERIFY(hideTimer->isActive());
    QTRY_VERIFY(tip.isHidden());
}

// Puts the button so close to the right edge that the tip would not fit. On a screen with right()
// at 799, the window starts at 679, the button at 719 and its middle is 749. A tip 150 wide would
// end far outside, so it is moved left to 799 - 6 - 150 = 643.
void TestPushButtons::hoverTipClampsAtTheScreenEdge()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.setGeometry(screen.right() - 120, 100, 100, 100);
    auto *button = new HoverTipPushButton(&window);
    button->setGeometry(40, 10, 60, 30);
    QWidget tip;
    tip.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    tip.resize(150, 40);
    button->setTipWidget(&tip, 0, 0, -6);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(button, QPoint(10, 10));
    QTRY_VERIFY(tip.isVisible());
    QCOMPARE(tip.x(), screen.right() - 6 - 150);
}

void TestPushButtons::hoverTipKeptOpenByMarkedChild()
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *button = new HoverTipPushButton(&window);
    button->setGeometry(20, 20, 60, 30);
    QWidget tip;
    tip.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    tip.resize(120, 50);
    auto *marked = new QWidget(&tip);
    // The button recognises the child by this object name. While such a child is visible, the tip
    // must stay open even after the pointer has left.
    marked->setObjectName(QStringLiteral("HOVER_ON_WIDGET"));
    button->setTipWidget(&tip, 0, 0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(button, QPoint(10, 10));
    QTRY_VERIFY(tip.isVisible());
    QVERIFY(marked->isVisible());

    // A tip that is still visible proves nothing until the hide timer has fired, so the test waits
    // for the timeout itself.
    QSignalSpy hideRan(timerOf(button, 1), &QTimer::timeout);
    QTest::mouseMove(&window, QPoint(250, 150));
    QVERIFY(hideRan.wait());
    QVERIFY(tip.isVisible());

    marked->hide();
    // The earlier timeout is spent. The pointer has to enter and leave the button once more to
    // start the hide timer again, this time with the marked child hidden.
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(250, 150));
    QVERIFY(hideRan.wait());
    QVERIFY(tip.isHidden());
}

void TestPushButtons::phantomIconsSurviveSkinSwitches()
{
    // "test-moon" exists only in the dark skin's fixed set, "test-star" only in "testskin".
    const int iconMode = 1;
    KSvgPushButton phantom("test-moon", QSize(16, 16), iconMode, nullptr);
    QVERIFY(phantom.icon().isNull());
    // Takes effect at once: the icon must be there without any skin change event.
    phantom.setPhantomIcon(true);
    QVERIFY(!phantom.icon().isNull());
    KSvgPushButton skinned("test-star", QSize(16, 16), iconMode, nullptr);
    QVERIFY(skinned.icon().isNull());

    // Goes into the skin, out of it and back in, so both directions are covered. The phantom icon
    // must survive each step, while the other must come, go and come back.
    for (const QString &skin :
         { QStringLiteral("testskin"), QString(), QStringLiteral("testskin") }) {
        m_canvas->loader.setSkinName(skin);
        skin::KEvent skinChanged;
        QVERIFY(QApplication::sendEvent(&phantom, &skinChanged));
        QVERIFY(QApplication::sendEvent(&skinned, &skinChanged));
        QVERIFY(!phantom.icon().isNull());
        QCOMPARE(skinned.icon().isNull(), skin.isEmpty());
    }
    // The loader belongs to the shared canvas, so a skin left set here would leak into the tests
    // that follow.
    m_canvas->loader.setSkinName(QString());
}

void TestPushButtons::underlineFollowsHoverOnlyWhenAsked()
{
    QWidget window;
    window.resize(300, 100);
    // The second argument decides whether the underline waits for the pointer: false shows it all
    // the time, true only while hovered.
    auto *always = new UnderLinePushButton(&window, false);
    always->setText(QStringLiteral("More"));
    always->setGeometry(10, 10, 80, 30);
    auto *onHover = new UnderLinePushButton(&window, true);
    onHover->setText(QStringLiteral("Details"));
    onHover->setGeometry(150, 10, 80, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(always->borderWidth(), 0);
    QVERIFY(always->underlineVisible());
    QVERIFY(!onHover->underlineVisible());

    QTest::mouseMove(always, QPoint(5, 5));
    QVERIFY(always->underlineVisible());
    QTest::mouseMove(onHover, QPoint(5, 5));
    QVERIFY(always->underlineVisible());
    QVERIFY(onHover->underlineVisible());
    // This point lies between and below the buttons, which end at y 39, so the pointer leaves
    // onHover without entering the other one.
    QTest::mouseMove(&window, QPoint(120, 80));
    QVERIFY(!onHover->underlineVisible());

    // A disabled button must not show its underline even with the pointer on it.
    onHover->setEnabled(false);
    QTest::mouseMove(onHover, QPoint(5, 5));
    QVERIFY(!onHover->underlineVisible());
}

void TestPushButtons::menuBaseIsTranslucentFramelessPopup()
{
    const bool option = true;
    skin::KMenu menu(option);
    QVERIFY(menu.windowFlags() & Qt::Popup);
    QVERIFY(menu.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
    // The cast gives null both for a missing effect and for one of another type, so the next check
    // covers the two cases.
    const auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(menu.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->color(), QColor(0, 0, 0, 80));
    // With no offset the shadow spreads evenly on all sides instead of falling to one.
    QCOMPARE(shadow->offset(), QPointF(0, 0));
    // Compared with the style's own panel width rather than a fixed number, so the expected value
    // follows whichever style is installed.
    QCOMPARE(shadow->blurRadius(), qreal(menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth)));
}

QTEST_MAIN(TestPushButtons)
#include "tst_pushbuttons.moc"
