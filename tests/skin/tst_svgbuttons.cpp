/*
 * Tests the skinned push buttons inside a running application: how a button resolves its skin
 * option by name, which values it hands to the style, and where the red dot is placed and painted.
 * One host and one PhotoStyle are installed before the first test and shared until the last one.
 * Expected options are read from that host's option tree and compared by address, so a button has
 * to point into the same tree, not hold an equal copy.
 */
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/RedDotTipPushButton.h"
#include "skin/widgets/SkinStyleOptionButton.h"
#include "tests/skin/support/PlainStyleHost.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// Reads the option through Qt's property system; a name the root does not have gives null. The
// result is a QObject pointer because QCOMPARE wants the same type on both sides.
QObject *optionNamed(PhotoOptionRoot &root, const char *name)
{
    return root.property(name).value<skin::KSkinOption *>();
}

} // namespace

class TestSvgButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void skinOptionByName_data();
    void skinOptionByName();
    void styleOptionCarriesTheButtonValues();
    void redDotSitsOnTheIconBlock_data();
    void redDotSitsOnTheIconBlock();

private:
    PlainStyleHost *m_host = nullptr;
};

void TestSvgButtons::initTestCase()
{
    // The pixel positions in redDotSitsOnTheIconBlock() are worked out for factor 1, whatever
    // screen the test runs on.
    setDpiScaleFactorOverride(1.0);
    m_host = new PlainStyleHost;
    PhotoStyleHost::setCurrent(m_host);
    QApplication::setStyle(new PhotoStyle);
}

void TestSvgButtons::cleanupTestCase()
{
    // QApplication owns the style it was given and deletes it on replacement, so the PhotoStyle is
    // gone before its host is cleared and deleted.
    QApplication::setStyle(QStringLiteral("Fusion"));
    PhotoStyleHost::setCurrent(nullptr);
    delete m_host;
    setDpiScaleFactorOverride(0);
}

void TestSvgButtons::skinOptionByName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("push-button option")
        << QByteArray("OutPushButtonTitle") << QByteArray("OutPushButtonTitle");
    QTest::newRow("close button option")
        << QByteArray("OutTitleBarClose") << QByteArray("OutTitleBarClose");
    QTest::newRow("empty name") << QByteArray() << QByteArray("PushButton");
    QTest::newRow("unknown name") << QByteArray("NoSuchOption") << QByteArray("PushButton");
    // The root does have a TitleBar option, so this row shows that the name must also lead to an
    // option of the right kind.
    QTest::newRow("not a push-button option") << QByteArray("TitleBar") << QByteArray("PushButton");
}

void TestSvgButtons::skinOptionByName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    KSvgPushButton button;
    QCOMPARE(static_cast<QObject *>(button.skinOption()), optionNamed(m_host->root, "PushButton"));
    button.setSkinOption(name.constData());
    QCOMPARE(static_cast<QObject *>(button.skinOption()),
             optionNamed(m_host->root, expected.constData()));
}

void TestSvgButtons::styleOptionCarriesTheButtonValues()
{
    const int iconMode = 1;
    KSvgPushButton iconButton("", QSize(16, 16), iconMode, nullptr);
    KSvgPushButton textButton(QStringLiteral("text"), nullptr);
    // Icon buttons are drawn without a border unless asked for one.
    QCOMPARE(iconButton.borderWidth(), 0);
    QCOMPARE(textButton.borderWidth(), 1);

    textButton.setBorderWidth(3);
    textButton.setIconSpacing(7);
    textButton.setContentsMargins(1, 2, 3, 4);
    textButton.setSkinOption("OutTitleBarClose");
    SkinStyleOptionButton option;
    textButton.setDown(true);
    textButton.initStyleOption(&option);
    QVERIFY(option.state & QStyle::State_Sunken);
    textButton.setDown(false);
    // Qt would still mark a checked button sunken; the skin draws it raised when not held down.
    textButton.setCheckable(true);
    textButton.setChecked(true);
    // The same option object still holds State_Sunken from the first call, so this one has to
    // clear the flag, not just leave it unset.
    textButton.initStyleOption(&option);
    QVERIFY(!(option.state & QStyle::State_Sunken));
    QCOMPARE(option.borderWidth, 3);
    QCOMPARE(option.spacing, 7);
    QCOMPARE(option.margins, QMargins(1, 2, 3, 4));
    QCOMPARE(option.text, QStringLiteral("text"));
    QCOMPARE(static_cast<QObject *>(option.skinOption),
             optionNamed(m_host->root, "OutTitleBarClose"));
}

void TestSvgButtons::redDotSitsOnTheIconBlock_data()
{
    QTest::addColumn<bool>("show");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void TestSvgButtons::redDotSitsOnTheIconBlock()
{
    QFETCH(bool, show);
    const int iconMode = 1;
    RedDotTipPushButton button("", QSize(16, 16), iconMode, nullptr);
    button.resize(100, 40);
    button.setShowRedDot(show);
    // The block is the 16-pixel icon plus the 4-pixel icon spacing around the centre pixel
    // (49, 19), so the dot's corner is 10 pixels right of it, far from the button's own corner.
    const int blockHeight = qMax(16, QFontMetrics(button.font()).height());
    // Half the block height above row 19: with a height of 16 the dot's top is 19 - 8 = 11. A
    // taller font raises it.
    const QRect expected(59, 19 - blockHeight / 2, 5, 5);
    QCOMPARE(button.redDotRect(), expected);

    QImage canvas(button.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    button.render(&canvas);
    // The dot's centre pixel, (61, 13) for a block height of 16, stays clear of any smoothed edge.
    const QColor centre = canvas.pixelColor(expected.center());
    QCOMPARE(centre == QColor(Qt::red), show);
    QVERIFY(canvas.pixelColor(97, 2) != QColor(Qt::red));
}

QTEST_MAIN(TestSvgButtons)

#include "tst_svgbuttons.moc"
