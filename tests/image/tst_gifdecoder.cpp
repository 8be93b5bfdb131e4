/*
 * Checks which decoder ends up reading a GIF and what size the picture then has. The tests write
 * small GIFs into a temporary folder and load them either through createImageWrapper, which can
 * fall back to the default decoder, or straight through ImageGif, where a refusal shows as a
 * failed load. Where frame 0 is smaller than the logical screen, the resulting size tells which
 * decoder ran.
 */
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "image/gif/ImageGif.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kGreen = 1;
constexpr int kRed = 0;
// Length given to the control extension in front of a frame. A spec with 0 has no extension, and 3
// gives a malformed one.
constexpr int kWellFormed = 4;

} // namespace

// Lets a list of specs travel as a test data column. It has to stand at global scope, ahead of the
// addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(GifFrameSpec)

class TestGifDecoder : public QObject
{
    Q_OBJECT

public:
    TestGifDecoder()
        : m_services(m_formats, m_photoKit)
    {
    }

private slots:
    void init();
    void frame0KeepsItsOwnSize();
    void pixmapDecodesFrame0Again();
    void brokenLaterFrameFallsBackToTheDefaultDecoder_data();
    void brokenLaterFrameFallsBackToTheDefaultDecoder();
    void frame0AboveTheBudgetIsLeftToTheDefaultDecoder();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }

    // Must stay ahead of m_services, together with m_photoKit: members are built in declaration
    // order and m_services takes both.
    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    ImageServices m_services;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// QtTest runs this before each test function and each data row, so they can reuse the name
// moving.gif. Assigning the new folder deletes the previous one with its files.
void TestGifDecoder::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestGifDecoder::frame0KeepsItsOwnSize()
{
    const QString file = path("moving.gif");
    QVERIFY(writeGif(file, 40, 30,
                     { { 10, 5, 20, 10, kGreen, kWellFormed }, { 0, 0, 40, 30, kRed, 0 } }));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    // Compared without waiting, so the load has to be finished when createImageWrapper returns.
    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), QSize(20, 10));
    QCOMPARE(wrapper->imageSize(0), QSize(20, 10));
    QCOMPARE(wrapper->fileImageSize(), QSize(20, 10));
    QCOMPARE(picture.dotsPerMeterX(), 3780);
    QCOMPARE(picture.dotsPerMeterY(), 3780);
    QCOMPARE(picture.pixelColor(19, 9), QColor(Qt::green));
}

void TestGifDecoder::pixmapDecodesFrame0Again()
{
    const QString file = path("moving.gif");
    QVERIFY(writeGif(file, 16, 8, { { 0, 0, 16, 8, kGreen, 0 }, { 0, 0, 8, 8, kRed, 0 } }));
    ImageWrapper wrapper(m_services);
    QSharedPointer<ImageDirectory> folder(new ImageDirectory(m_formats));
    folder->init(m_folder->path(), false, false);
    wrapper.init(folder, file);
    ImageGif gif(&wrapper);

    QVERIFY(gif.load(m_formats.formatForCode(FormatGif)));

    // QImage equality also compares the pixel format, so the pixmap's image is converted first.
    QCOMPARE(gif.pixmapAt(0, 0, 0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             gif.imageAt(0, 0, 0));
    // The file does hold a frame 1, but a pixmap is given for frame 0 only.
    QVERIFY(gif.pixmapAt(1, 0, 0).isNull());
}

void TestGifDecoder::brokenLaterFrameFallsBackToTheDefaultDecoder_data()
{
    QTest::addColumn<QList<GifFrameSpec>>("frames");
    QTest::addColumn<bool>("ownDecoder");

    const GifFrameSpec first { 10, 5, 20, 10, kGreen, kWellFormed };
    QTest::newRow("no control extension passes")
        << QList<GifFrameSpec> { first, { 0, 0, 40, 30, kRed, 0 } } << true;
    // The frame would end at column 30 + 20 = 50 on a screen 40 wide.
    QTest::newRow("descriptor outside the screen")
        << QList<GifFrameSpec> { first, { 30, 0, 20, 10, kRed, 0 } } << false;
    QTest::newRow("control extension of the wrong length")
        << QList<GifFrameSpec> { first, { 0, 0, 40, 30, kRed, 3 } } << false;
}

// The default decoder composes frame 0 onto the logical screen; ImageGif keeps frame 0's own size.
void TestGifDecoder::brokenLaterFrameFallsBackToTheDefaultDecoder()
{
    QFETCH(QList<GifFrameSpec>, frames);
    QFETCH(bool, ownDecoder);
    const QString file = path("moving.gif");
    QVERIFY(writeGif(file, 40, 30, frames));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->image().size(), ownDecoder ? QSize(20, 10) : QSize(40, 30));
}

void TestGifDecoder::frame0AboveTheBudgetIsLeftToTheDefaultDecoder()
{
    const QString file = path("large.gif");
    QVERIFY(writeGif(file, 200, 100, { { 0, 0, 200, 100, kGreen, 0 } }));

    ImageWrapper bare(m_services);
    QSharedPointer<ImageDirectory> folder(new ImageDirectory(m_formats));
    folder->init(m_folder->path(), false, false);
    bare.init(folder, file);
    ImageGif gif(&bare);
    gif.setPixelBudget(5000);
    // 200 x 100 is 20000 pixels, four times the budget.
    QVERIFY(!gif.load(m_formats.formatForCode(FormatGif)));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 5000);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->imageSize(0), QSize(200, 100));
}

// QPixmap needs a GUI application object, which the guiless main would not create.
QTEST_MAIN(TestGifDecoder)
#include "tst_gifdecoder.moc"
