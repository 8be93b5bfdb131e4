#include "StyleCanvas.h"
#include "foundation/settings/PSettings.h"
#include "resources/BuiltinResources.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/PLoadingWidget.h"
#include "support/FakeSkinTileHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QImage shownFrame(const PLoadingWidget &widget)
{
    const QPixmap pixmap = widget.iconLabel()->pixmap(Qt::ReturnByValue);
    return pixmap.isNull() ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = qMax(largest, qAbs(qRed(p) - qRed(q)));
            largest = qMax(largest, qAbs(qGreen(p) - qGreen(q)));
            largest = qMax(largest, qAbs(qBlue(p) - qBlue(q)));
            largest = qMax(largest, qAbs(qAlpha(p) - qAlpha(q)));
        }
    }
    return largest;
}

// The alpha-weighted centre of the image's ink, in pixel-centre coordinates.
QPointF inkCentre(const QImage &image)
{
    double total = 0;
    QPointF sum;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            total += alpha;
            sum += QPointF(x + 0.5, y + 0.5) * alpha;
        }
    }
    return total > 0 ? sum / total : QPointF();
}

// The text over black: its brightest pixel is the text colour where a glyph covers it fully.
QColor brightestTextPixel(QLabel *label)
{
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QColor brightest(Qt::black);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue()
                > brightest.red() + brightest.green() + brightest.blue())
                brightest = c;
        }
    }
    return brightest;
}

} // namespace

class TestLoadingWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sizeWithoutText();
    void sizeWithText();
    void textColour_data();
    void textColour();
    void framesTurnTheIcon();
    void turnsOnlyWhileVisible();

private:
    StyleCanvas *m_canvas = nullptr;
    platform::FakeSettingsStore m_store;
    PSettings *m_settings = nullptr;
    FakeSkinTileHost m_host;
};

void TestLoadingWidget::initTestCase()
{
    registerBuiltinResources();
    m_canvas = new StyleCanvas;
    // The application takes the style over.
    QApplication::setStyle(m_canvas->style.release());
    m_settings = new PSettings(m_store, qApp);
    m_host.m_settings = m_settings;
    SkinTileHost::setCurrent(&m_host);
}

void TestLoadingWidget::cleanupTestCase()
{
    SkinTileHost::setCurrent(nullptr);
    delete m_settings;
    QApplication::setStyle(QStringLiteral("Fusion"));
    delete m_canvas;
}

void TestLoadingWidget::sizeWithoutText()
{
    PLoadingWidget widget;
    QCOMPARE(widget.size(), QSize(32, 32));
    QCOMPARE(widget.minimumSize(), widget.maximumSize());
    QVERIFY(!widget.textLabel());
    QCOMPARE(widget.iconLabel()->size(), QSize(32, 32));
    QVERIFY(widget.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(widget.testAttribute(Qt::WA_TranslucentBackground));
    const QImage icon = shownFrame(widget);
    QCOMPARE(icon.size(), QSize(32, 32));
    // The skin's loading icon is there to turn: the frame carries ink.
    QVERIFY(!inkCentre(icon).isNull());
}

void TestLoadingWidget::sizeWithText()
{
    const QString text = QStringLiteral("Loading pictures...");
    PLoadingWidget widget(nullptr, text);
    QFont font = widget.font();
    QCOMPARE(font.pixelSize(), 14);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    QCOMPARE(widget.size(), QSize(width, 66));
    QVERIFY(widget.textLabel());
    QCOMPARE(widget.textLabel()->text(), text);
    QCOMPARE(widget.textLabel()->size(), QSize(width, 22));
    QCOMPARE(widget.textLabel()->property("qtspyName").toString(),
             QStringLiteral("PvLoadingWidget_TextLabel"));
}

void TestLoadingWidget::textColour_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("keepDefaultColour");
    QTest::addColumn<QColor>("expected");
    // Over black: 60 % of (245, 249, 255) for the dark skin's light text, else #6D7582.
    const QColor light(147, 149, 153);
    const QColor grey(0x6D, 0x75, 0x82);
    QTest::newRow("dark skin") << "phantom" << false << light;
    QTest::newRow("dark skin, default colour kept") << "phantom" << true << grey;
    QTest::newRow("other skin") << "blue" << false << grey;
    QTest::newRow("built-in look") << "" << false << grey;
}

void TestLoadingWidget::textColour()
{
    QFETCH(QString, skin);
    QFETCH(bool, keepDefaultColour);
    QFETCH(QColor, expected);
    m_settings->setSkin(skin);
    PLoadingWidget widget(nullptr, QStringLiteral("WWWW"), keepDefaultColour);
    const QColor seen = brightestTextPixel(widget.textLabel());
    QVERIFY2(qAbs(seen.red() - expected.red()) <= 2 && qAbs(seen.green() - expected.green()) <= 2
                 && qAbs(seen.blue() - expected.blue()) <= 2,
             qPrintable(seen.name()));
}

void TestLoadingWidget::framesTurnTheIcon()
{
    PLoadingWidget widget;
    const QImage still = shownFrame(widget);
    widget.onTimeout();
    QCOMPARE(widget.angle(), 6);
    // The icon is not symmetric under a small turn: a turned frame differs from the still one.
    QVERIFY(largestDifference(shownFrame(widget), still) > 64);

    for (int step = 1; step < 15; ++step)
        widget.onTimeout();
    QCOMPARE(widget.angle(), 90);
    // The icon's dots grow around the ring, so their ink centre lies off the middle and follows
    // the turn: a quarter turn clockwise about the frame's centre (16, 16).
    const QPointF offset = inkCentre(still) - QPointF(16, 16);
    QVERIFY(offset.manhattanLength() > 1);
    const QPointF turned = QPointF(16, 16) + QPointF(-offset.y(), offset.x());
    const QPointF seen = inkCentre(shownFrame(widget));
    QVERIFY2((seen - turned).manhattanLength() < 0.5,
             qPrintable(QStringLiteral("%1,%2").arg(seen.x()).arg(seen.y())));

    for (int step = 15; step < 60; ++step)
        widget.onTimeout();
    QCOMPARE(widget.angle(), 0);
    QVERIFY(largestDifference(shownFrame(widget), still) <= 2);
}

void TestLoadingWidget::turnsOnlyWhileVisible()
{
    PLoadingWidget widget;
    QVERIFY(!widget.isTurning());
    widget.show();
    QVERIFY(widget.isTurning());
    QCOMPARE(widget.angle(), 0);
    // The timer itself drives the turn; bounded and tolerant of a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(widget.angle() > 0, 5000);

    widget.hide();
    QVERIFY(!widget.isTurning());
    const int stopped = widget.angle();
    // A timer of the widget's interval started after the hide: by its second tick a timer that
    // still ran would have turned the widget at least once.
    const auto *turnTimer = widget.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    const int interval = turnTimer ? turnTimer->interval() : 0;
    QVERIFY(interval > 0);
    QTimer probe;
    probe.setInterval(interval);
    QSignalSpy ticks(&probe, &QTimer::timeout);
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 5000);
    QCOMPARE(widget.angle(), stopped);

    widget.onTimeout();
    widget.show();
    QVERIFY(widget.isTurning());
    QCOMPARE(widget.angle(), 0);
}

QTEST_MAIN(TestLoadingWidget)
#include "tst_loadingwidget.moc"
