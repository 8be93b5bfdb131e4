/*
 * Checks how design lengths are multiplied by the display scale factor and turned into integers,
 * once truncated and once rounded. The table rows fix the factor through an override, while the
 * last test reads it from the screen.
 */
#include "platform/suite/DpiScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestDpiScale : public QObject
{
    Q_OBJECT

private slots:
    // Zero clears the override. QTest calls this after each row, so no factor leaks into the
    // screen test.
    void cleanup() { setDpiScaleFactorOverride(0); }

    void scaledLengths_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<qreal>("length");
        QTest::addColumn<int>("truncated");
        QTest::addColumn<int>("rounded");
        QTest::newRow("96 dpi keeps design pixels") << 1.0 << 52.0 << 52 << 52;
        QTest::newRow("150 % truncates 3 x 1.5") << 1.5 << 3.0 << 4 << 5;
        QTest::newRow("150 % of 7 truncates toward zero") << 1.5 << 7.0 << 10 << 11;
        QTest::newRow("200 % doubles") << 2.0 << 8.0 << 16 << 16;
        // -4.5 gives -4 truncated and -5 rounded; a floor would give -5 for the first.
        QTest::newRow("negative lengths truncate toward zero") << 1.5 << -3.0 << -4 << -5;
    }
    void scaledLengths()
    {
        QFETCH(qreal, factor);
        QFETCH(qreal, length);
        setDpiScaleFactorOverride(factor);
        QTEST(dpiScaled(length), "truncated");
        QTEST(dpiScaledRounded(length), "rounded");
    }

    void screenFactorWithoutOverride()
    {
        // The offscreen platform's logical DPI decides the factor once the override is cleared.
        const qreal expected = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
        QCOMPARE(dpiScaleFactor(), expected);
        QCOMPARE(dpiScaled(96), int(96 * expected));
    }
};

// The screen test needs primaryScreen(), hence a main with a GUI application.
QTEST_MAIN(TestDpiScale)
#include "tst_dpiscale.moc"
