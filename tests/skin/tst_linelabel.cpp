/*
 * Paints PvLineLabel alone into a transparent image and compares the inked rectangle and colour of
 * each line kind with a table. Further tables cover lengths at twice the density and how many
 * mouse presses get past the label to its parent. The cases share state that initTestCase installs
 * and cleanupTestCase takes down: the style with its options, the settings that hold the skin name
 * and the current SkinTileHost. The density override is shared as well and returns to 1.0 after
 * each case.
 */
#include "StyleCanvas.h"
#include "foundation/settings/PSettings.h"
#include "skin/options/PhotoOptionZqLine.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/PvLineLabel.h"
#include "support/FakeSkinTileHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace {

// The label painted alone over transparency, premultiplied so that a probed pixel is exactly
// what the line put there.
QImage paintedLine(QWidget &label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size starts with undefined pixels, and leftovers would count as ink.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out, which could
    // otherwise ink the whole image.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Returns the smallest rectangle around the pixels with any alpha. Uniting the null rectangle with
// the first such pixel yields that pixel itself, and a blank image leaves the QRect() that the
// rows drawing nothing expect. Gaps inside the rectangle go unnoticed.
QRect inkExtent(const QImage &image)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

// The first inked pixel that differs from the expected premultiplied colour by more than the
// rounding of opacity and alpha allows; an empty text when every inked pixel matches.
QString strayPixel(const QImage &image, const QColor &expected)
{
    // The image stores premultiplied values, so the expected colour is converted first: white at
    // alpha 26 becomes 26 in all four channels.
    const QRgb want = qPremultiply(expected.rgba());
    const auto near = [](int a, int b) { return qAbs(a - b) <= 2; };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb seen = image.pixel(x, y);
            if (qAlpha(seen) == 0)
                continue;
            if (!near(qRed(seen), qRed(want)) || !near(qGreen(seen), qGreen(want))
                || !near(qBlue(seen), qBlue(want)) || !near(qAlpha(seen), qAlpha(want)))
                return QStringLiteral("(%1,%2) is #%3").arg(x).arg(y).arg(seen, 8, 16);
        }
    }
    return QString();
}

QColor translucent(const char *name, int alpha)
{
    QColor colour { QLatin1String(name) };
    colour.setAlpha(alpha);
    return colour;
}

// Records the presses that reach it, to see whether a child passes a click on.
class ClickTarget : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    // Qt delivers the second press of a double click as this event, so it must count too.
    void mouseDoubleClickEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class TestLineLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // A failed check must not leave a later case at another density.
    void cleanup() { setDpiScaleFactorOverride(1.0); }

    void line_data();
    void line();
    void scaledLengths_data();
    void scaledLengths();
    void clicksStopAtTheLine_data();
    void clicksStopAtTheLine();

private:
    StyleCanvas *m_canvas = nullptr;
    platform::FakeSettingsStore m_store;
    PSettings *m_settings = nullptr;
    FakeSkinTileHost m_host;
};

void TestLineLabel::initTestCase()
{
    m_canvas = new StyleCanvas;
    // QApplication takes ownership of the style, hence release(); the options that the tests reach
    // through root stay with the canvas.
    QApplication::setStyle(m_canvas->style.release());
    m_settings = new PSettings(m_store, qApp);
    m_host.m_settings = m_settings;
    SkinTileHost::setCurrent(&m_host);
    // The two ZqLine colours share one built-in value; telling them apart shows which one a
    // kind reads.
    auto *zqLine = qobject_cast<PhotoOptionZqLine *>(
        skin::findOption(&m_canvas->root, QByteArrayLiteral("ZqLine")));
    // A failure here ends initTestCase before the null pointer is used, and QtTest then skips the
    // cases.
    QVERIFY(zqLine);
    zqLine->setRegular(QColor(200, 0, 0));
    zqLine->setTab(QColor(0, 0, 200));
}

void TestLineLabel::cleanupTestCase()
{
    // The host is withdrawn before the settings it points to are deleted, and setting another
    // style destroys the canvas's one while the canvas still exists.
    SkinTileHost::setCurrent(nullptr);
    delete m_settings;
    QApplication::setStyle(QStringLiteral("Fusion"));
    delete m_canvas;
}

void TestLineLabel::line_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("onDark");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QRect>("extent");

    const QSize wide(240, 20);
    const QSize tall(30, 40);
    const QColor faintWhite = translucent("#FFFFFF", 26);
    const QColor lightGrey("#E4E6EB");
    const QColor paleGrey("#F0F0F0");
    // Kinds 2 and 3 run along the contents rectangle: margins 3, 4, 5, 2 leave (3, 4) 92 x 14.
    const QSize boxed(100, 20);
    const QRect topEdge(3, 4, 92, 1);
    // x is 3 + 92 / 2 = 49. The 15 rows are one more than the contents height of 14, because the
    // line's end point is drawn too.
    const QRect middle(49, 4, 1, 15);

    // Both end points of a fixed-length line are inked, so a length of 14 covers 15 pixels, 16
    // covers 17 and 216 covers 217. Lines as long as the label stop at its edge instead, at 240 or
    // 40.
    QTest::newRow("0 short upright, regular line colour")
        << 0 << false << "" << wide << QColor(200, 0, 0) << QRect(0, 0, 1, 15);
    QTest::newRow("1 fixed 216 across")
        << 1 << false << "" << wide << paleGrey << QRect(0, 0, 217, 1);
    QTest::newRow("2 light") << 2 << false << "" << boxed << lightGrey << topEdge;
    QTest::newRow("2 on dark under a light skin")
        << 2 << true << "" << boxed << faintWhite << topEdge;
    QTest::newRow("2 dark skin") << 2 << false << "phantom" << boxed << faintWhite << topEdge;
    QTest::newRow("3 light") << 3 << false << "blue" << boxed << lightGrey << middle;
    QTest::newRow("3 on dark under a light skin")
        << 3 << true << "blue" << boxed << faintWhite << middle;
    QTest::newRow("4 light") << 4 << false << "" << wide << paleGrey << QRect(0, 0, 240, 1);
    QTest::newRow("4 ignores on dark")
        << 4 << true << "" << wide << paleGrey << QRect(0, 0, 240, 1);
    QTest::newRow("4 dark skin") << 4 << false << "phantom" << wide << translucent("#36425A", 38)
                                 << QRect(0, 0, 240, 1);
    QTest::newRow("5 light") << 5 << false << "" << tall << lightGrey << QRect(0, 0, 1, 17);
    QTest::newRow("5 dark skin") << 5 << false << "phantom" << tall << faintWhite
                                 << QRect(0, 0, 1, 17);
    QTest::newRow("6 ignores on dark")
        << 6 << true << "" << tall << lightGrey << QRect(0, 0, 1, 17);
    QTest::newRow("7 light") << 7 << false << "" << tall << translucent("#111317", 26)
                             << QRect(0, 0, 1, 40);
    QTest::newRow("7 on dark") << 7 << true << "" << tall << translucent("#EBF1FF", 51)
                               << QRect(0, 0, 1, 40);
    QTest::newRow("7 dark skin") << 7 << false << "phantom" << tall << translucent("#EBF1FF", 51)
                                 << QRect(0, 0, 1, 40);
    QTest::newRow("8 full height, tab line colour")
        << 8 << false << "" << tall << QColor(0, 0, 200) << QRect(0, 0, 1, 40);
    QTest::newRow("9 light") << 9 << false << "" << wide << translucent("#132440", 77)
                             << QRect(0, 0, 240, 1);
    QTest::newRow("9 ignores on dark")
        << 9 << true << "" << wide << translucent("#132440", 77) << QRect(0, 0, 240, 1);
    QTest::newRow("9 dark skin") << 9 << false << "phantom" << wide << translucent("#DBE5FF", 77)
                                 << QRect(0, 0, 240, 1);
    // This is the colour kind 7 has under a light skin, kept here although the skin is dark.
    QTest::newRow("10 same under the dark skin")
        << 10 << false << "phantom" << tall << translucent("#111317", 26) << QRect(0, 0, 1, 40);
    QTest::newRow("11") << 11 << false << "" << tall << faintWhite << QRect(0, 0, 1, 40);
    // The control bars' separators as built in: PvControlPanelBar's and FullScreen's.
    QTest::newRow("12 light") << 12 << false << "" << tall << QColor(26, 26, 26, 26)
                              << QRect(0, 0, 1, 40);
    QTest::newRow("12 on dark") << 12 << true << "" << tall << QColor(255, 255, 255, 26)
                                << QRect(0, 0, 1, 40);
    QTest::newRow("12 dark skin") << 12 << false << "phantom" << tall << QColor(255, 255, 255, 26)
                                  << QRect(0, 0, 1, 40);
    // The line runs from a quarter to three quarters of the height: 5 to 15 of 20 gives 11 pixels,
    // 10 to 30 of 40 gives 21.
    QTest::newRow("13 middle half of 20")
        << 13 << false << "" << wide << translucent("#FFFFFF", 38) << QRect(0, 5, 1, 11);
    QTest::newRow("13 middle half of 40")
        << 13 << false << "" << tall << translucent("#FFFFFF", 38) << QRect(0, 10, 1, 21);
    // The invalid colour makes line() leave out the colour check; the empty rectangle matches a
    // blank image.
    QTest::newRow("14 draws nothing") << 14 << false << "" << wide << QColor() << QRect();
    QTest::newRow("-1 draws nothing") << -1 << true << "phantom" << wide << QColor() << QRect();
}

void TestLineLabel::line()
{
    QFETCH(int, kind);
    QFETCH(bool, onDark);
    QFETCH(QString, skin);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(QRect, extent);
    m_settings->setSkin(skin);

    PvLineLabel label(nullptr, kind, onDark);
    // Every row gets these margins, so extents that start at (0, 0) also show which kinds ignore
    // them.
    label.setContentsMargins(3, 4, 5, 2);
    // Its own text is never drawn: only the line inks the label.
    label.setText(QStringLiteral("WWWWWWWW"));
    label.resize(size);
    const QImage image = paintedLine(label);
    QCOMPARE(inkExtent(image), extent);
    if (colour.isValid()) {
        const QString stray = strayPixel(image, colour);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
    }
}

void TestLineLabel::scaledLengths_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("extent");
    // At twice the density: 14 and 16 become 28 and 32, 216 becomes 432; kind 0 keeps the
    // one-pixel cosmetic pen while the others draw two pixels wide.
    QTest::newRow("0") << 0 << QRect(0, 0, 1, 29);
    // A two-pixel pen centred on the label's edge has half its width outside, so the extent is
    // still one pixel thick.
    QTest::newRow("1") << 1 << QRect(0, 0, 433, 1);
    QTest::newRow("5") << 5 << QRect(0, 0, 1, 33);
}

void TestLineLabel::scaledLengths()
{
    QFETCH(int, kind);
    QFETCH(QRect, extent);
    m_settings->setSkin(QString());
    setDpiScaleFactorOverride(2.0);
    PvLineLabel label(nullptr, kind, false);
    // Larger than the longest expected extents, 433 across and 33 down, so the label does not cut
    // a line short.
    label.resize(500, 50);
    QCOMPARE(inkExtent(paintedLine(label)), extent);
}

void TestLineLabel::clicksStopAtTheLine_data()
{
    QTest::addColumn<bool>("separator");
    QTest::addColumn<int>("reachingParent");
    // A plain label lets both presses of a double click through to its parent.
    QTest::newRow("separator") << true << 0;
    QTest::newRow("plain label") << false << 2;
}

void TestLineLabel::clicksStopAtTheLine()
{
    QFETCH(bool, separator);
    QFETCH(int, reachingParent);
    ClickTarget parent;
    parent.resize(100, 100);
    // The plain label is the control: it ignores presses and Qt hands them to the parent, so a
    // count of 0 with the separator means that the separator stopped them.
    QLabel *child = separator ? new PvLineLabel(&parent, 4, false) : new QLabel(&parent);
    child->setGeometry(10, 10, 50, 20);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The click contributes one press and the double click one double-click event, which makes the
    // 2 of the plain label.
    QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(parent.presses, reachingParent);
}

QTEST_MAIN(TestLineLabel)
#include "tst_linelabel.moc"
