/*
 * Checks circular avatar images by reading single pixels of the result: its size, the clipped
 * corners, the stretching and the shadow inside the edge. A requested size of 50 gives a picture
 * 100 pixels wide, so pixel 50 is the middle. The expected shadow is computed here independently,
 * on a grid four times as fine, and averaged down before it is compared.
 */
#include "foundation/folders/CircularAvatarImage.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

QIcon solidIcon(const QColor &colour, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The shadow's alpha at one pixel of the four-times canvas of a circle with the given radius.
double canvasShadowAlpha(int x, int y, double radius)
{
    // Depth is the distance from the edge inwards to the pixel's centre, hence the 0.5. With
    // radius 200, pixel (0, 200) lies about 0.5 deep; a negative depth is outside the circle.
    const double depth = radius - std::hypot(x + 0.5 - radius, y + 0.5 - radius);
    if (depth < 0.0 || depth > 48.0)
        return 0.0;
    // The cast drops the fraction: at depth 0.5 the formula gives about 29.7, which becomes 29.
    return int(30.0 * std::exp(-(depth + 1.6) * (depth + 1.6) * 0.001953125));
}

// What a result pixel should show when it averages the 4 x 4 canvas pixels below it.
double expectedResultAlpha(int x, int y, int size)
{
    // The result is 2 * size wide and the canvas four times that, so the canvas radius is 4 *
    // size.
    const double radius = 4.0 * size;
    double sum = 0.0;
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            sum += canvasShadowAlpha(4 * x + dx, 4 * y + dy, radius);
    return sum / 16.0;
}

} // namespace

class TestAvatarImage : public QObject
{
    Q_OBJECT

private slots:
    void nullInputGivesNullImage_data();
    void nullInputGivesNullImage();
    void resultIsTwiceTheSize();
    void shadowLiesAlongTheInsideOfTheEdge();
    void darkestShadowIsJustInsideTheEdge();
    void nonSquareIconIsStretchedToTheSquare();
    void circleClipsTheCorners();
};

void TestAvatarImage::nullInputGivesNullImage_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<int>("size");
    const QIcon icon = solidIcon(Qt::red, QSize(16, 16));
    QTest::newRow("zero size") << icon << 0;
    QTest::newRow("negative size") << icon << -4;
    QTest::newRow("null icon") << QIcon() << 20;
}

void TestAvatarImage::nullInputGivesNullImage()
{
    QFETCH(QIcon, icon);
    QFETCH(int, size);
    QVERIFY(makeCircularImage(icon, size).isNull());
}

void TestAvatarImage::resultIsTwiceTheSize()
{
    const QPixmap image = makeCircularImage(solidIcon(Qt::red, QSize(10, 10)), 13);
    QCOMPARE(image.size(), QSize(26, 26));
}

// A fully transparent picture leaves only the shadow, so its alpha profile along the middle row
// can be checked against the fall-off it is made from.
void TestAvatarImage::shadowLiesAlongTheInsideOfTheEdge()
{
    const int size = 50;
    const QImage image = makeCircularImage(solidIcon(Qt::transparent, QSize(8, 8)), size)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // The result has 2 * size rows, so this is the middle one, and x below size runs from the left
    // edge to the centre.
    const int row = size;
    for (int x = 0; x < size; ++x) {
        const double expected = expectedResultAlpha(x, row, size);
        const int alpha = qAlpha(image.pixel(x, row));
        // The margin of 2 leaves room for rounding when the picture is scaled down.
        QVERIFY2(std::abs(alpha - expected) <= 2.0,
                 qPrintable(
                     QString("x %1: alpha %2, expected about %3").arg(x).arg(alpha).arg(expected)));
    }
    QCOMPARE(qAlpha(image.pixel(size, size)), 0);
    // Pixel 38 lies about 152 canvas pixels deep, far beyond the 48 where the shadow ends.
    QCOMPARE(qAlpha(image.pixel(size - 12, size)), 0);
    // Pixel 1 covers canvas depths of about 4.5 to 7.5, where the alphas of 27 down to 25 average
    // about 26.
    QVERIFY(qAlpha(image.pixel(1, size)) >= 20);
}

void TestAvatarImage::darkestShadowIsJustInsideTheEdge()
{
    const int size = 50;
    const QImage image = makeCircularImage(solidIcon(Qt::white, QSize(8, 8)), size)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QRgb centre = image.pixel(size, size);
    QCOMPARE(qRed(centre), 255);
    QCOMPARE(qAlpha(centre), 255);
    const QRgb nearEdge = image.pixel(1, size);
    QCOMPARE(qAlpha(nearEdge), 255);
    QVERIFY(qRed(nearEdge) < 240);
    // Pixel 6 is about 24 to 28 canvas pixels deep, where the shadow's alpha has fallen to between
    // 5 and 7, so it must be lighter than pixel 1.
    QVERIFY(qRed(nearEdge) < qRed(image.pixel(6, size)));
}

void TestAvatarImage::nonSquareIconIsStretchedToTheSquare()
{
    QPixmap wide(40, 10);
    wide.fill(Qt::blue);
    {
        // The block ends the painter before the pixmap is put into an icon.
        QPainter painter(&wide);
        painter.fillRect(0, 0, 40, 5, Qt::red);
    }
    const QImage image
        = circularIconPixmap(QIcon(wide), 20).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(40, 40));
    // Stretched from 10 rows to 40, the colours meet at row 20. If the proportions were kept, the
    // picture would fill just rows 15 to 24, and both points read here would miss it.
    QCOMPARE(image.pixel(20, 6), qRgba(255, 0, 0, 255));
    QCOMPARE(image.pixel(20, 34), qRgba(0, 0, 255, 255));
}

void TestAvatarImage::circleClipsTheCorners()
{
    const QImage image = circularIconPixmap(solidIcon(Qt::green, QSize(32, 32)), 16)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // The centre of the corner pixel is about 21.9 from the middle, outside the radius of 16.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(31, 31)), 0);
    QCOMPARE(image.pixel(16, 16), qRgba(0, 255, 0, 255));
    QCOMPARE(image.pixel(16, 3), qRgba(0, 255, 0, 255));
}

// QPixmap needs a GUI application object, so the guiless main would not do here.
QTEST_MAIN(TestAvatarImage)
#include "tst_avatarimage.moc"
