/*
 * Checks what a picture file turns into once loaded: its real format, sizes, orientation, EXIF
 * record and thumbnail. The usual path is to write a file into the temporary folder that init()
 * renews, pass it to createImageWrapper() and read the wrapper. The format comes from the content,
 * and it decides whether an EXIF record is made: JPEG and HEIC files get one, PNG files do not.
 * Further tests cover temporary copies, renaming, damaged EXIF data and wrappers made or released
 * on a worker thread.
 */
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "image/model/EXIFInformation.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/settings/IniSettingsStore.h"
#include "support/PictureFixtures.h"
#include "tests/support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

using platform::IniSettingsStore;
using platform::SettingsScope;

namespace {

// Every tag of the panels, in Exiv2's text form, and the value the record must give for it.
const ExifTags kEveryTag {
    { "Exif.Image.Make", "Maker Co" },
    { "Exif.Image.Model", "Model 7" },
    { "Exif.Photo.LensModel", "Lens 35mm" },
    { "Exif.Photo.FNumber", "28/10" },
    { "Exif.Photo.ApertureValue", "297/100" },
    { "Exif.Photo.ExposureTime", "1/250" },
    { "Exif.Photo.ExposureBiasValue", "-2/3" },
    { "Exif.Photo.ISOSpeedRatings", "400" },
    { "Exif.Photo.FocalLength", "35/1" },
    { "Exif.Photo.MeteringMode", "5" },
    { "Exif.Photo.Flash", "16" },
    { "Exif.Photo.WhiteBalance", "1" },
    { "Exif.Photo.LightSource", "4" },
    { "Exif.Photo.ExposureProgram", "2" },
    { "Exif.Image.Orientation", "3" },
    { "Exif.Photo.DateTimeOriginal", "2023:05:01 10:20:30" },
    { "Exif.Photo.PixelXDimension", "4000" },
    { "Exif.Photo.PixelYDimension", "3000" },
    { "Exif.Thumbnail.Orientation", "6" },
};

} // namespace

class TestPictureModel : public QObject
{
    Q_OBJECT

public:
    TestPictureModel()
        : m_services(m_formats, m_photoKit)
    {
    }

private slots:
    void initTestCase();
    void init();

    void contentBeatsSuffix_data();
    void contentBeatsSuffix();
    void signatures_data();
    void signatures();
    void missingFileFailsBothSteps();
    void jpegWithoutExifTakesTheSizeReader();
    void pngKeepsOrientationOneAndNoThumbnail();
    void heicSizeTurnsWithItsOrientation();
    void everyTagComesFieldByField();
    void missingTagsKeepTheirMarks();
    void dates_data();
    void dates();
    void saveTempWritesIntoThePrivateFolder();
    void setFileNameKeepsThePreviousName();
    void brokenExifNeverCrashes_data();
    void brokenExifNeverCrashes();
    void wrapperMadeOnAWorkerLivesOnTheGuiThread();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }
    QString jpegWithTags(const QString &name, const ExifTags &tags, const QByteArray &thumb = {});

    // Members are constructed in the order they are declared, and the services take the formats
    // and the kit, so they have to come third.
    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    ImageServices m_services;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestPictureModel::initTestCase()
{
    // Stored before the first wrapper is made. The log level matters to contentBeatsSuffix(),
    // which looks for a line in the log.
    IniSettingsStore settings;
    settings.setValues(
        SettingsScope::User,
        { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
          { QStringLiteral("zoalog/level"), 3 } });
}

void TestPictureModel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString TestPictureModel::jpegWithTags(const QString &name, const ExifTags &tags,
                                       const QByteArray &thumb)
{
    const QString file = path(name);
    // An empty name reports the failure to the caller, as QVERIFY returns without a value and
    // cannot be used in a function that returns a string.
    if (!writeBytes(file, encoded(cornerImage(40, 30), "jpg")) || !writeExif(file, tags, thumb))
        return QString();
    return file;
}

void TestPictureModel::contentBeatsSuffix_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("exifRead");

    QTest::newRow("png bytes named jpg")
        << encoded(cornerImage(8, 6), "png") << "photo.jpg" << int(FormatPng) << false;
    // The empty bytes ask the test to build the JPEG itself. Tags are written into a file on disk,
    // and Qt Test calls data functions before init(), so the row's folder does not exist yet.
    QTest::newRow("jpeg bytes named png") << QByteArray() << "photo.png" << int(FormatJpg) << true;
}

void TestPictureModel::contentBeatsSuffix()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(bool, exifRead);
    const QString file = path(name);
    if (bytes.isEmpty()) {
        // The tags go in while the file still has its own suffix; only then does it get the
        // misleading name.
        const QString jpeg = jpegWithTags("source.jpg", { { "Exif.Image.Make", "Maker Co" } });
        QVERIFY(QFile::rename(jpeg, file));
    } else {
        QVERIFY(writeBytes(file, bytes));
    }

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->imageFormat()->code, code);
    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    // The EXIF step follows the content as well: the PNG named jpg has no record, while the JPEG
    // named png has one with its maker.
    QCOMPARE(wrapper->cachedExifData().isNull(), !exifRead);
    if (exifRead)
        QCOMPARE(wrapper->cachedExifData()->cameraMaker(), QStringLiteral("Maker Co"));
    const QString line = QStringLiteral("real format is %1, pathname: %2").arg(code).arg(file);
    QVERIFY2(logFileText().contains(line), qPrintable(line));
}

void TestPictureModel::signatures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("png");

    // One byte is too short for either signature, and must be turned down without reading beyond
    // it.
    QTest::newRow("one byte") << QByteArray("\xFF", 1) << false << false;
    QTest::newRow("jpeg start") << QByteArray("\xFF\xD8", 2) << true << false;
    // JPEG is recognised from two bytes, but PNG needs its full eight, so seven correct ones are
    // not enough.
    QTest::newRow("png less one byte") << QByteArray("\x89PNG\r\n\x1A", 7) << false << false;
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n", 8) << false << true;
}

void TestPictureModel::signatures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, jpeg);
    QFETCH(bool, png);
    QCOMPARE(isJpegSignature(bytes), jpeg);
    QCOMPARE(isPngSignature(bytes), png);
}

void TestPictureModel::missingFileFailsBothSteps()
{
    const QString missing = path("gone.jpg");
    ImageWrapper wrapper(m_services);
    // The wrapper is first driven by hand, with a null folder, to show that reading the EXIF data
    // alone already marks the load as failed.
    QSharedPointer<ImageDirectory> noFolder;
    wrapper.init(noFolder, missing);
    QVERIFY(!wrapper.getExifData(missing));
    QCOMPARE(wrapper.loadState(), int(ImageWrapper::Failed));

    const QSharedPointer<ImageWrapper> made = createImageWrapper(m_services, missing, true, 0);
    // A missing file still yields a wrapper and not a null pointer; callers have to look at its
    // load state.
    QCOMPARE(made->loadState(), int(ImageWrapper::Failed));
    QVERIFY(made->image().isNull());
    QVERIFY(made->cachedExifData().isNull());
}

void TestPictureModel::jpegWithoutExifTakesTheSizeReader()
{
    const QString file = path("plain.jpg");
    QVERIFY(writeBytes(file, encoded(cornerImage(40, 30), "jpg")));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    // A JPEG without EXIF still has a record, only with nothing filled in: orientation and sides
    // are 0 and the metering mode keeps its mark for a missing value. The size of 40 by 30
    // therefore has to come from the picture itself.
    QCOMPARE(wrapper->orientation(), 0);
    QCOMPARE(wrapper->cachedExifData()->width(), 0);
    QCOMPARE(wrapper->cachedExifData()->height(), 0);
    QCOMPARE(wrapper->cachedExifData()->meteringMode(), quint16(0xFFFF));
    QCOMPARE(wrapper->fileImageSize(), QSize(40, 30));
    QCOMPARE(wrapper->image().size(), QSize(40, 30));
}

void TestPictureModel::pngKeepsOrientationOneAndNoThumbnail()
{
    const QString file = path("plain.png");
    QVERIFY(writePicture(file, cornerImage(12, 7), "png"));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    // No EXIF is read for a PNG, and the orientation is then 1, unlike the 0 of a JPEG that lacks
    // the tag.
    QCOMPARE(wrapper->orientation(), 1);
    QVERIFY(wrapper->exifThumbnail().isNull());
    QCOMPARE(wrapper->imageSize(0), QSize(12, 7));
    // The last pixel of the top row; its colour would be another if the picture had been turned or
    // mirrored on the way.
    QCOMPARE(wrapper->image().pixelColor(11, 0), QColor(Qt::green));
}

void TestPictureModel::heicSizeTurnsWithItsOrientation()
{
    const QString file = path("phone.heic");
    // Orientation 6 means a quarter turn. The tagged sides differ from the 64 by 48 picture, so
    // the test can tell which of the two sizes ends up in the record.
    const QByteArray exif = exifTiffBlock({ { "Exif.Image.Orientation", "6" },
                                            { "Exif.Photo.PixelXDimension", "4032" },
                                            { "Exif.Photo.PixelYDimension", "3024" } });
    QVERIFY(writeHeic(file, cornerImage(64, 48), exif));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    QCOMPARE(wrapper->imageFormat()->code, int(FormatHeic));
    const QSharedPointer<EXIFInformation> record = wrapper->cachedExifData();
    QVERIFY(record);
    // The sides come out swapped, 4032 by 3024 becoming 3024 by 4032, and the orientation is set
    // to 1 along with them. Keeping the 6 would make a later step turn the picture a second time.
    QCOMPARE(record->width(), 3024);
    QCOMPARE(record->height(), 4032);
    QCOMPARE(record->orientation(), quint16(1));
    QCOMPARE(wrapper->orientation(), 1);
}

void TestPictureModel::everyTagComesFieldByField()
{
    QImage thumbnail(16, 8, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    const QString file = jpegWithTags("every.jpg", kEveryTag, encoded(thumbnail, "jpg"));
    QVERIFY(!file.isEmpty());

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);
    const QSharedPointer<EXIFInformation> record = wrapper->cachedExifData();

    QVERIFY(record);
    QCOMPARE(record->cameraMaker(), QStringLiteral("Maker Co"));
    QCOMPARE(record->cameraModel(), QStringLiteral("Model 7"));
    QCOMPARE(record->lensModel(), QStringLiteral("Lens 35mm"));
    // Fractions are divided out into floats: 28/10 gives 2.8, 1/250 gives 0.004, and -2/3 keeps
    // its sign.
    QCOMPARE(record->fNumber(), 2.8f);
    QCOMPARE(record->apertureValue(), 2.97f);
    QCOMPARE(record->exposureTime(), 0.004f);
    QCOMPARE(record->exposureBias(), -2.0f / 3.0f);
    QCOMPARE(record->isoSpeed(), quint16(400));
    QCOMPARE(record->focalLength(), 35.0f);
    QCOMPARE(record->meteringMode(), quint16(5));
    QCOMPARE(record->flash(), quint16(16));
    QCOMPARE(record->whiteBalance(), quint32(1));
    QCOMPARE(record->lightSource(), quint16(4));
    QCOMPARE(record->exposureProgram(), quint16(2));
    QCOMPARE(record->orientation(), quint16(3));
    // The thumbnail has an orientation of its own, 6 here, which must not be mixed up with the
    // picture's 3.
    QCOMPARE(record->thumbnailOrientation(), quint16(6));
    QCOMPARE(record->dateTaken(), QStringLiteral("2023-05-01 10:20:30"));
    // The tagged size wins over the real 40 by 30. Orientation 3 is a half turn, so the sides are
    // not swapped.
    QCOMPARE(record->width(), 4000);
    QCOMPARE(record->height(), 3000);
    QCOMPARE(wrapper->orientation(), 3);
    QCOMPARE(wrapper->thumbnailOrientation(), 6);
    QCOMPARE(wrapper->exifThumbnail().size(), thumbnail.size());
    // The thumbnail is handed out in this format although it was stored as a JPEG.
    QCOMPARE(wrapper->exifThumbnail().format(), QImage::Format_ARGB32_Premultiplied);
    // JPEG is lossy, so the green is only checked to be strong.
    QVERIFY(wrapper->exifThumbnail().pixelColor(8, 4).green() > 200);
}

void TestPictureModel::missingTagsKeepTheirMarks()
{
    const QString file = jpegWithTags("few.jpg", { { "Exif.Image.Make", "Maker Co" } });
    QVERIFY(!file.isEmpty());

    // The wrapper is a temporary and is gone after this statement; the shared pointer keeps the
    // record alive.
    const QSharedPointer<EXIFInformation> record
        = createImageWrapper(m_services, file, true, 0)->cachedExifData();

    QVERIFY(record);
    // A missing tag has to stay apart from a real value, and 0 is a valid one for the flash, which
    // did not fire, so 0xFFFF marks the gap. The white balance uses the same number in a wider
    // field.
    QCOMPARE(record->meteringMode(), quint16(0xFFFF));
    QCOMPARE(record->flash(), quint16(0xFFFF));
    QCOMPARE(record->lightSource(), quint16(0xFFFF));
    QCOMPARE(record->whiteBalance(), quint32(65535));
    // Exposure bias and orientation have marks of their own: -1, and 0, which lies outside the
    // EXIF range of 1 to 8.
    QCOMPARE(record->exposureBias(), -1.0f);
    QCOMPARE(record->orientation(), quint16(0));
    QVERIFY(record->dateTaken().isEmpty());
    QVERIFY(record->thumbnail().isNull());
}

void TestPictureModel::dates_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");

    // With exactly one blank, the colons before it become dashes and those of the time stay. In
    // the other two rows the blank is absent or doubled, and the text comes back unchanged.
    QTest::newRow("date and time") << "2023:05:01 10:20:30"
                                   << "2023-05-01 10:20:30";
    QTest::newRow("no blank") << "2023:05:01"
                              << "2023:05:01";
    QTest::newRow("two blanks") << "2023:05:01  10:20:30"
                                << "2023:05:01  10:20:30";
}

void TestPictureModel::dates()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    QCOMPARE(EXIFInformation::dashedDate(written), shown);
}

void TestPictureModel::saveTempWritesIntoThePrivateFolder()
{
    // The picture gets a folder to itself, so a copy written beside it would show in the listing
    // further down.
    QVERIFY(QDir(m_folder->path()).mkdir("a"));
    const QString file = path("a/photo.png");
    QVERIFY(writePicture(file, cornerImage(10, 10), "png"));
    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    const QString first = wrapper->saveTemp(true);
    const QString second = wrapper->saveTemp(true);

    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/photolumigrid/temp";
    // The whole file name is kept, its suffix included, followed by an underscore, a counter and
    // ".jpg". The counter is left empty the first time and is 1 the second.
    QCOMPARE(first, folder + "/photo.png_.jpg");
    QCOMPARE(second, folder + "/photo.png_1.jpg");
    // The mask covers the permission bits of group and others, so only the owner may enter the
    // folder.
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(QImage(first).size(), QSize(10, 10));
    QCOMPARE(QDir(path("a")).entryList(QDir::Files), QStringList { "photo.png" });

    // Takes the name that is next in line. The following copy has to step over it to 3 and leave
    // the content of this file as it was.
    const QString planted = folder + "/photo.png_2.jpg";
    QVERIFY(writeBytes(planted, "planted"));
    QCOMPARE(wrapper->saveTemp(true), folder + "/photo.png_3.jpg");
    QFile plantedFile(planted);
    QVERIFY(plantedFile.open(QIODevice::ReadOnly));
    QCOMPARE(plantedFile.readAll(), QByteArray("planted"));
}

void TestPictureModel::setFileNameKeepsThePreviousName()
{
    QVERIFY(QDir(m_folder->path()).mkdir("a"));
    const QString file = path("a/x.png");
    QVERIFY(writePicture(file, cornerImage(4, 4), "png"));
    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);
    // The wrapper reports resolved paths, and the temporary folder may itself be reached through a
    // link, so the expected folder is resolved too.
    const QString folder = QFileInfo(file).canonicalPath();

    wrapper->setFileName("b.png");

    QCOMPARE(wrapper->fileName(), QStringLiteral("b.png"));
    // The previous name is the full path the wrapper was created with, although the new name was
    // given without a folder.
    QCOMPARE(wrapper->previousFileName(), file);
    QCOMPARE(wrapper->filePath(), folder + "/b.png");
    QCOMPARE(wrapper->fullPath(), folder + "/b.png");
}

void TestPictureModel::brokenExifNeverCrashes_data()
{
    QTest::addColumn<int>("keptBytes");
    QTest::addColumn<bool>("scrambled");

    // Keeps only the first 120 bytes. The -1 in the next row means that nothing is cut.
    QTest::newRow("cut inside the block") << 120 << false;
    QTest::newRow("offsets scrambled") << -1 << true;
}

// The EXIF block sits right after the JPEG's start marker; its IFD offsets follow the TIFF
// header at byte 12.
void TestPictureModel::brokenExifNeverCrashes()
{
    QFETCH(int, keptBytes);
    QFETCH(bool, scrambled);
    const QString file = jpegWithTags("broken.jpg", kEveryTag, encoded(cornerImage(16, 8), "jpg"));
    QVERIFY(!file.isEmpty());
    QFile bytes(file);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    QByteArray content = bytes.readAll();
    bytes.close();
    if (keptBytes > 0)
        content.truncate(keptBytes);
    if (scrambled) {
        // The TIFF header takes up bytes 12 to 19. Starting at 20 leaves it intact, so the reader
        // accepts the block and goes on into the damaged entries, where every third byte is now
        // 0xFF.
        for (int at = 20; at < 200; at += 3)
            content[at] = char(0xFF);
    }
    QVERIFY(writeBytes(file, content));

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(m_services, file, true, 0);

    // Either outcome will do; the point is that the call returns with a settled state.
    QVERIFY(wrapper->loadState() == ImageWrapper::Ready
            || wrapper->loadState() == ImageWrapper::Failed);
}

void TestPictureModel::wrapperMadeOnAWorkerLivesOnTheGuiThread()
{
    const QString file = path("worker.png");
    QVERIFY(writePicture(file, cornerImage(6, 6), "png"));

    // result() waits for the worker, so the variables captured by reference are still there while
    // it runs.
    QSharedPointer<ImageWrapper> wrapper
        = QtConcurrent::run([&] { return createImageWrapper(m_services, file, true, 0); }).result();

    // Wrapper and folder must belong to the test's thread although a pool thread made them,
    // because a pool thread runs no event loop to deliver their queued calls.
    QCOMPARE(wrapper->thread(), QThread::currentThread());
    QCOMPARE(wrapper->directory()->thread(), QThread::currentThread());
    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    // A QPointer does not keep the wrapper alive and turns null when it is destroyed, which makes
    // the deletion visible.
    QPointer<ImageWrapper> watched(wrapper.data());
    // Moving the pointer into the lambda makes the worker drop the last reference. The lambda is
    // mutable because reset() changes its captured copy.
    QtConcurrent::run([moved = std::move(wrapper)]() mutable { moved.reset(); }).waitForFinished();
    // Keeps processing events while it waits, so a deletion passed on to this thread gets its
    // chance to run; a plain check could come too early.
    QTRY_VERIFY(watched.isNull());
}

QTEST_MAIN(TestPictureModel)
#include "tst_picturemodel.moc"
