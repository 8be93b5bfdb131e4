/*
 * Checks the skin kit's style-sheet builders and scroll areas by their text, their reaction to
 * events and their painted pixels. Text tests look for fragments in the built sheets, and
 * styleSheetsParse gives finished sheets to Qt's parser and fails on a complaint. Tests that need
 * skin colours create an OptionHost before the widget, because the lookup goes through the current
 * PhotoStyleHost. Pixel tests paint over a known underlay and compare single points. The current
 * host, the message handler and the DPI override are process-wide, so each is put back after use.
 */
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/PCommonScrollArea.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// The application side of the skin kit: an option tree with its built-in values.
class OptionHost : public PhotoStyleHost
{
public:
    // Declare the host before the widgets under test: locals are destroyed in reverse order, so
    // the widgets then go while the host is still current.
    OptionHost() { PhotoStyleHost::setCurrent(this); }
    // Hosts must not be nested, since the end of the inner one clears the entry for the outer one
    // too.
    ~OptionHost() override { PhotoStyleHost::setCurrent(nullptr); }
    PhotoOptionRoot *skinTable() override { return &root; }
    PhotoSkinResourceLoader *skinResourceLoader() override { return nullptr; }
    QString skinsFolderPath(int) override { return QString(); }

    // Writes into the tree and calls no widget, so a test can see who picks the change up. The
    // option must exist, as the found pointer is dereferenced at once; a misspelt property name
    // merely adds a dynamic property and leaves the colour as it was.
    void setOptionColour(const char *option, const char *property, const QColor &colour)
    {
        skin::findOption(&root, option)->setProperty(property, colour);
    }

    PhotoOptionRoot root;
};

// Collects the style-sheet parser's complaints while it lives.
class ParserWarnings
{
public:
    ParserWarnings()
    {
        // The list is static, so without this the complaints of one data row would count against
        // the next.
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&ParserWarnings::record);
    }
    ~ParserWarnings() { qInstallMessageHandler(m_previous); }
    static QStringList warnings() { return s_warnings; }

private:
    // Qt takes a plain function pointer as message handler, so this function and its list are
    // static. Messages that don't mention "stylesheet", in whatever case, are dropped and not
    // passed on to the previous handler.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            s_warnings << message;
    }
    static QStringList s_warnings;
    QtMessageHandler m_previous = nullptr;
};
QStringList ParserWarnings::s_warnings;

QImage rendered(QWidget *widget, const QColor &underlay)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(underlay);
    // DrawChildren alone leaves out the window background that render() adds by default. Where the
    // widget paints nothing itself, the underlay stays visible, which is how contentWidgetPaints
    // recognises transparency.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Forces the style sheet through the parser and polishes the widget with it.
void polishWith(QWidget *widget, const QString &styleSheet)
{
    widget->setStyleSheet(styleSheet);
    // Qt works out a widget's rules when it is polished or painted, so setting the sheet may
    // report nothing yet. Both steps run here, while the caller's collector is still installed.
    widget->ensurePolished();
    rendered(widget, Qt::white);
}

// Turns the wheel one notch down: -120 eighths of a degree are 15 degrees. sendEvent() delivers
// directly and returns after handling, without a hit test. The centre of fillArea()'s content is
// (50, 500), far below the visible 200 rows, and the event still arrives.
void sendWheel(QWidget *target)
{
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(centre, target->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// A filled area whose vertical scroll bar has something to scroll.
template<typename Area> void fillArea(Area *area)
{
    // The area takes ownership of the content. Its 1000 rows against a height of 200 leave about
    // 800 to scroll, and its width of 100 leaves room for the bar.
    auto *content = new QWidget;
    content->setFixedSize(100, 1000);
    area->setWidget(content);
    area->resize(120, 200);
    area->show();
    QVERIFY(QTest::qWaitForWindowExposed(area));
}

} // namespace

// Qt Test finds a test's rows through the slot of the same name plus _data, so the two must be
// renamed together.
class TestScrollAreas : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void checkBoxStyleSheetTexts_data();
    void checkBoxStyleSheetTexts();
    void styleSheetsParse_data();
    void styleSheetsParse();
    void lineEditStyleSheetPlacesEveryArgument();
    void lineEditStyleSheetPaintsBackground();
    void scrollAreaStyleSheetIsUnfilled();
    void paneScrollAreaStyleSheetFillsEveryRule_data();
    void paneScrollAreaStyleSheetFillsEveryRule();

    void userScrolled_data();
    void userScrolled();
    void scrollBarEventsRestoreArrowCursor();

    void contentWidgetPaints_data();
    void contentWidgetPaints();
    void contentWidgetFollowsOption();

    void commonAreaPolicies();
    void commonAreaTakesSkinColours();
    void commonAreaWithoutOptionsKeepsTemplate();
    void commonAreaPaintsHandleInSkinColour();
};

void TestScrollAreas::cleanup()
{
    // Qt Test calls this after every row, a failed one included, so a forced factor doesn't reach
    // the next test.
    setDpiScaleFactorOverride(0);
}

void TestScrollAreas::checkBoxStyleSheetTexts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("light");
    QTest::addColumn<double>("screenFactor");
    QTest::addColumn<QStringList>("expectedParts");

    // Size 0 puts the letter s into the picture names and size 1 the letter m. The light flag
    // picks the text colour and the picture folder.
    QTest::newRow("small light") << 0 << true << 1.0
                                 << QStringList { "QCheckBox{color:#36425A;",
                                                  "indicator{width:16px;height:16px;}",
                                                  "url(:/1x/checkbox/newcheckbox_s_checked.svg)",
                                                  "url(:/1x/checkbox/newcheckbox_s-active.svg)" };
    QTest::newRow("middle dark")
        << 1 << false << 1.0
        << QStringList { "QCheckBox{color:rgba(255,255,255,50%);",
                         "url(:/1x/checkbox_phantom/newcheckbox_m_checked-selected.svg)",
                         "url(:/1x/checkbox_phantom/newcheckbox_m.svg)" };
    // Other sizes have no letter: the base name drops out and the state suffix is all that remains
    // before .svg.
    QTest::newRow("other size leaves the name empty")
        << 2 << true << 1.0
        << QStringList { "url(:/1x/checkbox/_checked.svg)", "url(:/1x/checkbox/.svg)",
                         "url(:/1x/checkbox/-selected.svg)" };
    // The indicator's 16 pixels grow with the factor: 16 * 1.5 = 24, and 16 * 2.0 = 32 below.
    QTest::newRow("150 %") << 0 << true << 1.5
                           << QStringList { "indicator{width:24px;height:24px;}" };
    QTest::newRow("200 %") << 0 << true << 2.0
                           << QStringList { "indicator{width:32px;height:32px;}" };
}

void TestScrollAreas::checkBoxStyleSheetTexts()
{
    QFETCH(int, size);
    QFETCH(bool, light);
    QFETCH(double, screenFactor);
    QFETCH(QStringList, expectedParts);

    setDpiScaleFactorOverride(screenFactor);
    const QString text = checkBoxStyleSheet(size, light);
    for (const QString &part : expectedParts)
        QVERIFY2(text.contains(part), qPrintable(part));
    // Looks for a leftover %1 and not for a bare percent sign, which the dark row's
    // rgba(255,255,255,50%) rightly contains.
    QVERIFY(!text.contains(QLatin1Char('%') + QString::number(1)));
    QCOMPARE(text.count(QLatin1String("url(")), 6);
}

void TestScrollAreas::styleSheetsParse_data()
{
    QTest::addColumn<QString>("styleSheet");

    // The sheets are built here, before the test body runs, so the factor has to be fixed here.
    // cleanup() takes it back after the first row, when the texts are already stored.
    setDpiScaleFactorOverride(1.0);
    QTest::newRow("check box") << checkBoxStyleSheet(0, true);
    QTest::newRow("line edit") << lineEditStyleSheet("#111111", "4", "#222222", "#333333",
                                                     "#444444", "#555555", "#666666", "2");
    // The last argument brings its own parentheses because the template says rgba%5, giving
    // rgba(1,2,3,0.5).
    QTest::newRow("scroll area, filled")
        << scrollAreaStyleSheet().arg("#eeeeee", "2", "#aaaaaa", "#bbbbbb", "(1,2,3,0.5)");
    QTest::newRow("pane scroll area") << paneScrollAreaStyleSheet(true, 2);
    // The area needs a host while it is built, or its sheet keeps the markers. The table stores
    // just the text, so both objects may end here.
    OptionHost host;
    PCommonScrollArea area;
    QTest::newRow("details panel area") << area.styleSheet();
}

void TestScrollAreas::styleSheetsParse()
{
    QFETCH(QString, styleSheet);
    // Declared before the widget and so destroyed after it: complaints are caught for the widget's
    // whole life.
    ParserWarnings parser;
    QWidget widget;
    auto *box = new QCheckBox(QStringLiteral("box"), &widget);
    auto *edit = new QLineEdit(&widget);
    auto *area = new QScrollArea(&widget);
    widget.resize(200, 200);
    polishWith(&widget, styleSheet);
    box->ensurePolished();
    edit->ensurePolished();
    area->ensurePolished();
    QVERIFY2(parser.warnings().isEmpty(), qPrintable(parser.warnings().join('\n')));
}

void TestScrollAreas::lineEditStyleSheetPlacesEveryArgument()
{
    // Every argument is a different letter, so two swapped ones would show. Parameter order is not
    // text order: the background G is the seventh argument but comes first in the rule.
    const QString text = lineEditStyleSheet("T", "R", "B", "H", "F", "D", "G", "W");
    const QString expectedStart = QStringLiteral("\n\t\t\t\tQLineEdit{\n\t\t\t\t\tbackground: G;\n"
                                                 "\t\t\t\t\tcolor: T;\n");
    QVERIFY(text.startsWith(expectedStart));
    QVERIFY(text.contains("\t\t\t\t\tborder-radius: Rpx;\n\t\t\t\t\tborder: 1px solid B;\n"));
    QVERIFY(text.contains("\t\t\t\tQLineEdit:hover{\n\t\t\t\t\tborder: 1px solid H;\n"));
    QVERIFY(text.contains("\t\t\t\tQLineEdit:focus{\n\t\t\t\t\tborder: Wpx solid  F;\n"));
    QVERIFY(text.contains("\t\t\t\tQLineEdit:disabled{\n\t\t\t\t\tcolor: D;\n"));
}

void TestScrollAreas::lineEditStyleSheetPaintsBackground()
{
    QLineEdit edit;
    edit.resize(80, 24);
    edit.setStyleSheet(lineEditStyleSheet("#000000", "0", "#ff0000", "#00ff00", "#0000ff",
                                          "#888888", "#12ab34", "2"));
    const QImage image = rendered(&edit, Qt::white);
    // In the empty 80 by 24 edit, (6, 12) lies inside the border and shows the background, while
    // (40, 0) lies on the 1-pixel resting border.
    QCOMPARE(image.pixelColor(6, image.height() / 2), QColor(0x12, 0xab, 0x34));
    QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(Qt::red));
}

void TestScrollAreas::scrollAreaStyleSheetIsUnfilled()
{
    const QString text = scrollAreaStyleSheet();
    for (int marker = 1; marker <= 5; ++marker)
        QVERIFY(text.contains(QLatin1Char('%') + QString::number(marker)));
    QVERIFY(text.contains(QLatin1String("background:rgba%5;")));
    // Callers fill their copy; the kept template stays unfilled for the next caller.
    const QString filled = text.arg("red", "2", "blue", "green", "(1,2,3,1)");
    QVERIFY(!filled.contains(QLatin1String("%1")));
    QCOMPARE(scrollAreaStyleSheet(), text);
}

void TestScrollAreas::paneScrollAreaStyleSheetFillsEveryRule_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("padding");
    QTest::addColumn<QString>("ink");
    QTest::newRow("light skin") << false << 1 << "19,36,64";
    QTest::newRow("dark skin") << true << 2 << "219,229,255";
}

void TestScrollAreas::paneScrollAreaStyleSheetFillsEveryRule()
{
    QFETCH(bool, dark);
    QFETCH(int, padding);
    QFETCH(QString, ink);
    const QString sheet = paneScrollAreaStyleSheet(dark, padding);
    for (int marker = 1; marker <= 5; ++marker)
        QVERIFY(!sheet.contains(QLatin1Char('%') + QString::number(marker)));
    QVERIFY(sheet.contains(QStringLiteral("padding-right:%1px").arg(padding)));
    // arg() fills %1 and leaves the percent sign before the parenthesis alone: the light row looks
    // for background:rgba(19,36,64,10%). The ink gets denser with 20% on hover and 30% when
    // pressed.
    QVERIFY(sheet.contains(QStringLiteral("background:rgba(%1,10%)").arg(ink)));
    QVERIFY(sheet.contains(QStringLiteral("handle:vertical:hover{border-radius:3px;"
                                          "background:rgba(%1,20%)")
                               .arg(ink)));
    QVERIFY(sheet.contains(
        QStringLiteral("pressed{border-radius:3px;background:rgba(%1,30%)").arg(ink)));
    // Would appear if the template wrote rgba and the inserted value brought its own.
    QVERIFY(!sheet.contains(QLatin1String("rgbargba")));
}

void TestScrollAreas::userScrolled_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("expected");

    // On the bar, wheel and press count as scrolling and hovering doesn't; on the content the
    // wheel counts and a click doesn't.
    QTest::newRow("wheel on the scroll bar") << "scrollbar" << int(QEvent::Wheel) << 1;
    QTest::newRow("press on the scroll bar") << "scrollbar" << int(QEvent::MouseButtonPress) << 1;
    QTest::newRow("hover over the scroll bar") << "scrollbar" << int(QEvent::MouseMove) << 0;
    QTest::newRow("wheel on the content") << "content" << int(QEvent::Wheel) << 1;
    QTest::newRow("press on the content") << "content" << int(QEvent::MouseButtonPress) << 0;
    // The empty target selects the content in userScrolled(), but type 0 matches no case there, so
    // nothing is sent.
    QTest::newRow("nothing") << "" << 0 << 0;
}

void TestScrollAreas::userScrolled()
{
    QFETCH(QString, target);
    QFETCH(int, eventType);
    QFETCH(int, expected);

    PScrollArea area;
    fillArea(&area);
    // Filling, resizing and showing the area must not count as scrolling by the user.
    QCOMPARE(area.userScrolled(), 0);
    QWidget *receiver
        = target == QLatin1String("scrollbar") ? area.verticalScrollBar() : area.widget();
    const QPoint point(receiver->width() / 2, 5);
    switch (eventType) {
    case QEvent::Wheel:
        sendWheel(receiver);
        break;
    case QEvent::MouseButtonPress:
        QTest::mousePress(receiver, Qt::LeftButton, Qt::NoModifier, point);
        // Without the release the bar would stay held down and go on repeating its step.
        QTest::mouseRelease(receiver, Qt::LeftButton, Qt::NoModifier, point);
        break;
    case QEvent::MouseMove:
        QTest::mouseMove(receiver, point);
        break;
    default:
        break;
    }
    QCOMPARE(area.userScrolled(), expected);
}

void TestScrollAreas::scrollBarEventsRestoreArrowCursor()
{
    PScrollArea area;
    fillArea(&area);
    // Any shape but the arrow would do, as long as the change is visible. The content comes first
    // because entering the bar overwrites the cursor.
    area.setCursor(Qt::WaitCursor);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(area.widget(), &enter);
    QCOMPARE(area.cursor().shape(), Qt::WaitCursor);
    QApplication::sendEvent(area.verticalScrollBar(), &enter);
    QCOMPARE(area.cursor().shape(), Qt::ArrowCursor);
}

void TestScrollAreas::contentWidgetPaints_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("transparent") << true << false << QColor(Qt::transparent);
    QTest::newRow("transparent ignores full screen") << true << true << QColor(Qt::transparent);
    QTest::newRow("picture area") << false << false << QColor(250, 252, 255);
    QTest::newRow("full-screen picture area") << false << true << QColor(30, 30, 30);
}

void TestScrollAreas::contentWidgetPaints()
{
    QFETCH(bool, transparent);
    QFETCH(bool, fullScreen);
    QFETCH(QColor, expected);

    OptionHost host;
    PScrollAreaWidget widget(nullptr, true);
    QVERIFY(widget.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(widget.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(widget.isTransparent());
    widget.setTransparent(transparent);
    widget.setFullScreenBackground(fullScreen);
    widget.resize(20, 10);
    // On a clear underlay an untouched pixel reads back as transparent. The probes include
    // opposite corners, so a fill that is a pixel short fails.
    const QImage image = rendered(&widget, Qt::transparent);
    for (const QPoint &probe : { QPoint(0, 0), QPoint(10, 5), QPoint(19, 9) })
        QCOMPARE(image.pixelColor(probe), expected);
}

void TestScrollAreas::contentWidgetFollowsOption()
{
    OptionHost host;
    PScrollAreaWidget widget;
    widget.setTransparent(false);
    widget.resize(8, 8);
    // The option changes after the widget is built and no setter follows, so a colour remembered
    // from construction would fail here.
    host.setOptionColour("ImageArea", "background", QColor(1, 2, 3));
    QCOMPARE(rendered(&widget, Qt::transparent).pixelColor(4, 4), QColor(1, 2, 3));
}

void TestScrollAreas::commonAreaPolicies()
{
    OptionHost host;
    PCommonScrollArea area;
    QCOMPARE(area.frameShape(), QFrame::NoFrame);
    QCOMPARE(area.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area.focusPolicy(), Qt::NoFocus);
    QCOMPARE(area.verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(area.horizontalScrollBar()->isHidden());
    QCOMPARE(area.viewport()->styleSheet(), QStringLiteral("background-color:transparent;"));
}

void TestScrollAreas::commonAreaTakesSkinColours()
{
    OptionHost host;
    PCommonScrollArea area;
    // Alpha is written as a fraction of 255 with up to six digits: 51/255 gives 0.2 and 77/255
    // gives 0.301961.
    QVERIFY(area.styleSheet().contains(
        "QScrollBar::handle:vertical{border-radius:3px;background:rgba(0, 0, 0, 0.2);width:6px;}"));
    QVERIFY(area.styleSheet().contains(
        "handle:vertical:hover{border-radius:3px;background:rgba(0, 0, 0, 0.301961);"));
    QVERIFY(area.styleSheet().contains(
        "handle:vertical:pressed{border-radius:3px;background:rgba(0, 0, 0, 0.301961);"));

    // A skin switch recolours the option; the panel then asks the area again.
    host.setOptionColour("ZqScrollbar", "bg", QColor(10, 20, 30));
    host.setOptionColour("ZqScrollbar", "bgclicked", QColor(40, 50, 60, 0));
    // The filled sheet has no markers left to replace, so new colours have to go into the template
    // again.
    area.applySkinStyle();
    QVERIFY(area.styleSheet().contains(
        "handle:vertical{border-radius:3px;background:rgba(10, 20, 30, 1);"));
    QVERIFY(
        area.styleSheet().contains("pressed{border-radius:3px;background:rgba(40, 50, 60, 0);"));
}

// With no OptionHost alive there is no tree to take colours from. The message is announced before
// the area is built, since it may come at any point from then on; if it never comes, the test
// fails.
void TestScrollAreas::commonAreaWithoutOptionsKeepsTemplate()
{
    // Qt rejects the unfilled rules and the bar keeps the plain style's look.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not parse stylesheet"));
    PCommonScrollArea area;
    const QString text = area.styleSheet();
    QVERIFY(text.contains(QLatin1String("background:%1;")));
    QVERIFY(text.contains(QLatin1String("background:%2;")));
    QVERIFY(text.contains(QLatin1String("background:%3;")));
}

void TestScrollAreas::commonAreaPaintsHandleInSkinColour()
{
    OptionHost host;
    host.setOptionColour("ZqScrollbar", "bg", QColor(200, 0, 0));
    PCommonScrollArea area;
    fillArea(&area);
    QScrollBar *bar = area.verticalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->width(), 12);
    // The handle is 6 pixels wide at the bar's left, the 6-pixel right padding stays clear.
    const QImage image = rendered(bar, Qt::white);
    // Column 3 is within the handle's 0 to 5, column 9 within the padding's 6 to 11. With 200 of
    // 1000 rows in view the unscrolled handle is about 40 pixels long from the top, so row 10 hits
    // it.
    QCOMPARE(image.pixelColor(3, 10), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(9, 10), QColor(Qt::white));
}

QTEST_MAIN(TestScrollAreas)
#include "tst_scrollareas.moc"
