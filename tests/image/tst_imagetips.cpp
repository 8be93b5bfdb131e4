/*
 * Checks the hint box shown over a picture: its size and place, how it holds and then fades, and
 * the pixels it paints. No test waits for real time; they call the fader's onTimeOut() themselves
 * and read the timer's interval and activity as state. Each test gets a fresh host and tip from
 * init(), while the option root and the picture loader are shared by the whole run, so a test that
 * changes colours has to put them back. Signal spies count the updates that showing, ticking and
 * stopping cause.
 */
#include "image/tips/ImageTip.h"
#include "image/tips/TipAnimationManager.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/KSkinResourceLoader.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// The expected widths are measured with this font, so it has to agree with the one the tip lays
// its text out in.
QFont tipFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

int textWidth(const QString &text)
{
    return QFontMetrics(tipFont()).horizontalAdvance(text);
}

// Runs the fader's ticks until its timer stops, at most limit of them; the count run.
int ticksUntilStopped(TipAnimationManager *fader, int limit)
{
    int ticks = 0;
    // The limit turns a fade that never ends into a failed count instead of a hanging test.
    while (fader->timer().isActive() && ticks < limit) {
        fader->onTimeOut();
        ++ticks;
    }
    return ticks;
}

// Whether the colour is near the expected one in every channel.
bool near(const QColor &colour, const QColor &expected, int tolerance = 3)
{
    // Alpha is not compared, only red, green and blue.
    return qAbs(colour.red() - expected.red()) <= tolerance
        && qAbs(colour.green() - expected.green()) <= tolerance
        && qAbs(colour.blue() - expected.blue()) <= tolerance;
}

} // namespace

class TestImageTips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void holdThenFade();
    void slowFadeOfATimedHint();
    void withoutTimerStaysFull();
    void fadeTimeOfZeroEndsAtTheFirstTick();
    void secondShowReplacesWithoutSecondUpdate();
    void stopTip();
    void painting();

private:
    PhotoOptionRoot *m_root = nullptr;
    skin::KSkinResourceLoader *m_pictures = nullptr;
    QWidget *m_host = nullptr;
    ImageTip *m_tip = nullptr;
};

void TestImageTips::initTestCase()
{
    // Pinned to 1 so that the pixel numbers in the layout rows hold on any screen.
    setDpiScaleFactorOverride(1.0);
    m_root = new PhotoOptionRoot;
    // No skin and no built-in tree holds the hint pictures here.
    m_pictures = new skin::KSkinResourceLoader(QString(), 1.99);
}

void TestImageTips::cleanupTestCase()
{
    delete m_pictures;
    delete m_root;
    setDpiScaleFactorOverride(0);
}

void TestImageTips::init()
{
    m_host = new QWidget;
    m_host->resize(400, 300);
    m_tip = new ImageTip(m_host, *m_root, *m_pictures);
}

void TestImageTips::cleanup()
{
    // Only the host is deleted here; init() replaces both pointers before the next test uses them.
    delete m_host;
}

void TestImageTips::layout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hostWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("taller");
    const QString shortText = QStringLiteral("Saved");
    const QString longText = QStringLiteral("The picture was copied to the folder you chose a "
                                            "moment ago, next to the others");
    // The box is as wide as its text plus 28 pixels, unless a cap applies.
    QTest::newRow("text, short") << 1 << shortText << 400 << textWidth(shortText) + 28 << false;
    // Kind 1 is held to the host's width less 24, here 176, and the text wraps, which makes the
    // box taller than the 34 pixels of a single line.
    QTest::newRow("text, capped by the host") << 1 << longText << 200 << 200 - 24 << true;
    // These kinds do not wrap: with the same text and host the box keeps its full width and its
    // height of 34, and may stick out on both sides of the host.
    for (const int kind : { 0, 4, 5, 6 })
        QTest::addRow("one line, kind %d", kind)
            << kind << longText << 200 << textWidth(longText) + 28 << false;
}

void TestImageTips::layout()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, hostWidth);
    QFETCH(int, width);
    QFETCH(bool, taller);
    m_host->resize(hostWidth, 300);
    m_tip->showTip(kind, text, false, 1000, 2000);
    const QRect rect = m_tip->tipRect();
    QCOMPARE(rect.width(), width);
    if (taller)
        QVERIFY(rect.height() > 34);
    else
        QCOMPARE(rect.height(), 34);
    QCOMPARE(rect.x(), (hostWidth - width) / 2);
    // The box sits a little below the middle: for a height of 34, (300 - 34) * 0.525 is 139.65,
    // cut to 139, where the exact middle would be 133.
    QCOMPARE(rect.y(), int((300 - rect.height()) * 0.525));
}

void TestImageTips::holdThenFade()
{
    m_tip->showTextTip(QStringLiteral("Saved"), true, 1000, 2000);
    TipAnimationManager *fader = m_tip->animation();
    QVERIFY(fader->timer().isActive());
    QCOMPARE(fader->timer().interval(), 2000);
    QCOMPARE(fader->fadeOpacity(), 1.0);

    QSignalSpy frames(fader, &TipAnimationManager::updateFrame);
    // The first tick only ends the hold: it clears the hold time and sets the interval to the
    // fade's 33 ms, leaving the opacity full. Fading begins with the second tick.
    fader->onTimeOut();
    QCOMPARE(fader->holdTime(), 0);
    QCOMPARE(fader->timer().interval(), 33);
    QCOMPARE(fader->fadeOpacity(), 1.0);
    fader->onTimeOut();
    QVERIFY(qAbs(fader->fadeOpacity() - (1.0 - 1.0 / 30)) < 1e-9);
    fader->onTimeOut();
    QVERIFY(qAbs(fader->fadeOpacity() - (1.0 - 2.0 / 30)) < 1e-9);
    // The tick that ended the hold emits a frame too, although the opacity did not change.
    QCOMPARE(frames.count(), 3);
    QVERIFY(m_tip->isShowing());
}

void TestImageTips::slowFadeOfATimedHint()
{
    m_tip->showTip(5, QStringLiteral("Desktop shortcut added"), true, 1500, 500);
    TipAnimationManager *fader = m_tip->animation();
    QCOMPARE(fader->timer().interval(), 500);
    fader->onTimeOut();
    // The interval is a thirtieth of the fade time, 1500 / 30 = 50, as 1000 gave 33 in the test
    // before.
    QCOMPARE(fader->timer().interval(), 50);
    fader->onTimeOut();
    // The step shrinks as the fade time grows: 1000 / 1500 / 30 is 1/45 per tick, against 1/30 for
    // a fade time of 1000.
    QVERIFY(qAbs(fader->fadeOpacity() - (1.0 - 1000.0 / 1500 / 30)) < 1e-9);
    // The 1 is the fading tick already run above. 45 steps of 1/45 should reach zero, but rounding
    // may leave a tiny rest that takes a 46th.
    const int ticks = 1 + ticksUntilStopped(fader, 100);
    QVERIFY2(ticks >= 45 && ticks <= 46, qPrintable(QString::number(ticks)));
    QCOMPARE(fader->fadeOpacity(), 0.0);
    QVERIFY(!fader->timer().isActive());
    // Faded, but still marked showing until stopped or shown again.
    QVERIFY(m_tip->isShowing());
}

void TestImageTips::withoutTimerStaysFull()
{
    m_tip->showTextTip(QStringLiteral("Saved"), false, 1000, 2000);
    QVERIFY(!m_tip->animation()->timer().isActive());
    QCOMPARE(m_tip->animation()->fadeOpacity(), 1.0);
    QCOMPARE(m_tip->opacity(), 1.0f);
}

void TestImageTips::fadeTimeOfZeroEndsAtTheFirstTick()
{
    // Neither value can serve as a divisor for the step, zero least of all, so the fade has to end
    // at once. With a hold time of 0 there is no hold to end, and the first tick already counts as
    // fading.
    for (const int fadeTime : { 0, -40 }) {
        m_tip->showTextTip(QStringLiteral("Saved"), true, fadeTime, 0);
        TipAnimationManager *fader = m_tip->animation();
        QVERIFY(fader->timer().isActive());
        fader->onTimeOut();
        QCOMPARE(fader->fadeOpacity(), 0.0);
        QVERIFY(!fader->timer().isActive());
    }
}

void TestImageTips::secondShowReplacesWithoutSecondUpdate()
{
    QSignalSpy updates(m_tip, &ImageTip::onUpdate);
    m_tip->showTextTip(QStringLiteral("First"), true, 1000, 0);
    QCOMPARE(updates.count(), 1);
    TipAnimationManager *fader = m_tip->animation();
    fader->onTimeOut();
    fader->onTimeOut();
    QVERIFY(fader->fadeOpacity() < 1.0);
    // Taken after the ticks, which add updates of their own, so that only the second show is
    // measured.
    const int framesSoFar = updates.count();

    m_tip->showTip(4, QStringLiteral("Second"), true, 1000, 2000);
    // The tip was still showing, so replacing its text emits nothing further. The fade does start
    // afresh, with full opacity and the new hold time.
    QCOMPARE(updates.count(), framesSoFar);
    QCOMPARE(m_tip->text(), QStringLiteral("Second"));
    QCOMPARE(m_tip->kind(), 4);
    QCOMPARE(fader->fadeOpacity(), 1.0);
    QCOMPARE(fader->timer().interval(), 2000);
}

void TestImageTips::stopTip()
{
    QSignalSpy updates(m_tip, &ImageTip::onUpdate);
    m_tip->stopTip();
    // Stopping a tip that is not showing stays silent.
    QCOMPARE(updates.count(), 0);

    m_tip->showTextTip(QStringLiteral("Saved"), true, 1000, 0);
    m_tip->animation()->onTimeOut();
    m_tip->stopTip();
    QVERIFY(!m_tip->isShowing());
    // The tip itself reports 0 once stopped, while its fader is back at 1.0 and ready for the next
    // show; the two values must not be taken for one another.
    QCOMPARE(m_tip->opacity(), 0.0f);
    QVERIFY(!m_tip->animation()->timer().isActive());
    QCOMPARE(m_tip->animation()->fadeOpacity(), 1.0);
    QCOMPARE(m_tip->animation()->holdTime(), 0);
    // One update for showing, one for the tick and one for stopping.
    QCOMPARE(updates.count(), 3);
}

void TestImageTips::painting()
{
    const QColor background(10, 200, 30);
    const QColor outline(200, 0, 0);
    const QColor text(0, 0, 250);
    m_root->zqToast()->setBg(background);
    m_root->zqToast()->setBd(outline);
    m_root->zqToast()->setTx(text);
    // Paints onto a fresh white image of the host's size, so two results can be compared pixel by
    // pixel.
    const auto paintTip = [this] {
        QImage image(m_host->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_tip->paint(&painter, m_host->rect());
        return image;
    };

    QVERIFY(paintTip() == paintTip());
    // The picture without a tip, kept as the yardstick for the kinds that must draw nothing.
    const QImage nothing = paintTip();
    m_tip->showTip(0, QStringLiteral("MMMMMM"), false, 1000, 0);
    const QImage shown = paintTip();
    const QRect rect = m_tip->tipRect();
    // Five pixels in from the left edge, on the middle row: past the outline and still short of
    // the text.
    QVERIFY(near(shown.pixelColor(rect.left() + 5, rect.center().y()), background));
    const QColor edge = shown.pixelColor(rect.left(), rect.center().y());
    // The edge may be blended with what lies beside it, so red only has to outweigh the other
    // channels.
    QVERIFY(edge.red() > edge.green() && edge.red() > edge.blue());
    bool textDrawn = false;
    for (int x = rect.left(); x <= rect.right() && !textDrawn; ++x)
        textDrawn = near(shown.pixelColor(x, rect.center().y()), text, 40);
    // One pixel close to the text colour is enough. The wide tolerance of 40 allows for smoothed
    // glyph edges, and the row of M's gives the middle line plenty of strokes to cross.
    QVERIFY(textDrawn);
    QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::white));

    // Half faded: the box lies at half strength over the white below.
    m_tip->showTip(0, QStringLiteral("MMMMMM"), true, 1000, 0);
    // 15 steps of 1/30 bring the opacity to about 0.5. Red is then expected at 255 + (10 - 255) *
    // 0.5 = 132.5, cut to 132. The earlier rect still applies, since kind and text are the same.
    for (int tick = 0; tick < 15; ++tick)
        m_tip->animation()->onTimeOut();
    const double fade = m_tip->animation()->fadeOpacity();
    const QColor faded = paintTip().pixelColor(rect.left() + 5, rect.center().y());
    const QColor expected(int(255 + (background.red() - 255) * fade),
                          int(255 + (background.green() - 255) * fade),
                          int(255 + (background.blue() - 255) * fade));
    QVERIFY2(near(faded, expected, 4), qPrintable(faded.name() + " " + expected.name()));

    // Kind 2 without its skin picture, and an unknown kind, draw nothing.
    m_tip->showTip(2, QString(), false, 1000, 0);
    QCOMPARE(paintTip(), nothing);
    QVERIFY(m_tip->tipRect().isEmpty());
    m_tip->showTip(7, QStringLiteral("MMMMMM"), false, 1000, 0);
    QCOMPARE(paintTip(), nothing);
    // The root outlives this test, so the colours set above are taken back.
    m_root->resetToDefaults();
}

QTEST_MAIN(TestImageTips)
#include "tst_imagetips.moc"
