/*
 * Drives the title strip without showing it on screen, by rendering it to an image, clicking its
 * button, sending it mouse and skin events, and reading back pixels, signals and the parent's
 * position. The first slot registers the resources and installs the canvas's style, on which the
 * later slots rely for icons and colours. The data slots feed rows to the tests of the same name.
 * The skin options hang off one shared canvas, so a test that changes them has to put them back.
 */
#include "StyleCanvas.h"
#include "resources/BuiltinResources.h"
#include "skin/application/KEvent.h"
#include "skin/application/KSApplication.h"
#include "skin/options/PhotoOptionWidgetTitle.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/WidgetTitle.h"
#include "tests/support/ImageColours.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The image starts fully transparent, so a pixel the widget leaves unpainted reads as transparent
// instead of as leftover memory.
QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Delivers the event synchronously, so its effects can be checked on return. The global position
// is worked out at the time of the call: once a drag has moved the window, the same local point
// maps to a different global one.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos)
{
    // The held buttons describe the state after the event, so a release reports none while a press
    // or a move reports the left one.
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once before the tests
// and cleanupTestCase once after them. A slot ending in _data supplies the rows for the test it is
// named after.
class TestWidgetTitle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void closeForm_data();
    void closeForm();
    void switchFormAlternates();
    void dragMovesTheParent_data();
    void dragMovesTheParent();
    void dragIsNotACaption();
    void skinChangeRecolours();
    void titleIcon_data();
    void titleIcon();

private:
    // Lives from initTestCase to cleanupTestCase, and keeps the root object whose properties hold
    // the skin options that the tests compare and change.
    StyleCanvas *m_canvas = nullptr;
};

void TestWidgetTitle::initTestCase()
{
    // Registered first, since the title picture is later read from a resource path.
    registerBuiltinResources();
    m_canvas = new StyleCanvas;
    // The application takes the style over.
    QApplication::setStyle(m_canvas->style.release());
}

// Setting another style makes the application delete the canvas's one, which therefore happens
// while the canvas still exists.
void TestWidgetTitle::cleanupTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    delete m_canvas;
}

void TestWidgetTitle::closeForm_data()
{
    QTest::addColumn<bool>("panelStyle");
    QTest::addColumn<QString>("closeIcon");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // The panel and the dialog look differ in icon and colours.
    QTest::newRow("panel") << true << "panelClose" << QColor(254, 254, 254) << QColor(69, 69, 69);
    QTest::newRow("dialog") << false << "dialogClose" << QColor(237, 237, 237)
                            << QColor(68, 78, 99);
}

// Checks the form with a single close button: its look per row, and that a click asks to close and
// does not report a switch.
void TestWidgetTitle::closeForm()
{
    QFETCH(bool, panelStyle);
    QFETCH(QString, closeIcon);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    WidgetTitle title(QStringLiteral("Details"), QString(), panelStyle);
    // Only the width is set; the height is passed back unchanged, so the next check sees the
    // height the title chose itself.
    title.resize(200, title.height());
    QCOMPARE(title.height(), 30);
    QVERIFY(!title.isDraggable());

    KSvgPushButton *button = title.button();
    QCOMPARE(button->iconName(), closeIcon);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->size(), QSize(30, 30));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // Compares pointers, so the button must use the very option object held by the canvas, not an
    // equal one.
    QCOMPARE(static_cast<QObject *>(button->skinOption()),
             m_canvas->root.property("PushButtonNoBg").value<skin::KSkinOption *>());
    QCOMPARE(title.titleLabel()->text(), QStringLiteral("Details"));
    QCOMPARE(title.titleLabel()->palette().color(QPalette::WindowText), text);

    const QImage image = render(title);
    QCOMPARE(image.pixelColor(1, 1), background);
    // The last pixel of the 200 x 30 strip lies in the button's 30-pixel square, so the strip's
    // colour must show through there too.
    QCOMPARE(image.pixelColor(199, 29), background);

    QSignalSpy closed(&title, &WidgetTitle::aboutToClose);
    QSignalSpy switched(&title, &WidgetTitle::switchStatus);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(switched.count(), 0);
}

// Checks the form whose button toggles: each click swaps the icon and sends the new state,
// starting from panelClose, and none asks to close.
void TestWidgetTitle::switchFormAlternates()
{
    WidgetTitle title(QStringLiteral("Panel"), true, QStringLiteral("panelClose"),
                      QStringLiteral("dialogClose"));
    QVERIFY(title.isDraggable());
    QCOMPARE(title.button()->iconName(), QStringLiteral("panelClose"));
    QSignalSpy closed(&title, &WidgetTitle::aboutToClose);
    QSignalSpy switched(&title, &WidgetTitle::switchStatus);

    const QStringList expectedIcons { "dialogClose", "panelClose", "dialogClose", "panelClose" };
    const QList<bool> expectedStates { true, false, true, false };
    for (int press = 0; press < expectedIcons.size(); ++press) {
        QTest::mouseClick(title.button(), Qt::LeftButton);
        QCOMPARE(title.button()->iconName(), expectedIcons.at(press));
        // Exactly one signal per click: after the third click, press is 2 and the count must be 3.
        QCOMPARE(switched.count(), press + 1);
        QCOMPARE(switched.at(press).at(0).toBool(), expectedStates.at(press));
    }
    QCOMPARE(closed.count(), 0);
}

void TestWidgetTitle::dragMovesTheParent_data()
{
    QTest::addColumn<bool>("switchForm");
    QTest::addColumn<bool>("makeDraggable");
    QTest::addColumn<int>("pressX");
    QTest::addColumn<QPoint>("expectedMove");
    // The strip is 200 wide; its rightmost 30 pixels belong to the button.
    QTest::newRow("close form stays put") << false << false << 20 << QPoint(0, 0);
    QTest::newRow("close form made draggable") << false << true << 20 << QPoint(15, 7);
    QTest::newRow("switch form drags") << true << false << 20 << QPoint(15, 7);
    // The button column starts at 200 - 30 = 170, so 169 is the last x that still drags.
    QTest::newRow("last pixel before the button") << true << false << 169 << QPoint(15, 7);
    QTest::newRow("press on the button column") << true << false << 170 << QPoint(0, 0);
}

// Presses, moves by (15, 7) and releases, then compares how far the parent window went. The events
// go straight to the title, so even the press at x = 170 reaches it and not the button, and the
// title itself has to turn it down.
void TestWidgetTitle::dragMovesTheParent()
{
    QFETCH(bool, switchForm);
    QFETCH(bool, makeDraggable);
    QFETCH(int, pressX);
    QFETCH(QPoint, expectedMove);
    QWidget window;
    window.setGeometry(100, 100, 200, 120);
    // Either form is a child of the window on the stack, which deletes it at the end of the row.
    WidgetTitle *title = switchForm
        ? new WidgetTitle(QStringLiteral("t"), true, QStringLiteral("panelClose"),
                          QStringLiteral("dialogClose"), &window)
        : new WidgetTitle(QStringLiteral("t"), QString(), true, &window);
    title->setGeometry(0, 0, 200, 30);
    if (makeDraggable)
        title->setDraggable(true);
    // Taken before the press, so the checks measure a distance and do not depend on where the
    // window was placed.
    const QPoint start = window.pos();

    const QPoint press(pressX, 10);
    sendMouse(title, QEvent::MouseButtonPress, press);
    sendMouse(title, QEvent::MouseMove, press + QPoint(15, 7));
    sendMouse(title, QEvent::MouseButtonRelease, press + QPoint(15, 7));
    QCOMPARE(window.pos() - start, expectedMove);

    // After the release further moves do nothing.
    sendMouse(title, QEvent::MouseMove, press + QPoint(40, 40));
    QCOMPARE(window.pos() - start, expectedMove);
}

void TestWidgetTitle::dragIsNotACaption()
{
    // The strip moves its window itself; were it to claim the caption as well, the window
    // manager would move the window a second time.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 200, 120);
    auto *title = new WidgetTitle(QStringLiteral("A title"), QString(), true, &window);
    title->setGeometry(0, 0, 200, 30);
    title->setDraggable(true);
    // Both points lie left of the button column at x = 170, one near the left edge and one further
    // along the strip. For neither may the hit test claim the point.
    for (const QPoint &point : { QPoint(12, 15), QPoint(120, 15) }) {
        long result = 0;
        QVERIFY(
            !skin::KSApplication::hitTest(&window, window.mapToGlobal(point), nullptr, &result));
    }
}

// The option is changed while the title already exists, so the new colours show up only if the
// title takes them over by the time the skin event has been handled.
void TestWidgetTitle::skinChangeRecolours()
{
    auto *option = qobject_cast<PhotoOptionWidgetTitle *>(
        m_canvas->root.property("WidgetTitle").value<skin::KSkinOption *>());
    QVERIFY(option);
    WidgetTitle title(QStringLiteral("t"), QString(), true);
    title.resize(120, 30);

    option->setBackground(QColor(10, 20, 30));
    option->setText(QColor(200, 100, 50));
    skin::KEvent skinChanged;
    QVERIFY(QApplication::sendEvent(&title, &skinChanged));
    QCOMPARE(title.titleLabel()->palette().color(QPalette::WindowText), QColor(200, 100, 50));
    QCOMPARE(render(title).pixelColor(1, 1), QColor(10, 20, 30));
    // An empty icon name leaves the icon label empty through skin changes.
    QVERIFY(title.iconLabel()->pixmap(Qt::ReturnByValue).isNull());
    // The option is shared through the canvas, so the defaults are restored for the tests that
    // follow.
    option->resetToDefaults();
}

void TestWidgetTitle::titleIcon_data()
{
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QSize>("expectedPixmap");
    QTest::addColumn<QColor>("ink");
    // Without an icon size the skin picture is shown at its own size (the fixture's 12 pixels,
    // squeezed into a 14-pixel label); with one the pool's icon is rendered at that size. The
    // light look keeps the icon's own ink (#36425A) under the primary role.
    const QImage picture(QStringLiteral(":/1x/titlePicture.png"));
    // The expected size and ink come from the picture itself, the ink from its middle pixel, so
    // the row follows the resource if that is redrawn.
    QTest::newRow("skin picture") << "titlePicture" << QSize() << picture.size()
                                  << picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QTest::newRow("pool icon") << "dialogClose" << QSize(20, 20) << QSize(20, 20)
                               << QColor(0x36, 0x42, 0x5A);
}

// A row with a default QSize, which is (-1, -1) and so not valid, keeps the title's own label size
// of 14 x 14. The pixmap is examined after a skin change, so the icon has to survive one.
void TestWidgetTitle::titleIcon()
{
    QFETCH(QString, iconName);
    QFETCH(QSize, iconSize);
    QFETCH(QSize, expectedPixmap);
    WidgetTitle title(QStringLiteral("t"), iconName, false);
    if (iconSize.isValid())
        title.setIconSize(iconSize);
    else
        QCOMPARE(title.iconLabel()->size(), QSize(14, 14));

    skin::KEvent skinChanged;
    QApplication::sendEvent(&title, &skinChanged);
    const QPixmap shown = title.iconLabel()->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), expectedPixmap);
    QFETCH(QColor, ink);
    QVERIFY(holdsColour(shown.toImage().convertToFormat(QImage::Format_ARGB32), ink));
}

// Generates a main function that creates a QApplication, which widgets need, and runs the slots.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWidgetTitle)
#include "tst_widgettitle.moc"
