/*
 * Checks that WMF and EMF files load and render through createImageWrapper(). Each test writes its
 * own metafile into a temporary folder that init() renews, then reads state, sizes and pixels from
 * the wrapper. The two service callbacks lead back to this object: one answers from
 * m_showOriginal, the other counts its calls in m_runtimeStarts.
 */
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

class TestMetafileDecoder : public QObject
{
    Q_OBJECT

public:
    TestMetafileDecoder()
        : m_services(m_formats, m_photoKit)
    {
        // Reads the member at call time, so a test can flip the setting after its wrapper has been
        // made.
        m_services.showOriginalVectorImage = [this] { return m_showOriginal; };
        m_services.ensureVectorRuntime = [this] { ++m_runtimeStarts; };
    }

private slots:
    void init();
    void placeableWmfTakesItsBounds();
    void settingChangesTheNextPicturesSource();
    void unreadableMetafileGivesNothing();
    void emfRenders();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }

    // The services are built from the formats and the kit, so these two have to be declared, and
    // thus constructed, before them.
    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    ImageServices m_services;
    bool m_showOriginal = false;
    int m_runtimeStarts = 0;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestMetafileDecoder::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // One test object serves the whole run, so flag and counter would otherwise carry over.
    m_showOriginal = false;
    m_runtimeStarts = 0;
}

void TestMetafileDecoder::placeableWmfTakesItsBounds()
{
    const QString file = path("chart.wmf");
    QVERIFY(writeBytes(file, placeableWmf(2000, 1000, Qt::blue)));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->fileImageSize(), QSize(2000, 1000));
    QCOMPARE(wrapper->imageSize(0), QSize(2000, 1000));
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), QSize(2000, 1000));
    // 96 dots per inch: 96 / 0.0254 is 3779.5, rounded to 3780.
    QCOMPARE(picture.dotsPerMeterX(), 3780);
    QCOMPARE(picture.dotsPerMeterY(), 3780);
    QCOMPARE(picture.pixelColor(1000, 500), QColor(Qt::blue));
    // Creating the wrapper and fetching its image together ask for the runtime just once.
    QCOMPARE(m_runtimeStarts, 1);
}

void TestMetafileDecoder::settingChangesTheNextPicturesSource()
{
    const QString file = path("chart.wmf");
    QVERIFY(writeBytes(file, placeableWmf(200, 100, Qt::blue)));
    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);
    // Rewriting the file after the load makes the colour tell the source: blue is the picture as
    // first loaded, green is the file as it now stands on disk.
    QVERIFY(writeBytes(file, placeableWmf(200, 100, Qt::green)));

    QCOMPARE(wrapper->image().pixelColor(100, 50), QColor(Qt::blue));
    // The setting counts at the next image() call, in both directions, without a new wrapper.
    m_showOriginal = true;
    QCOMPARE(wrapper->image().pixelColor(100, 50), QColor(Qt::green));
    m_showOriginal = false;
    QCOMPARE(wrapper->image().pixelColor(100, 50), QColor(Qt::blue));
}

void TestMetafileDecoder::unreadableMetafileGivesNothing()
{
    const QString file = path("broken.wmf");
    QVERIFY(writeBytes(file, QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(30, '\x7F')));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    // A file that cannot be parsed still gives a wrapper. Its state says Failed, the image is null
    // and no temporary copy is named.
    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Failed));
    QVERIFY(wrapper->image().isNull());
    QVERIFY(wrapper->saveTemp(true).isEmpty());
}

void TestMetafileDecoder::emfRenders()
{
    const QString file = path("chart.emf");
    QVERIFY(writeBytes(file, emfRectangle(200, 100, Qt::red)));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->imageFormat()->code, int(FormatEmf));
    const QImage picture = wrapper->image();
    QCOMPARE(picture.size(), QSize(200, 100));
    QCOMPARE(picture.pixelColor(100, 50), QColor(Qt::red));
}

QTEST_MAIN(TestMetafileDecoder)
#include "tst_metafiledecoder.moc"
