// Mouse events travel through the window system, so a move carries the pressed button.
#define QTEST_QPA_MOUSE_HANDLING

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/ApplicationShell.h"
#include "skin/widgets/PvBaseDialog.h"
#include "skin/widgets/PvPicComm.h"
#include "skin/widgets/SkinWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

namespace {

// The test's application object serves as the shell, with a main window the test sets.
class ShellApplication : public QApplication, public ApplicationShell
{
public:
    // QApplication keeps a reference to argc, so the caller's variable must outlive this object;
    // main() passes its own parameter.
    ShellApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
    }

    QWidget *mainWindow() const override { return m_mainWindow; }
    QString defaultEntryName() const override { return QStringLiteral("others"); }

    // Clears itself when the window is destroyed: parentlessDialogGoesOverTheMainWindow() keeps
    // its window on the stack, so that window is gone before cleanup() runs.
    QPointer<QWidget> m_mainWindow;
};

ShellApplication *shell()
{
    // The downcast is valid only because main() creates a ShellApplication; with another
    // application class it would be undefined behaviour.
    return static_cast<ShellApplication *>(QCoreApplication::instance());
}

class SizedDialog : public PvBaseDialog
{
public:
    explicit SizedDialog(QWidget *parent = nullptr)
        : PvBaseDialog(parent)
    {
        // The expected positions below are worked out from this size, the same one placement()
        // passes directly.
        setFixedSize(200, 100);
    }
};

class CountingPanel : public SkinWidget
{
public:
    int applied = 0;

protected:
    void applySkin() override { ++applied; }
};

} // namespace

class TestDialogBases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void placement_data();
    void placement();
    void parentlessDialogWithoutMainWindowIsCentredOnThePrimaryScreen();
    void parentlessDialogGoesOverTheMainWindow();
    void dialogGoesOverItsParentInsideTheScreen();
    void secondShowKeepsTheDraggedPlace();
    void onlyTheLeftButtonStartsADrag();
    void dialogIsPaintedWhite();

    void skinWidgetTurnsTheSkinEventIntoOneCall();

    void entryNames_data();
    void entryNames();
    void entryNamesByLaunchKind_data();
    void entryNamesByLaunchKind();
};

void TestDialogBases::initTestCase()
{
    // The tests that show a dialog expect margins of 25 and 36 pixels, which belong to scale 1.0;
    // the rows at 1.5 work with 37.5 and 54.
    setDpiScaleFactorOverride(1.0);
}

void TestDialogBases::cleanupTestCase()
{
    setDpiScaleFactorOverride(0);
}

// Qt Test runs this after each test function and data row, failed ones included, so one test's
// main window cannot attract the dialogs of the next.
void TestDialogBases::cleanup()
{
    shell()->m_mainWindow = nullptr;
}

// Each row places a 200 by 100 dialog. It is centred on the reference, or on the available area
// without one, and then held inside that area: 25 times the scale from the left and right, 36
// times the scale from the bottom, and no margin at the top.
void TestDialogBases::placement_data()
{
    QTest::addColumn<bool>("hasReference");
    QTest::addColumn<QRect>("reference");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 800, 600);
    QTest::newRow("no reference") << false << QRect() << screen << 1.0 << QPoint(300, 250);
    // Odd remainders round down: 10 + (801 - 200) / 2 gives 310 and 20 + (601 - 100) / 2 gives
    // 270.
    QTest::newRow("no reference, odd area")
        << false << QRect() << QRect(10, 20, 801, 601) << 1.0 << QPoint(310, 270);
    QTest::newRow("centred") << true << QRect(100, 100, 400, 300) << screen << 1.0
                             << QPoint(200, 200);
    // Centring gives x = (100 - 200) / 2 = -50, which the left margin raises to 25.
    QTest::newRow("left edge") << true << QRect(0, 100, 100, 100) << screen << 1.0
                               << QPoint(25, 100);
    // Centring gives x = 650, beyond the limit of 800 - 200 - 25 = 575.
    QTest::newRow("right edge") << true << QRect(700, 100, 100, 100) << screen << 1.0
                                << QPoint(575, 100);
    QTest::newRow("above the top")
        << true << QRect(300, -80, 100, 100) << screen << 1.0 << QPoint(250, 0);
    // Centring gives y = 550, beyond the limit of 600 - 100 - 36 = 464.
    QTest::newRow("bottom edge") << true << QRect(300, 550, 100, 100) << screen << 1.0
                                 << QPoint(250, 464);
    QTest::newRow("left edge at 1.5")
        << true << QRect(0, 100, 100, 100) << screen << 1.5 << QPoint(37, 100);
    // The limit is 800 - 200 - 37.5 = 562.5, cut to 562. Cutting the margin to 37 before
    // subtracting would give 563 and fail here.
    QTest::newRow("right edge at 1.5")
        << true << QRect(700, 100, 100, 100) << screen << 1.5 << QPoint(562, 100);
    QTest::newRow("bottom edge at 1.5")
        << true << QRect(300, 550, 100, 100) << screen << 1.5 << QPoint(250, 446);
    // Limits count from the area's own corner: the centred x of 740 is raised to 800 + 25 = 825.
    QTest::newRow("second screen") << true << QRect(790, 100, 100, 100) << QRect(800, 30, 1024, 738)
                                   << 1.0 << QPoint(825, 100);
}

void TestDialogBases::placement()
{
    QFETCH(bool, hasReference);
    QFETCH(QRect, reference);
    QFETCH(QRect, available);
    QFETCH(double, scale);
    QFETCH(QPoint, expected);
    const std::optional<QRect> shown
        = hasReference ? std::optional<QRect>(reference) : std::nullopt;
    QCOMPARE(PvBaseDialog::placement(shown, available, QSize(200, 100), scale), expected);
}

void TestDialogBases::parentlessDialogWithoutMainWindowIsCentredOnThePrimaryScreen()
{
    SizedDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(dialog.pos(),
             QPoint(available.left() + (available.width() - 200) / 2,
                    available.top() + (available.height() - 100) / 2));
}

void TestDialogBases::parentlessDialogGoesOverTheMainWindow()
{
    QWidget mainWindow;
    mainWindow.setGeometry(20, 40, 400, 300);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    shell()->m_mainWindow = &mainWindow;
    SizedDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read back from the shown window, because a window system may not honour the requested
    // position exactly. Centring then adds (400 - 200) / 2 and (300 - 100) / 2, both 100.
    const QPoint corner = mainWindow.mapToGlobal(QPoint(0, 0));
    QCOMPARE(dialog.pos(), QPoint(corner.x() + 100, corner.y() + 100));
}

void TestDialogBases::dialogGoesOverItsParentInsideTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget parent;
    // Close enough to the corner that both limits apply. On an 800 by 600 area the parent sits at
    // 739, 539; centring would put the dialog at 664, 514, and the limits pull it back to 575,
    // 464.
    parent.setGeometry(available.right() - 60, available.bottom() - 60, 50, 50);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    SizedDialog dialog(&parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Built from width and height because QRect::right() is left + width - 1, one pixel short of
    // the edge.
    QCOMPARE(dialog.pos(),
             QPoint(available.left() + available.width() - 200 - 25,
                    available.top() + available.height() - 100 - 36));
}

void TestDialogBases::secondShowKeepsTheDraggedPlace()
{
    SizedDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint placed = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&dialog, QPoint(40, 30));
    // The dialog moved under the pointer: the pointer is at the pressed point again.
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(dialog.pos(), placed + QPoint(30, 20));

    // Showing again must not repeat the placement, or the dialog would jump back from where the
    // user dragged it.
    dialog.hide();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pos(), placed + QPoint(30, 20));
}

void TestDialogBases::onlyTheLeftButtonStartsADrag()
{
    SizedDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint placed = dialog.pos();
    QTest::mousePress(&dialog, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&dialog, QPoint(40, 30));
    // The dialog has not moved, so the pointer is still at 40, 30 in its coordinates, unlike after
    // a real drag.
    QTest::mouseRelease(&dialog, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
    QCOMPARE(dialog.pos(), placed);

    // A right release ends a drag the left button started.
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&dialog, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    // The left button is still down during this move, so only the right release can have ended the
    // drag.
    QTest::mouseMove(&dialog, QPoint(50, 50));
    QCOMPARE(dialog.pos(), placed);
    // Releases the button still held, so that it does not carry over into the next test's mouse
    // events.
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
}

void TestDialogBases::dialogIsPaintedWhite()
{
    QPalette dark;
    // With a black window colour in the palette, white pixels can only come from the dialog's own
    // painting.
    dark.setColor(QPalette::Window, Qt::black);
    SizedDialog dialog;
    dialog.setPalette(dark);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(195, 95), QColor(Qt::white));
}

void TestDialogBases::skinWidgetTurnsTheSkinEventIntoOneCall()
{
    CountingPanel panel;
    skin::KEvent skinChanged;
    // sendEvent() returns what the receiver's event handling returned, so the panel must also
    // report the event as handled.
    QVERIFY(QApplication::sendEvent(&panel, &skinChanged));
    QCOMPARE(panel.applied, 1);
    QEvent other(QEvent::FontChange);
    QApplication::sendEvent(&panel, &other);
    QCOMPARE(panel.applied, 1);
}

void TestDialogBases::entryNames_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    // The index in this list is the position number, 0 to 41, so inserting or sorting entries
    // would shift the expectations after them. Names may repeat: "tips" stands at 10 and 20,
    // "toolbar" at 2 and 22.
    const QStringList names {
        "",
        "shortcut",
        "toolbar",
        "toolBarMenu",
        "rightclick",
        "rename",
        "zip",
        "format",
        "resize",
        "watermark",
        "tips",
        "appcenter",
        "appcenter_rightclick",
        "quickbar",
        "search",
        "textlink",
        "exprot",
        "picInfo",
        "infomenu",
        "rightclick_picInfo",
        "tips",
        "editmenu",
        "toolbar",
        "contextMenu",
        "thumbnail_rightclick",
        "quickbarhover",
        "multi_buttombar",
        "",
        "",
        "multitoolbar",
        "",
        "rightclick_submenu",
        "toolbarTransHoverMore",
        "appcenter_toolbar",
        "multi",
        "appcenter_doubleclick",
        "floatToolbar",
        "ai_toolbox_recommend",
        "ai_toolbox_recently",
        "toolbarTransHover",
        "others",
        "",
    };
    for (int position = 0; position < names.size(); ++position)
        QTest::addRow("%d", position) << position << names.at(position);
    // Below the range the name is empty; QString compares null and empty strings as equal, so
    // either passes.
    QTest::newRow("-1") << -1 << QString();
}

void TestDialogBases::entryNames()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(entryPositionName(position), name);
    // A new panel starts at position 0, and its telemetry name must agree with the free function
    // for the position set.
    PvPicComm panel;
    QCOMPARE(panel.entryPosition(), 0);
    panel.setEntryPosition(position);
    QCOMPARE(panel.telemetryEntryName(), name);
}

// The launch kind changes the name for some positions only: kind 1 turns both 4 and 23 into
// "contextMenu_attribute", kind 3 changes 23 but not 4, and 16 keeps its name under kind 1.
// Position 40 returns the default the caller passes.
void TestDialogBases::entryNamesByLaunchKind_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("launchKind");
    QTest::addColumn<QString>("name");
    QTest::newRow("4, kind 1") << 4 << 1 << "contextMenu_attribute";
    QTest::newRow("4, kind 3") << 4 << 3 << "rightclick";
    QTest::newRow("23, kind 1") << 23 << 1 << "contextMenu_attribute";
    QTest::newRow("23, kind 3") << 23 << 3 << "photo_previewpane";
    QTest::newRow("23, kind 0") << 23 << 0 << "contextMenu";
    QTest::newRow("40, given default") << 40 << 0 << "fallback";
    QTest::newRow("16, kind 1") << 16 << 1 << "exprot";
}

void TestDialogBases::entryNamesByLaunchKind()
{
    QFETCH(int, position);
    QFETCH(int, launchKind);
    QFETCH(QString, name);
    QCOMPARE(entryPositionName(position, launchKind, QStringLiteral("fallback")), name);
}

int main(int argc, char **argv)
{
    // Written out instead of QTEST_MAIN, which would create a plain QApplication and break the
    // cast in shell(). The application must exist before a test creates widgets.
    ShellApplication app(argc, argv);
    TestDialogBases test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogbases.moc"
