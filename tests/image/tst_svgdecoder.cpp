/*
 * Checks how plain and gzip-compressed SVG documents load through createImageWrapper(), and how
 * VectorTurn turns a picture for an orientation value. The drawing tests write a generated
 * document into a temporary folder, open it with a wrapper and compare the load state, the
 * reported size and a few pixels. The reported size and the size of the drawn picture are checked
 * apart, because a pixel budget may shrink the second and not the first. QtTest runs init() before
 * every test function and every data row, so each starts with an empty folder.
 */
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "image/vector/ImageSvg.h"
#include "image/vector/VectorTurn.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "support/PictureFixtures.h"

#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A document whose right half is blue and left half red, so that a picture drawn into a corner
// or cut off shows.
QByteArray document(const QString &rootAttributes, double width, double height)
{
    // For width 100 the red half covers x 0 to 50 and the blue half x 50 to 100. The attributes
    // are filled in first, so a per cent sign in them must not be followed by a digit, or the next
    // arg() would take it for a place marker; the 50%" used below is no such case.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" %1>"
                          "<rect x=\"0\" y=\"0\" width=\"%2\" height=\"%3\" fill=\"red\"/>"
                          "<rect x=\"%2\" y=\"0\" width=\"%2\" height=\"%3\" fill=\"blue\"/>"
                          "</svg>")
        .arg(rootAttributes)
        .arg(width / 2)
        .arg(height)
        .toUtf8();
}

} // namespace

class TestSvgDecoder : public QObject
{
    Q_OBJECT

public:
    TestSvgDecoder()
        : m_services(m_formats, m_photoKit)
    {
    }

private slots:
    void init();
    void pictureSizeComesFromTheViewBox_data();
    void pictureSizeComesFromTheViewBox();
    void percentWidthScalesByTheDefaultWidth();
    void compressedDocumentIsDrawnWhole();
    void hugeViewBoxIsDrawnWithinTheBudget();
    void unreadableDocumentFails();
    void hostileDocumentFails_data();
    void hostileDocumentFails();
    void turnsWithoutMirroring_data();
    void turnsWithoutMirroring();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }

    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    // Built from the two members above. Members are initialised in declaration order, so it has to
    // stay below them.
    ImageServices m_services;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSvgDecoder::init()
{
    // Assigning the new folder deletes the previous QTemporaryDir, which removes its files from
    // the disk.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestSvgDecoder::pictureSizeComesFromTheViewBox_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QSize>("size");

    // The view box and the width and height disagree here, and the view box wins: 100 x 50, not
    // 200 x 100.
    QTest::newRow("view box, width and height")
        << "viewBox=\"0 0 100 50\" width=\"200\" height=\"100\"" << QSize(100, 50);
    QTest::newRow("no view box") << "width=\"30\" height=\"20\"" << QSize(30, 20);
}

void TestSvgDecoder::pictureSizeComesFromTheViewBox()
{
    QFETCH(QString, attributes);
    QFETCH(QSize, size);
    const QString file = path("drawing.svg");
    // The halves are drawn to the expected size, so they fill the picture exactly when that size
    // is the one used.
    QVERIFY(writeBytes(file, document(attributes, size.width(), size.height())));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->imageSize(0), size);
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), size);
    // 3780 dots per metre is 96 dots per inch: 96 / 0.0254 = 3779.5, rounded up.
    QCOMPARE(picture.dotsPerMeterX(), 3780);
    // Opposite corners are read, for 100 x 50 the pixels (0, 0) and (99, 49), so a picture drawn
    // too small or cut off misses the blue one.
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::blue));
}

void TestSvgDecoder::percentWidthScalesByTheDefaultWidth()
{
    const QByteArray bytes
        = document("viewBox=\"0 0 100 50\" width=\"50%\" height=\"100\"", 100, 50);
    const QString file = path("percent.svg");
    QVERIFY(writeBytes(file, bytes));
    // The default width is asked of QSvgRenderer for the same bytes, so the test does not fix how
    // Qt resolves a width in per cent.
    const int defaultWidth = QSvgRenderer(bytes).defaultSize().width();

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    // The view box width of 100 is scaled by the default width taken as a percentage, while the
    // height stays at the view box's 50 and ignores the attribute's 100. A default width of 50
    // would give 50 x 50.
    QCOMPARE(wrapper->imageSize(0), QRectF(0, 0, 100.0 * defaultWidth / 100.0, 50).toRect().size());
}

void TestSvgDecoder::compressedDocumentIsDrawnWhole()
{
    const QString file = path("drawing.svgz");
    QVERIFY(
        writeGzip(file, document("viewBox=\"0 0 100 50\" width=\"200\" height=\"100\"", 100, 50)));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    // The format must be the compressed one, not plain SVG, although the drawn picture is the
    // same.
    QCOMPARE(wrapper->imageFormat()->code, int(FormatSvgz));
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), QSize(100, 50));
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(99, 49), QColor(Qt::blue));
}

void TestSvgDecoder::hugeViewBoxIsDrawnWithinTheBudget()
{
    const QString file = path("huge.svg");
    QVERIFY(writeBytes(file, document("viewBox=\"0 0 100000 50000\"", 100000, 50000)));

    // The last argument bounds the drawn pixels: 200 x 100 is just 20000, so both sides shrink by
    // 500. imageSize() still reports the full view box. The other tests pass 0 and get the full
    // size.
    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 20000);

    QCOMPARE(wrapper->imageSize(0), QSize(100000, 50000));
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), QSize(200, 100));
    QCOMPARE(picture.pixelColor(199, 99), QColor(Qt::blue));
}

void TestSvgDecoder::unreadableDocumentFails()
{
    const QString file = path("broken.svg");
    // The text ends inside the rect tag, so it is not well-formed XML.
    QVERIFY(writeBytes(file, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Failed));
    QVERIFY(wrapper->image().isNull());
}

namespace {

QByteArray nestedGroups(int depth)
{
    // The groups wrap a single rectangle that fills the view box; a depth of 2 gives two opening
    // tags, the rectangle and two closing tags.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
        + QByteArray("<g>").repeated(depth) + "<rect width=\"10\" height=\"10\"/>"
        + QByteArray("</g>").repeated(depth) + "</svg>";
}

} // namespace

// What the parsers would choke on is refused before they see it: the load fails, nothing more.
void TestSvgDecoder::hostileDocumentFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    const int failed = ImageWrapper::Failed;
    QTest::newRow("100000 nested groups") << "deep.svg" << nestedGroups(100000) << failed;
    // Moderate nesting must still load, which keeps the depth limit from being set too low.
    QTest::newRow("200 nested groups")
        << "drawing.svg" << nestedGroups(200) << int(ImageWrapper::Ready);
    // The padding alone is as long as the limit and the markup around it takes the document past
    // it. Spaces compress very well, so the size of the file on the disk says little about what it
    // inflates to.
    const QByteArray padded = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><!--"
        + QByteArray(ImageSvg::kMaxDocumentBytes, ' ') + "--></svg>";
    QTest::newRow("svgz inflating past the limit") << "padded.svgz" << padded << failed;
}

void TestSvgDecoder::hostileDocumentFails()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    const QString file = path(name);
    // The file name's ending decides whether the bytes are compressed before they are written.
    QVERIFY(name.endsWith(".svgz") ? writeGzip(file, bytes) : writeBytes(file, bytes));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), state);
    QCOMPARE(wrapper->image().isNull(), state == ImageWrapper::Failed);
}

void TestSvgDecoder::turnsWithoutMirroring_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("degrees");
    // Entry orientation - 1 holds the clockwise turn, so 6 gives 90 and 8 gives -90. Orientations
    // 2, 4, 5 and 7, which also mirror in EXIF, get the turn alone.
    const int degrees[] = { 0, 0, 180, 180, 90, 90, -90, -90 };
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("%d", orientation) << orientation << degrees[orientation - 1];
}

void TestSvgDecoder::turnsWithoutMirroring()
{
    QFETCH(int, orientation);
    QFETCH(int, degrees);
    // The sides differ and all six pixels have their own colour, so a wrong turn, a mirrored
    // picture or unswapped sides would each show.
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(80 * x, 100 * y, 20));

    const QImage shown = VectorTurn::turned(picture, orientation);

    QCOMPARE(shown, picture.transformed(QTransform().rotate(degrees)));
    // From 5 on the turn is a quarter either way, which makes the 3 x 2 picture 2 x 3.
    QCOMPARE(VectorTurn::swapsSides(orientation), orientation >= 5);
}

QTEST_MAIN(TestSvgDecoder)
#include "tst_svgdecoder.moc"
