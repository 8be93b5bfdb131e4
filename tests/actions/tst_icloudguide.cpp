/*
 * Checks the page that explains iCloud photos in three steps, as a real widget under a skinned
 * style: centring, scroll bar, texts, pictures and recolouring. One SkinnedStyle serves all tests
 * and cleanup() resets its skin after each. For a skin switch the setting is changed first and
 * announceSkinChange() then tells the widgets, after which Look snapshots from before and after
 * are compared.
 */
#include "actions/panel/PvICloudGuideWidget.h"
#include "actions/panel/PvStepTitleLabel.h"
#include "foundation/settings/PSettings.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "tests/skin/StyleCanvas.h"
#include "tests/skin/support/SkinnedStyle.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// What the skin application does on a skin change: every skinned widget hears of it.
void announceSkinChange(PvICloudGuideWidget &page)
{
    // sendEvent() delivers to one receiver only, so the page and each step get an event of their
    // own. The checks also demand that every receiver reports it as handled.
    skin::KEvent skinChanged;
    QVERIFY(QApplication::sendEvent(&page, &skinChanged));
    for (PvStepTitleLabel *step : page.findChildren<PvStepTitleLabel *>()) {
        skin::KEvent stepChanged;
        QVERIFY(QApplication::sendEvent(step, &stepChanged));
    }
}

// One fixed format, because QImage comparison also looks at the format, and because the badge test
// needs the alpha channel.
QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The page's look in one skin: what the user sees of the title, the step texts and the
// scroll bar.
struct Look
{
    // The style sheets give the exact colours and the images show what was really painted; a
    // widget that took the new colour but did not repaint would differ only in the images.
    QString titleStyle;
    QStringList stepStyles;
    QImage title;
    QImage scrollBar;
};

Look lookOf(PvICloudGuideWidget &page)
{
    Look look;
    look.titleStyle = page.titleLabel()->styleSheet();
    // stepTitle() counts from 1.
    for (int step = 1; step <= 3; ++step)
        look.stepStyles << page.stepTitle(step)->textLabel()->styleSheet();
    look.title = grabbed(page.titleLabel());
    look.scrollBar = grabbed(page.scrollArea()->verticalScrollBar());
    return look;
}

} // namespace

class TestICloudGuide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void columnIsCentred_data();
    void columnIsCentred();
    void scrollBarFollowsTheHeight_data();
    void scrollBarFollowsTheHeight();
    void stepsAndPictures();
    void skinSwitchRecolours();

private:
    std::unique_ptr<SkinnedStyle> m_skin;
};

void TestICloudGuide::initTestCase()
{
    m_skin = std::make_unique<SkinnedStyle>();
}

void TestICloudGuide::cleanupTestCase()
{
    m_skin.reset();
}

// Runs after every test, failed ones too, so the skin set in skinSwitchRecolours() does not leak
// into the next.
void TestICloudGuide::cleanup()
{
    m_skin->settings->setSkin(QString());
}

void TestICloudGuide::columnIsCentred_data()
{
    // The side margin is half of what the 678 pixel column leaves: (1000 - 678) / 2 = 161. At 1001
    // the 323 left over halve to 161 as well, and at 678 nothing remains.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");
    QTest::newRow("1000 wide") << 1000 << 161;
    QTest::newRow("odd width truncates") << 1001 << 161;
    QTest::newRow("just the column") << 678 << 0;
}

void TestICloudGuide::columnIsCentred()
{
    QFETCH(int, width);
    QFETCH(int, side);
    PvICloudGuideWidget page(nullptr);
    page.resize(width, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QMargins margins = page.contentLayout()->contentsMargins();
    // Both sides get the truncated half, so at an odd width the spare pixel stays with the
    // content: 1001 - 322 = 679.
    QCOMPARE(margins, QMargins(side, 32, side, 0));
    QCOMPARE(page.contentWidget()->width(), width);
    // The steps start at the column's left edge, the title sits in its middle.
    QCOMPARE(page.stepTitle(1)->x(), side);
    QCOMPARE(page.titleLabel()->x(), side + (678 - page.titleLabel()->width()) / 2);
}

void TestICloudGuide::scrollBarFollowsTheHeight_data()
{
    // The limit lies at 862: at exactly that height the column still fits without a bar, one pixel
    // less brings it up.
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("barVisible");
    QTest::newRow("900 high") << 900 << false;
    QTest::newRow("the column's height") << 862 << false;
    QTest::newRow("one less") << 861 << true;
    QTest::newRow("700 high") << 700 << true;
}

void TestICloudGuide::scrollBarFollowsTheHeight()
{
    QFETCH(int, height);
    QFETCH(bool, barVisible);
    PvICloudGuideWidget page(nullptr);
    page.resize(1000, height);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.scrollArea()->verticalScrollBar()->isVisible(), barVisible);
    // And back: the bar follows every later size too.
    page.resize(1000, barVisible ? 900 : 700);
    // A resize may take effect only after further layout events, so the check is repeated until
    // the bar has flipped.
    QTRY_COMPARE(page.scrollArea()->verticalScrollBar()->isVisible(), !barVisible);
}

void TestICloudGuide::stepsAndPictures()
{
    PvICloudGuideWidget page(nullptr);
    page.resize(1000, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("How do you view your iCloud photos"));
    // At least 365 wide, and wide enough for the whole title in the face used here.
    QCOMPARE(page.titleLabel()->height(), 28);
    QVERIFY(page.titleLabel()->width() >= 365);
    // The text width depends on the font of the machine, so it is measured here instead of being
    // compared with a fixed number.
    QVERIFY(page.titleLabel()->width()
            >= page.titleLabel()->fontMetrics().horizontalAdvance(page.titleLabel()->text()));
    const QStringList texts {
        "Install iCloud for Windows",
        "Log in to iCloud for Windows and select the picture synchronization option",
        "Open my photo album - pictures - iCloud photos again to view iCloud photos"
    };
    for (int step = 1; step <= 3; ++step) {
        PvStepTitleLabel *title = page.stepTitle(step);
        QCOMPARE(title->textLabel()->text(), texts.at(step - 1));
        QCOMPARE(title->height(), 30);
        // The text starts at x 38, to the right of the 30 pixel badge, and the step is no wider
        // than that offset plus its text.
        QCOMPARE(title->width(), title->textLabel()->width() + 38);
        QCOMPARE(title->textLabel()->x(), 38);
        // The badge is the step option's faint blue with the number over it.
        const QImage badge = grabbed(title).copy(0, 0, 30, 30);
        int numberPixels = 0;
        for (int y = 0; y < badge.height(); ++y)
            for (int x = 0; x < badge.width(); ++x) {
                const QColor pixel = badge.pixelColor(x, y);
                // Counts pixels that are more than half opaque and clearly bluer than red, which
                // sets the number apart from the faint badge. How many there are depends on the
                // font, so more than zero is enough.
                numberPixels += pixel.alpha() > 128 && pixel.blue() > pixel.red() + 100;
            }
        QVERIFY(numberPixels > 0);
    }
    QList<QSize> pictures;
    for (QLabel *label : page.contentWidget()->findChildren<QLabel *>()) {
        // Labels that only carry text have a null pixmap and are skipped.
        if (label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        // Pixmap and label must agree in size, so the picture is neither cropped nor surrounded by
        // a gap.
        QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), label->size());
        pictures << label->size();
    }
    QCOMPARE(pictures, QList<QSize>({ QSize(678, 320), QSize(678, 220) }));
}

void TestICloudGuide::skinSwitchRecolours()
{
    PvICloudGuideWidget page(nullptr);
    // At 700 high the scroll bar is visible, which its part of the Look needs.
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.scrollArea()->verticalScrollBar()->isVisible());
    const Look light = lookOf(page);
    QCOMPARE(light.titleStyle, QStringLiteral("QLabel{color:#111317}"));
    QCOMPARE(
        light.stepStyles,
        QStringList({ "QLabel{color:#333840}", "QLabel{color:#333840}", "QLabel{color:#333840}" }));
    QVERIFY(page.scrollArea()->styleSheet().contains(QLatin1String("rgba(19,36,64,10%)")));

    m_skin->settings->setSkin(QStringLiteral("phantom"));
    announceSkinChange(page);
    const Look dark = lookOf(page);
    QCOMPARE(dark.titleStyle, QStringLiteral("QLabel{color:rgba(245, 249, 255, 90%)}"));
    QCOMPARE(dark.stepStyles,
             QStringList({ "QLabel{color:rgba(245, 249, 255, 80%)}",
                           "QLabel{color:rgba(245, 249, 255, 80%)}",
                           "QLabel{color:rgba(245, 249, 255, 80%)}" }));
    QVERIFY(page.scrollArea()->styleSheet().contains(QLatin1String("rgba(219,229,255,10%)")));
    // The images must differ as well, which proves a repaint beyond the changed style sheets.
    QVERIFY(dark.title != light.title);
    QVERIFY(dark.scrollBar != light.scrollBar);

    // Switching on to "graphite" must bring back the first look exactly, pixels included, so
    // nothing of the dark skin may linger.
    m_skin->settings->setSkin(QStringLiteral("graphite"));
    announceSkinChange(page);
    const Look again = lookOf(page);
    QCOMPARE(again.titleStyle, light.titleStyle);
    QCOMPARE(again.stepStyles, light.stepStyles);
    QCOMPARE(again.title, light.title);
    QCOMPARE(again.scrollBar, light.scrollBar);
}

QTEST_MAIN(TestICloudGuide)
#include "tst_icloudguide.moc"
