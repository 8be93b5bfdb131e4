/*
 * Checks the icons, colours, sizes and drawing of the skinned check boxes and radio button. One
 * SkinnedStyle serves the whole run: it installs the application style, the option tree the
 * colours come from and the settings that name the skin. Tests change a colour or the skin name
 * there, send the widget a skin-changed event by hand and compare the result. Since that state is
 * shared, whatever a test changes must be put back.
 */
#include "StyleCanvas.h"
#include "foundation/settings/PSettings.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/PCheckBox.h"
#include "skin/widgets/PRadioButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "support/SkinnedStyle.h"
#include "tests/support/ImageColours.h"

#include <QApplication>
#include <QTest>
#include <memory>

class TestCheckBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void dialogCheckBoxIcons_data();
    void dialogCheckBoxIcons();
    void fixedIconCheckBoxKeepsItsIcon();
    void dialogCheckBoxFollowsClicksAndSkin();
    void listCheckBoxIcons_data();
    void listCheckBoxIcons();
    void listCheckBoxTextColourFollowsSkinName_data();
    void listCheckBoxTextColourFollowsSkinName();
    void radioWidthGrowsOnlyForExtraText();
    void radioDrawsTheIconItIsGiven();

private:
    // Its constructor and destructor replace the application's style and hosts, so it is created
    // once before the first test and dropped after the last.
    std::unique_ptr<SkinnedStyle> m_skin;
};

void TestCheckBoxes::initTestCase()
{
    m_skin = std::make_unique<SkinnedStyle>();
}

void TestCheckBoxes::cleanupTestCase()
{
    m_skin.reset();
}

void TestCheckBoxes::cleanup()
{
    // Puts back the empty skin name, as the text colour rows leave "phantom" or "graphite" behind.
    // Colours in the option tree are not covered by this.
    m_skin->settings->setSkin(QString());
}

void TestCheckBoxes::dialogCheckBoxIcons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<int>("iconMode");
    QTest::newRow("plain unchecked") << 0 << int(Qt::Unchecked) << "checkbox/unchecked" << 1;
    QTest::newRow("plain partial") << 0 << int(Qt::PartiallyChecked) << "checkbox/partially" << 8;
    QTest::newRow("plain checked") << 0 << int(Qt::Checked) << "checkbox/checked" << 8;
    // The picture kind differs from the plain one only while unchecked: it has an icon of its own
    // and mode 8, where the plain kind has mode 1.
    QTest::newRow("picture unchecked")
        << 1 << int(Qt::Unchecked) << "checkbox/unchecked_picture" << 8;
    QTest::newRow("picture partial") << 1 << int(Qt::PartiallyChecked) << "checkbox/partially" << 8;
    QTest::newRow("picture checked") << 1 << int(Qt::Checked) << "checkbox/checked" << 8;
}

void TestCheckBoxes::dialogCheckBoxIcons()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(QString, iconName);
    QFETCH(int, iconMode);
    PCheckBox box(QStringLiteral("Keep"), nullptr, 1, kind);
    box.setTristate(true);
    box.setCheckState(Qt::CheckState(state));
    QCOMPARE(box.iconName(), iconName);
    QCOMPARE(box.iconMode(), iconMode);
    QCOMPARE(box.stateIconSize(), QSize(16, 16));
    // The dialog's text colours travel in two palette roles: the primary one in WindowText and the
    // fourth in ToolTipText.
    QCOMPARE(box.palette().color(QPalette::WindowText),
             m_skin->canvas->root.zqDialog()->tx_primary());
    QCOMPARE(box.palette().color(QPalette::ToolTipText),
             m_skin->canvas->root.zqDialog()->tx_fourth());
}

void TestCheckBoxes::fixedIconCheckBoxKeepsItsIcon()
{
    PCheckBox box("checkbox/middle/all", QSize(20, 20), nullptr, 3, PCheckBox::FixedIconKind);
    QCOMPARE(box.iconName(), QStringLiteral("checkbox/middle/all"));
    QVERIFY(!box.stateIcon().isNull());
    // Checking the box would change the icon of the other kinds; here both the name and the mode 3
    // given to the constructor stay.
    box.setChecked(true);
    QCOMPARE(box.iconName(), QStringLiteral("checkbox/middle/all"));
    QCOMPARE(box.iconMode(), 3);

    // A plain kind replaces the name by its state icon at once.
    PCheckBox plain("checkbox/middle/all", QSize(20, 20), nullptr, 3, PCheckBox::PlainKind);
    QCOMPARE(plain.iconName(), QStringLiteral("checkbox/unchecked"));
}

void TestCheckBoxes::dialogCheckBoxFollowsClicksAndSkin()
{
    QWidget window;
    window.resize(200, 60);
    auto *box = new PCheckBox(QStringLiteral("Keep originals"), &window);
    box->setGeometry(10, 10, 180, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage unchecked = box->grab().toImage();
    // The box is 30 high and its 16-pixel icon sits at the left edge, so (8, 15) is the middle of
    // the icon. The grabs and clicks further down use the same point.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 15));
    QVERIFY(box->isChecked());
    QCOMPARE(box->iconName(), QStringLiteral("checkbox/checked"));
    QVERIFY(box->grab().toImage() != unchecked);

    // A skin switch re-reads the dialog colours.
    const QColor before = m_skin->canvas->root.zqDialog()->tx_primary();
    m_skin->canvas->root.zqDialog()->setTx_primary(QColor(200, 0, 0));
    skin::KEvent skinChanged;
    // sendEvent() returns what the box's event handler returned, so this also requires the event
    // to be handled.
    QVERIFY(QApplication::sendEvent(box, &skinChanged));
    QCOMPARE(box->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    QVERIFY(holdsColour(box->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                        QColor(200, 0, 0)));
    m_skin->canvas->root.zqDialog()->setTx_primary(before);
}

void TestCheckBoxes::listCheckBoxIcons_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<int>("iconMode");
    QTest::newRow("unchecked") << 0 << int(Qt::Unchecked) << "checkbox/middle/unall" << 1;
    QTest::newRow("partial") << 0 << int(Qt::PartiallyChecked) << "checkbox/middle/part" << 1;
    QTest::newRow("checked") << 0 << int(Qt::Checked) << "checkbox/middle/all" << 1;
    // An unchecked box looks the same with or without the highlight; partial and checked switch to
    // a "_highlight" icon and mode 6.
    QTest::newRow("highlight unchecked") << 1 << int(Qt::Unchecked) << "checkbox/middle/unall" << 1;
    QTest::newRow("highlight partial")
        << 1 << int(Qt::PartiallyChecked) << "checkbox/middle/part_highlight" << 6;
    QTest::newRow("highlight checked")
        << 1 << int(Qt::Checked) << "checkbox/middle/all_highlight" << 6;
}

void TestCheckBoxes::listCheckBoxIcons()
{
    QFETCH(int, highlight);
    QFETCH(int, state);
    QFETCH(QString, iconPath);
    QFETCH(int, iconMode);
    PvCheckBox box("checkbox/middle", QSize(16, 16), QStringLiteral("All"), nullptr, 0, 4);
    // The constructor gets the folder "checkbox/middle", and the box appends the name for its
    // state, here "unall".
    QCOMPARE(box.iconPath(), QStringLiteral("checkbox/middle/unall"));
    QCOMPARE(box.iconMode(), 1);
    // The value set is not the value read back: 1 asks for the highlight, and iconMode() then
    // gives 6 or 1 depending on the state.
    box.setIconMode(highlight);
    box.setTristate(true);
    // Through the other states first, so every row ends with a real change.
    box.setCheckState(state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    box.setCheckState(Qt::CheckState(state));
    QCOMPARE(box.iconPath(), iconPath);
    QCOMPARE(box.iconMode(), iconMode);
    QVERIFY(!box.stateIcon().isNull());
}

void TestCheckBoxes::listCheckBoxTextColourFollowsSkinName_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("styleSheet");
    // Only this skin name gives the light text; the empty name and any other, such as "graphite",
    // share the dark one.
    QTest::newRow("dark skin") << "phantom"
                               << "QCheckBox{color:rgba(245,249,255,80%);}";
    QTest::newRow("default skin") << ""
                                  << "QCheckBox{color:#333840;}";
    QTest::newRow("another skin") << "graphite"
                                  << "QCheckBox{color:#333840;}";
}

void TestCheckBoxes::listCheckBoxTextColourFollowsSkinName()
{
    QFETCH(QString, skin);
    QFETCH(QString, styleSheet);
    QWidget window;
    window.resize(200, 60);
    auto *box = new PvCheckBox("checkbox/middle", QSize(16, 16), QStringLiteral("All"), &window);
    box->setGeometry(10, 10, 180, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The name must be in place before the event is sent, because the box picks its colour while
    // handling the event.
    m_skin->settings->setSkin(skin);
    skin::KEvent skinChanged;
    QVERIFY(QApplication::sendEvent(box, &skinChanged));
    QCOMPARE(box->styleSheet(), styleSheet);

    // The style still draws the icon and the label under the style sheet; a click toggles it.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 15));
    QCOMPARE(box->iconPath(), QStringLiteral("checkbox/middle/all"));
    QCOMPARE(box->styleSheet(), styleSheet);
    const QImage picture = box->grab().toImage();
    // Compares the middle of the icon with the top right corner, which the short label does not
    // reach; equal colours would mean that no icon was drawn.
    QVERIFY(picture.pixelColor(8, 15) != picture.pixelColor(170, 2));
}

void TestCheckBoxes::radioWidthGrowsOnlyForExtraText()
{
    PRadioButton radio(QStringLiteral("Fit"), nullptr, QIcon());
    const QFontMetrics metrics(radio.font());
    // The icon's 16 pixels, the label and 4 more. Measuring with the button's own font keeps the
    // sum right for any font.
    const int base = 16 + metrics.horizontalAdvance(QStringLiteral("Fit")) + 4;
    QCOMPARE(radio.sizeHint().width(), base);
    // An empty extra text adds neither width nor spacing.
    radio.setExtraText(QString());
    QCOMPARE(radio.sizeHint().width(), base);
    radio.setExtraText(QStringLiteral(" (recommended)"));
    QCOMPARE(radio.sizeHint().width(),
             base + metrics.horizontalAdvance(QStringLiteral(" (recommended)")));
    // The left and right margins add 3 + 5 = 8 to the width.
    radio.setContentsMargins(3, 0, 5, 0);
    QCOMPARE(radio.sizeHint().width(),
             8 + base + metrics.horizontalAdvance(QStringLiteral(" (recommended)")));
}

void TestCheckBoxes::radioDrawsTheIconItIsGiven()
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    QWidget window;
    window.resize(200, 60);
    auto *radio = new PRadioButton(QStringLiteral("Fit"), &window, QIcon(red));
    radio->setGeometry(10, 10, 180, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Solid colours make the probe exact: the middle of the icon is red only if the given pixmap
    // was drawn there.
    QCOMPARE(radio->grab().toImage().pixelColor(8, 15), QColor(Qt::red));
    radio->setStateIcon(QIcon(blue));
    // Setting a new icon is enough for the next drawing to show it; no skin event is needed.
    QCOMPARE(radio->grab().toImage().pixelColor(8, 15), QColor(Qt::blue));
}

QTEST_MAIN(TestCheckBoxes)
#include "tst_checkboxes.moc"
