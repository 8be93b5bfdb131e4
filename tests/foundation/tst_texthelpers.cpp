/*
 * Checks text formatting of file sizes, versions and colours, and the choice of a resource folder
 * from the display scale. Qt Test runs each test slot once per row of its matching "_data" slot,
 * and QTEST compares the result with the named column of that row. Layout direction and the scale
 * override are application-wide inputs rather than arguments, so a test sets them before it calls
 * the helper, and the shared cleanup resets them after each row.
 */
#include "foundation/helpers/TextHelpers.h"
#include "platform/suite/DpiScale.h"

#include <QColor>
#include <QGuiApplication>
#include <QTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Runs after failed rows too, so a right-to-left row cannot turn "1.5K" into "K1.5" in a
        // later one.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        setDpiScaleFactorOverride(0);
    }

    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("spaced");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("text");
        // A 64-bit factor keeps the products below in 64 bits; k * k * k * k is 2^40 and would
        // overflow an int.
        const qint64 k = 1024;
        QTest::newRow("zero") << qint64(0) << false << false << "0B";
        QTest::newRow("zero is never spaced") << qint64(0) << true << false << "0B";
        QTest::newRow("below a K") << qint64(1023) << false << false << "1023B";
        QTest::newRow("bytes are never spaced") << qint64(1023) << true << false << "1023B";
        QTest::newRow("bytes ignore right-to-left") << qint64(5) << false << true << "5B";
        QTest::newRow("one K") << k << false << false << "1K";
        QTest::newRow("one K spaced") << k << true << false << "1 K";
        QTest::newRow("trailing zero dropped") << qint64(1536) << false << false << "1.5K";
        // Trailing zeros may be dropped only after a decimal point, otherwise 10K would shrink to
        // 1K.
        QTest::newRow("ten keeps its zero") << 10 * k << false << false << "10K";
        QTest::newRow("hundred keeps its zeros") << 100 * k << false << false << "100K";
        // 1290 / 1024 is 1.2598, which rounds to 1.26.
        QTest::newRow("two decimals") << qint64(1290) << false << false << "1.26K";
        // 1048575 bytes is still below one M, so K is chosen; 1023.999 then rounds up to 1024 and
        // the unit is not revised.
        QTest::newRow("rounded after the unit is chosen") << k * k - 1 << false << false << "1024K";
        QTest::newRow("one M") << k * k << false << false << "1M";
        QTest::newRow("G") << 3 * k * k * k / 2 << true << false << "1.5 G";
        QTest::newRow("T") << k * k * k * k << false << false << "1T";
        QTest::newRow("beyond T stays in T") << 2048 * k * k * k * k << false << false << "2048T";
        QTest::newRow("right-to-left puts the unit first")
            << qint64(1536) << false << true << "K1.5";
        QTest::newRow("right-to-left spaced") << qint64(1536) << true << true << "K 1.5";
    }
    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, spaced);
        QFETCH(bool, rightToLeft);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        QTEST(formatFileSize(bytes, spaced), "text");
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("numeric, not textual") << "1.10"
                                              << "1.9" << 1;
        QTest::newRow("smaller") << "1.9"
                                 << "1.10" << -1;
        QTest::newRow("equal") << "12.1.0.17"
                               << "12.1.0.17" << 0;
        QTest::newRow("extra zero part") << "2.0"
                                         << "2" << 0;
        // Only the parts both versions have decide the result, so 0 does not mean that the two
        // texts are the same.
        QTest::newRow("extra parts compare equal") << "1.2"
                                                   << "1.2.5" << 0;
        QTest::newRow("non-number counts as zero") << "1.a"
                                                   << "1.0" << 0;
        // The empty part keeps its place as 0 and matches the 0 opposite; then 3 against 2 gives
        // 1.
        QTest::newRow("empty part counts as zero") << "1..3"
                                                   << "1.0.2" << 1;
        QTest::newRow("leading zeros") << "12.01"
                                       << "12.1" << 0;
        QTest::newRow("both empty") << ""
                                    << "" << 0;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(compareVersions(a, b), "order");
    }

    void versionDisplay_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("leading zeros dropped") << "12.01.0.0095"
                                               << "12.1.0.95";
        QTest::newRow("all zeros keep one") << "000.1"
                                            << "0.1";
        // Unlike in the comparison, an empty part is not turned into 0 here.
        QTest::newRow("empty parts kept") << "1..02"
                                          << "1..2";
        QTest::newRow("inner zeros kept") << "10.100"
                                          << "10.100";
        QTest::newRow("empty") << ""
                               << "";
    }
    void versionDisplay()
    {
        QFETCH(QString, version);
        QTEST(displayVersionString(version), "shown");
    }

    void rgbaText_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque red") << QColor(255, 0, 0) << "rgba(255, 0, 0, 1)";
        // Alpha is shown as a fraction: 128 / 255 is 0.501961 to six digits, and 255 gives a plain
        // 1.
        QTest::newRow("half grey") << QColor(128, 128, 128, 128) << "rgba(128, 128, 128, 0.501961)";
        QTest::newRow("transparent") << QColor(1, 2, 3, 0) << "rgba(1, 2, 3, 0)";
    }
    void rgbaText()
    {
        QFETCH(QColor, colour);
        QTEST(colorToRgbaString(colour), "text");
    }

    void scaleFolder_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QString>("folder");
        QTest::newRow("100 %") << 1.0 << "1x";
        QTest::newRow("150 %") << 1.5 << "1x";
        // The factor is not rounded to the nearest folder: 1.99 still takes 1x, and 2x starts at
        // exactly 2.0.
        QTest::newRow("199 %") << 1.99 << "1x";
        QTest::newRow("200 %") << 2.0 << "2x";
        QTest::newRow("300 %") << 3.0 << "2x";
    }
    void scaleFolder()
    {
        QFETCH(qreal, factor);
        setDpiScaleFactorOverride(factor);
        QTEST(resourceScaleFolder(), "folder");
    }
};

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs it in the
// same translation unit.
QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
