/*
 * Exercises two labels that react to the pointer. PvPhotoTipsLabel swaps its style sheet between
 * rest, hover and pressed colours and emits clicked on release; PvTileToolLabel creates a
 * PvTileToolBarTip when it is first given a text, even an empty one, and shows it while the
 * pointer is inside, provided there is text. The tests send Enter, Leave and mouse events straight
 * to the labels and read back the outcome. The style and its options last for the whole run, so a
 * case that changes an option has to restore it.
 */
#include "StyleCanvas.h"
#include "skin/options/PhotoOptionZqToolTip.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/widgets/PvPhotoTipsLabel.h"
#include "skin/widgets/PvTileToolBarTip.h"
#include "skin/widgets/PvTileToolLabel.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Enter and Leave as the window system delivers them to a widget.
bool sendPlain(QWidget *widget, QEvent::Type type)
{
    // sendEvent delivers at once, so the event can live on the stack. The result says whether the
    // event was consumed. A plain QEvent carries no position, so a handler that needs the pointer
    // has to ask QCursor for it.
    QEvent event(type);
    return QApplication::sendEvent(widget, &event);
}

QImage paintedAlone(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestLinkLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // A failed check must not leave a later case at another density.
    void cleanup() { setDpiScaleFactorOverride(1.0); }

    void tipsLabelColours_data();
    void tipsLabelColours();
    void unknownSchemeKeepsItsRestColour();
    void everyReleaseClicks();

    void toolLabelLook();
    void tipFitsItsText_data();
    void tipFitsItsText();
    void tipShowsOnlyWithText();
    void tipPlacement_data();
    void tipPlacement();
    void tipPaintsInToolTipColours();

private:
    StyleCanvas *m_canvas = nullptr;
};

void TestLinkLabels::initTestCase()
{
    m_canvas = new StyleCanvas;
    QApplication::setStyle(m_canvas->style.release());
}

void TestLinkLabels::cleanupTestCase()
{
    // Replacing the style first destroys the old one while the canvas is still there.
    QApplication::setStyle(QStringLiteral("Fusion"));
    delete m_canvas;
}

void TestLinkLabels::tipsLabelColours_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("hover");
    QTest::addColumn<QString>("pressed");
    // Schemes 0 and 1 differ only at rest. The sheets are compared as whole strings, so even an
    // added space would count.
    QTest::newRow("0") << 0 << "QLabel{color:#3A3A3A;}"
                       << "QLabel{color:#5DBFFF;}"
                       << "QLabel{color:#0082F3;}";
    QTest::newRow("1") << 1 << "QLabel{color:#439EFF;}"
                       << "QLabel{color:#5DBFFF;}"
                       << "QLabel{color:#0082F3;}";
    QTest::newRow("2") << 2 << "QLabel{color:#B3CCFD;}"
                       << "QLabel{color:#808DFA;}"
                       << "QLabel{color:#1F72F1;}";
}

void TestLinkLabels::tipsLabelColours()
{
    QFETCH(int, scheme);
    QFETCH(QString, rest);
    QFETCH(QString, hover);
    QFETCH(QString, pressed);
    PvPhotoTipsLabel label(nullptr, scheme);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label.styleSheet(), rest);
    sendPlain(&label, QEvent::Enter);
    QCOMPARE(label.styleSheet(), hover);
    QTest::mousePress(&label, Qt::RightButton);
    QCOMPARE(label.styleSheet(), pressed);
    // Releasing keeps the pressed look until the pointer leaves.
    QTest::mouseRelease(&label, Qt::RightButton);
    QCOMPARE(label.styleSheet(), pressed);
    sendPlain(&label, QEvent::Leave);
    QCOMPARE(label.styleSheet(), rest);
}

void TestLinkLabels::unknownSchemeKeepsItsRestColour()
{
    // Scheme 5 has no rest sheet, yet hover and pressed use the colours of schemes 0 and 1.
    PvPhotoTipsLabel label(nullptr, 5);
    QCOMPARE(label.styleSheet(), QString());
    const QString own = QStringLiteral("QLabel{color:#123456;}");
    label.setStyleSheet(own);
    // Leave is sent before Enter, since entering replaces the label's own sheet and there would be
    // nothing left to keep.
    sendPlain(&label, QEvent::Leave);
    QCOMPARE(label.styleSheet(), own);
    sendPlain(&label, QEvent::Enter);
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel{color:#5DBFFF;}"));
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel{color:#0082F3;}"));
}

void TestLinkLabels::everyReleaseClicks()
{
    PvPhotoTipsLabel label(nullptr, 1);
    label.setText(QStringLiteral("Details"));
    QSignalSpy clicked(&label, &PvPhotoTipsLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // A click is a press and a release, yet the count rises by one: the press adds nothing, and
    // the button does not matter.
    QTest::mouseClick(&label, Qt::MiddleButton);
    QCOMPARE(clicked.count(), 2);
}

void TestLinkLabels::toolLabelLook()
{
    PvTileToolLabel label;
    QCOMPARE(label.font().pixelSize(), 12);
    QCOMPARE(label.styleSheet(), QStringLiteral("color: #8C939F"));
    QCOMPARE(label.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(!label.tip());
    // The pointer entering is consumed even with no tip to show.
    QVERIFY(sendPlain(&label, QEvent::Enter));
    QVERIFY(!label.tip());
}

void TestLinkLabels::tipFitsItsText_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelSize");
    // Each length is scaled and truncated on its own: at 1.1 the two margins of 8 (8 each) are
    // narrower than the scaled padding of 16 (17).
    QTest::newRow("96 dpi") << 1.0 << 8 << 16 << 24 << 12;
    // 24 * 1.1 = 26.4 gives a height of 26 and 12 * 1.1 = 13.2 gives a font of 13; the vertical
    // margins stay 2 at both factors.
    QTest::newRow("factor 1.1") << 1.1 << 8 << 17 << 26 << 13;
}

void TestLinkLabels::tipFitsItsText()
{
    QFETCH(double, factor);
    QFETCH(int, margin);
    QFETCH(int, padding);
    QFETCH(int, height);
    QFETCH(int, pixelSize);
    setDpiScaleFactorOverride(factor);
    PvTileToolLabel label;
    // An empty text still creates the tip, and with no text to measure its width is the padding
    // alone.
    label.setTileToolBarTipText(QString());
    PvTileToolBarTip *tip = label.tip();
    QVERIFY(tip);
    // The label owns the tip as its child, although Qt::ToolTip makes it a window of its own.
    QCOMPARE(tip->parentWidget(), &label);
    QVERIFY(tip->windowFlags().testFlag(Qt::ToolTip));
    QVERIFY(tip->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(tip->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(tip->testAttribute(Qt::WA_DontCreateNativeAncestors));
    QCOMPARE(tip->contentsMargins(), QMargins(margin, 2, margin, 2));
    QCOMPARE(tip->minimumHeight(), height);
    QCOMPARE(tip->maximumHeight(), height);
    QCOMPARE(tip->width(), padding);

    const QString text = QStringLiteral("Canon EOS 5D Mark IV, EF 24-70mm f/2.8L II USM");
    label.setTileToolBarTipText(text);
    // A new text reuses the tip, so a pointer obtained earlier remains valid.
    QCOMPARE(label.tip(), tip);
    QCOMPARE(tip->text(), text);
    QFont font;
    font.setPixelSize(pixelSize);
    const int width = QFontMetrics(font).horizontalAdvance(text) + padding;
    // Equal minimum and maximum fix the width. At 1.1 it is the text plus 17, one pixel more than
    // the two margins take.
    QCOMPARE(tip->minimumWidth(), width);
    QCOMPARE(tip->maximumWidth(), width);
}

void TestLinkLabels::tipShowsOnlyWithText()
{
    PvTileToolLabel label;
    label.setTileToolBarTipText(QString());
    QVERIFY(sendPlain(&label, QEvent::Enter));
    QVERIFY(!label.tip()->isVisible());
    sendPlain(&label, QEvent::Leave);

    label.setTileToolBarTipText(QStringLiteral("1/250 s"));
    QVERIFY(sendPlain(&label, QEvent::Enter));
    QVERIFY(label.tip()->isVisible());
    sendPlain(&label, QEvent::Leave);
    QVERIFY(!label.tip()->isVisible());
}

void TestLinkLabels::tipPlacement_data()
{
    QTest::addColumn<int>("fromBottom");
    QTest::addColumn<bool>("below");
    // The tip is 24 high: it fits while the cursor is at least 24 above the available height.
    QTest::newRow("far from the bottom") << 400 << true;
    QTest::newRow("just fits") << 24 << true;
    // At 23 the 24-pixel tip would end one pixel past the available height, so it moves above the
    // label.
    QTest::newRow("one pixel short") << 23 << false;
    QTest::newRow("at the bottom") << 1 << false;
}

void TestLinkLabels::tipPlacement()
{
    QFETCH(int, fromBottom);
    QFETCH(bool, below);
    const int availableHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    QWidget window;
    window.setGeometry(100, 200, 120, 40);
    auto *label = new PvTileToolLabel(&window);
    label->setGeometry(10, 8, 80, 20);
    label->setTileToolBarTipText(QStringLiteral("f/2.8"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Away from both windows, so the pointer itself enters neither.
    const QPoint cursor(600, availableHeight - fromBottom);
    QCursor::setPos(cursor);
    // Some platforms ignore setPos; this check tells that apart from a wrongly placed tip.
    QCOMPARE(QCursor::pos(), cursor);

    const QPoint labelTopLeft = label->mapToGlobal(QPoint(0, 0));
    sendPlain(label, QEvent::Enter);
    QVERIFY(label->tip()->isVisible());
    // The cursor's height decides the side, but y is taken from the label: a label top at 208
    // gives 232 or 184. Only x follows the cursor.
    const int y = below ? labelTopLeft.y() + 24 : labelTopLeft.y() - 24;
    QCOMPARE(label->tip()->pos(), QPoint(cursor.x(), y));
    // Already shown: a second Enter does not move it.
    QCursor::setPos(cursor + QPoint(30, 0));
    sendPlain(label, QEvent::Enter);
    QCOMPARE(label->tip()->pos(), QPoint(cursor.x(), y));
}

void TestLinkLabels::tipPaintsInToolTipColours()
{
    auto *option = qobject_cast<PhotoOptionZqToolTip *>(
        skin::findOption(&m_canvas->root, QByteArrayLiteral("ZqToolTip")));
    QVERIFY(option);
    // One pure channel per role lets the checks below tell background, border and text apart.
    option->setBg(QColor(0, 0, 255));
    option->setBd(QColor(255, 0, 0));
    option->setTx(QColor(0, 255, 0));
    PvTileToolLabel label;
    label.setTileToolBarTipText(QStringLiteral("WWW"));
    PvTileToolBarTip *tip = label.tip();
    const QImage image = paintedAlone(*tip);
    // Restored before the pixel checks, because a failing check returns at once and would leave
    // these colours in place.
    option->resetToDefaults();
    const int w = image.width();
    const int h = image.height();

    // Inset by one pixel: the outermost ring stays all but clear, the border lies inside it.
    QVERIFY(qAlpha(image.pixel(0, h / 2)) < 128);
    QVERIFY(qRed(image.pixel(w / 2, 1)) > 64);
    // x = 4 lies between the border and the text, which starts at the margin of 8, so this is
    // plain opaque background.
    QCOMPARE(image.pixel(4, h / 2), qRgb(0, 0, 255));
    // The corners are rounded off: the border's corner point is left clear.
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    // The text sits centred inside the margins, in the text colour.
    QRect textInk;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            // Only nearly pure text colour counts, so border and background stay out; blended
            // glyph edges may miss these limits.
            if (qGreen(p) > 200 && qRed(p) < 50)
                textInk |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!textInk.isEmpty());
    QVERIFY(QRect(8, 2, w - 16, h - 4).contains(textInk));
    // Two pixels of slack cover the halving of odd widths and the empty space beside the glyphs.
    QVERIFY(qAbs(textInk.center().x() - w / 2) <= 2);
}

QTEST_MAIN(TestLinkLabels)
#include "tst_linklabels.moc"
