/*
 * Decodes pictures through createImageWrapper and checks the load state, the picture and the
 * events reported on the way. services() chooses between the linked photo-kit library and a fake
 * one driven by m_script, and connects m_events, which collects the reported results. Most tests
 * write their input into the folder made by init(), build a wrapper, then compare these records,
 * the calls of the fake readers or the log file. services() also overwrites parts of the script,
 * so a test that needs its own size or frames must set them after that call.
 */
#include "image/codecs/CodecPluginDecoder.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "image/model/PictureEventReporter.h"
#include "image/pixmap/DecodeBudget.h"
#include "image/pixmap/FrameOrientation.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/settings/IniSettingsStore.h"
#include "support/FakePhotoKit.h"
#include "support/PictureFixtures.h"
#include "tests/support/LogFile.h"

#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using platform::IniSettingsStore;
using platform::SettingsScope;

namespace {

class RecordingEvents : public PictureEventReporter
{
public:
    void reportPixmapResult(bool result, const QString &, const QSize &,
                            const QString &info) override
    {
        // Gives strings such as "1001 1": the info code, then 1 for success or 0 for failure. The
        // tests compare whole lists, so an extra report fails them too.
        results.append(QStringLiteral("%1 %2").arg(info).arg(result));
    }
    void reportFallbackCodecEvent(const QString &, const QSize &, bool noFrame) override
    {
        // One entry per fallback: false when it produced a frame, true when it did not.
        fallbacks.append(noFrame);
    }

    QStringList results;
    QList<bool> fallbacks;
};

class OneFrameCodecs : public CodecPluginDecoder
{
public:
    QVector<QImage> decodeWithCodecPlugin(const QString &) override
    {
        // 5 x 4 differs from the 20 x 10 of the fake kit, so the size alone tells which source a
        // picture came from.
        return { cornerImage(5, 4) };
    }
};

// What the photo-kit layer does in a test; services() turns each value into script settings.
enum class Kit { Real, FakeEmpty, FakeOutOfMemory, FakeThrows, FakeHeicRefused, FakeFrames };
enum class Bytes { Jpeg, Png, TruncatedPng, Garbage };

QByteArray bytesOf(Bytes kind)
{
    switch (kind) {
    case Bytes::Jpeg:
        return encoded(cornerImage(20, 10), "jpg");
    case Bytes::Png:
        return encoded(cornerImage(20, 10), "png");
    case Bytes::TruncatedPng:
        // 40 bytes keep the signature (8) and the whole IHDR chunk (25) but only 7 bytes of the
        // next chunk, so the size can be read while the pixels are missing.
        return encoded(cornerImage(20, 10), "png").left(40);
    case Bytes::Garbage:
        // A run of one letter matches no picture signature, which leaves the file name as the only
        // hint of the format.
        return QByteArray(64, 'z');
    }
    return QByteArray();
}

// Pixel (x, y) of a stored W x H frame lands here when shown with the orientation.
QPoint shownPosition(int orientation, int x, int y, int width, int height)
{
    // Values 5 to 8 swap the axes, so the shown frame is height x width. With orientation 6 and a
    // 3 x 2 frame, (0, 0) lands at (1, 0) and (2, 1) at (0, 2).
    switch (orientation) {
    case 2:
        return { width - 1 - x, y };
    case 3:
        return { width - 1 - x, height - 1 - y };
    case 4:
        return { x, height - 1 - y };
    case 5:
        return { y, x };
    case 6:
        return { height - 1 - y, x };
    case 7:
        return { height - 1 - y, width - 1 - x };
    case 8:
        return { y, width - 1 - x };
    default:
        return { x, y };
    }
}

// Gives each pixel its own colour, so one that lands in the wrong place is noticed. The channels
// stay within 255 only up to 7 columns and 5 rows; the pixels are opaque, so the premultiplied
// format leaves them unchanged.
QImage distinctPixels(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 10, 7 * (x + y)));
    return image;
}

// Gives -1 for a call that was not made, so comparing two positions proves an order only when the
// earlier one is known to be there.
int callIndex(const QStringList &calls, const QString &call)
{
    return calls.indexOf(call);
}

} // namespace

class TestDefaultDecoder : public QObject
{
    Q_OBJECT

public:
    TestDefaultDecoder()
        : m_fakeKit(m_script)
    {
    }

private slots:
    void initTestCase();
    void init();

    void budgetTable_data();
    void budgetTable();
    void reducedJpegDecodesBelowItsSize();
    void dispatchReportsItsCode_data();
    void dispatchReportsItsCode();
    void aiDecodesThroughTheCodecPlugins();
    void animationWithoutFrameDecodesAsStill_data();
    void animationWithoutFrameDecodesAsStill();
    void xmindThumbnail();
    void xmindWithoutThumbnailTakesTheGeneralLoader();
    void rawAsksForThePreviewBeforeItsSize();
    void orientation_data();
    void orientation();
    void reducedPictureKeepsItsFullSizeAndTurnsOnce();
    void fourThreadsReadOneReducedPicture();
    void corruptInput_data();
    void corruptInput();
    void oversizedXmindEntryIsRefused();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }
    ImageServices services(Kit kit);
    QSharedPointer<ImageWrapper> wrapperOf(const QString &file, Kit kit, qint64 budget = 0);

    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_realKit;
    // Declared before m_fakeKit, which keeps a reference to it.
    FakeKitScript m_script;
    FakePhotoKit m_fakeKit;
    RecordingEvents m_events;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestDefaultDecoder::initTestCase()
{
    IniSettingsStore settings;
    // Runs once before init() and the first test, so these settings are stored before any wrapper
    // is made.
    settings.setValues(
        SettingsScope::User,
        { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
          { QStringLiteral("zoalog/level"), 3 } });
}

void TestDefaultDecoder::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // One test object serves all tests and data rows, so the script and the events have to be
    // cleared before each of them.
    m_script.reset();
    m_events = RecordingEvents();
}

// Sets up the script as well as the services. The orientation tests call it for that effect alone
// and drop the result.
ImageServices TestDefaultDecoder::services(Kit kit)
{
    // The cast gives both branches the base type, as the two libraries have no other type in
    // common here.
    ImageServices made(m_formats,
                       kit == Kit::Real ? static_cast<platform::PhotoKitLibrary &>(m_realKit)
                                        : m_fakeKit);
    made.events = &m_events;
    m_script.size = QSize(20, 10);
    m_script.throwOutOfMemory = kit == Kit::FakeOutOfMemory;
    m_script.throwOther = kit == Kit::FakeThrows;
    // Both flags go down together: the codec is not registered, and trying to register it fails as
    // well.
    m_script.heicRegistered = kit != Kit::FakeHeicRefused;
    m_script.heicRegisters = kit != Kit::FakeHeicRefused;
    // The refused HEIC kit gets frames too, so its failure cannot come from a lack of them.
    // FakeEmpty keeps the empty list left by init().
    if (kit == Kit::FakeFrames || kit == Kit::FakeHeicRefused)
        m_script.frames = { cornerImage(20, 10) };
    return made;
}

// The budget is in pixels. With 0 large pictures are still reduced, as
// reducedPictureKeepsItsFullSizeAndTurnsOnce shows.
QSharedPointer<ImageWrapper> TestDefaultDecoder::wrapperOf(const QString &file, Kit kit,
                                                           qint64 budget)
{
    return createImageWrapper(services(kit), file, true, budget);
}

void TestDefaultDecoder::budgetTable_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("allowScaled");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<bool>("reduced");

    // The still budget of 104857600 is exactly 10240 * 10240, so a square picture is cut to that
    // side.
    QTest::newRow("square photo") << QSize(20000, 20000) << 1 << true << false
                                  << QSize(10240, 10240) << true;
    // The budget alone would allow about 72408 x 1448, but the longer side is held to 28000. The
    // other side follows by the same factor: 2000 * 0.28 = 560.
    QTest::newRow("panorama capped")
        << QSize(100000, 2000) << 1 << true << false << QSize(28000, 560) << true;
    QTest::newRow("tall panorama capped")
        << QSize(2000, 100000) << 1 << true << false << QSize(560, 28000) << true;
    QTest::newRow("scaling not allowed")
        << QSize(20000, 20000) << 1 << false << false << QSize(20000, 20000) << false;
    // Exactly at the budget counts as within it.
    QTest::newRow("within budget")
        << QSize(10240, 10240) << 1 << true << false << QSize(10240, 10240) << false;
    // For an animation the frames share the budget: 500 * 915 * 915 is 418612500 pixels, while 400
    // frames of 1000 x 1000 make 400000000 and stay as they are. The reduced flag is false even
    // though the frames shrink.
    QTest::newRow("500 frames") << QSize(1000, 1000) << 500 << false << true << QSize(915, 915)
                                << false;
    QTest::newRow("400 frames") << QSize(1000, 1000) << 400 << false << true << QSize(1000, 1000)
                                << false;
}

void TestDefaultDecoder::budgetTable()
{
    QFETCH(QSize, stored);
    QFETCH(int, frames);
    QFETCH(bool, allowScaled);
    QFETCH(bool, animated);
    QFETCH(QSize, decoded);
    QFETCH(bool, reduced);
    const qint64 budget = animated ? kAnimationPixelBudget : 104857600;

    const DecodeBudget result
        = decodeBudgetFor(stored.width(), stored.height(), frames, budget, allowScaled, animated);

    QCOMPARE(result.size, decoded);
    QCOMPARE(result.reduced, reduced);
}

void TestDefaultDecoder::reducedJpegDecodesBelowItsSize()
{
    const QString file = path("big.jpg");
    QVERIFY(writeBytes(file, encoded(cornerImage(400, 400), "jpg")));

    // 400 * 400 is 160000 pixels, four times the budget, so each side is halved to 200.
    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::Real, 40000);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->image().size(), QSize(200, 200));
    // The wrapper goes on reporting the stored size although it holds the smaller picture.
    QCOMPARE(wrapper->imageSize(0), QSize(400, 400));
    QVERIFY(wrapper->usesMemoryBudget());
    QCOMPARE(m_events.results, QStringList { "1001 1" });
}

void TestDefaultDecoder::dispatchReportsItsCode_data()
{
    QTest::addColumn<QString>("name");
    // The enums travel as int, since a column needs a type registered with Qt's meta-type system.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("kit");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QList<bool>>("fallbacks");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("logLine");
    // Whether the log must mention the Qt fallback; with false it must not appear at all.
    QTest::addColumn<bool>("qtAsked");

    const int ready = ImageWrapper::Ready;
    const int failed = ImageWrapper::Failed;
    QTest::newRow("decodable jpeg")
        << "x.jpg" << int(Bytes::Jpeg) << int(Kit::Real) << QStringList { "1001 1" }
        << QList<bool>() << ready << QString() << false;
    QTest::newRow("unknown suffix and content")
        << "x.foo" << int(Bytes::Garbage) << int(Kit::Real) << QStringList { "1003 0" }
        << QList<bool>() << failed << "unknown format, format:" << false;
    // The bytes are a good PNG and the fake layer has no frame, so Ready can only come from Qt.
    QTest::newRow("layer refuses, qt reads")
        << "x.png" << int(Bytes::Png) << int(Kit::FakeEmpty) << QStringList { "1005 1" }
        << QList<bool> { false } << ready << "loadFallbackByQt" << true;
    // Here the fallback runs as well but finds no pixels, hence the true in the fallback list.
    QTest::newRow("both fail") << "x.png" << int(Bytes::TruncatedPng) << int(Kit::FakeEmpty)
                               << QStringList { "1006 0" } << QList<bool> { true } << failed
                               << "loadFallbackByQt error." << true;
    // Running out of memory ends the load at once: Qt could read this PNG, but it must not be
    // asked.
    QTest::newRow("out of memory")
        << "x.png" << int(Bytes::Png) << int(Kit::FakeOutOfMemory) << QStringList { "1002 0" }
        << QList<bool>() << failed << "decode failure for not enough memory" << false;
    // Any other exception counts as a refusal by the layer, and Qt gets its turn.
    QTest::newRow("decoder throws")
        << "x.png" << int(Bytes::Png) << int(Kit::FakeThrows) << QStringList { "1005 1" }
        << QList<bool> { false } << ready << "unknown exception. path name " << true;
    // Fails before a decoder is chosen, so neither a result nor a fallback is reported, though the
    // script has a frame ready.
    QTest::newRow("heic codec missing")
        << "x.heic" << int(Bytes::Garbage) << int(Kit::FakeHeicRefused) << QStringList()
        << QList<bool>() << failed << "tryRegisterHeicSdkCodec fail." << false;
    // services() leaves codecs unset. The fake layer could deliver a frame, so Failed shows that
    // an .ai file is not handed to the general loader.
    QTest::newRow("ai without plug-in")
        << "x.ai" << int(Bytes::Png) << int(Kit::FakeFrames) << QStringList() << QList<bool>()
        << failed << "load ai Image fail. pathname: " << false;
}

void TestDefaultDecoder::dispatchReportsItsCode()
{
    QFETCH(QString, name);
    QFETCH(int, bytes);
    QFETCH(int, kit);
    QFETCH(QStringList, results);
    QFETCH(QList<bool>, fallbacks);
    QFETCH(int, state);
    QFETCH(QString, logLine);
    QFETCH(bool, qtAsked);
    const QString file = path(name);
    QVERIFY(writeBytes(file, bytesOf(Bytes(bytes))));
    // The log grows from row to row; only the lines added after this point belong to the present
    // one.
    const int logLinesBefore = logFileLines().size();

    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit(kit));

    QCOMPARE(m_events.results, results);
    QCOMPARE(m_events.fallbacks, fallbacks);
    QCOMPARE(wrapper->loadState(), state);
    const QStringList lines = logFileLines().mid(logLinesBefore);
    if (!logLine.isEmpty())
        QVERIFY2(lines.join('\n').contains(logLine), qPrintable(lines.join('\n')));
    // The error line starts with the same word, so this finds a fallback whether it worked or not.
    QCOMPARE(lines.join('\n').contains("loadFallbackByQt"), qtAsked);
    // Readers may be made for an .ai file, but none of them may be asked for a frame.
    for (const QStringList &calls : m_script.readerCalls())
        QVERIFY2(!name.endsWith(".ai") || !calls.contains("readFrame"),
                 qPrintable(calls.join(',')));
}

void TestDefaultDecoder::aiDecodesThroughTheCodecPlugins()
{
    const QString file = path("drawing.ai");
    QVERIFY(writeBytes(file, "%PDF-1.5 not read here"));
    OneFrameCodecs codecs;
    // The layer has a 20 x 10 frame ready, so the 5 x 4 picture below proves that the codecs were
    // used instead.
    ImageServices withCodecs = services(Kit::FakeFrames);
    withCodecs.codecs = &codecs;

    const QSharedPointer<ImageWrapper> wrapper = createImageWrapper(withCodecs, file, true, 0);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->image(), cornerImage(5, 4));
    QCOMPARE(wrapper->fileImageSize(), QSize(5, 4));
    // Pictures from the codec plug-ins report no result, not even on success.
    QVERIFY(m_events.results.isEmpty());
}

void TestDefaultDecoder::animationWithoutFrameDecodesAsStill_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("gif") << "moving.gif";
    QTest::newRow("webp") << "moving.webp";
}

void TestDefaultDecoder::animationWithoutFrameDecodesAsStill()
{
    QFETCH(QString, name);
    const QString file = path(name);
    QVERIFY(writeBytes(file, bytesOf(Bytes::Garbage)));

    // FakeFrames fills only the general frames; animatedFrames stays empty, so the first attempt
    // as an animation comes back with nothing.
    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::FakeFrames);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->image(), cornerImage(20, 10));
    QCOMPARE(m_events.results, QStringList { "1001 1" });
    int animatedTries = 0;
    // The general loader is known by its call "setModeB 0"; a reader that read a frame without it
    // was trying the animation. One such try is expected, with no repeat.
    for (const QStringList &calls : m_script.readerCalls())
        animatedTries += calls.contains("readFrame") && !calls.contains("setModeB 0") ? 1 : 0;
    QCOMPARE(animatedTries, 1);
}

void TestDefaultDecoder::xmindThumbnail()
{
    const QString file = path("map.xmind");
    const QImage thumbnail = cornerImage(30, 20);
    // The thumbnail is deliberately not the first entry, so it has to be found by its name.
    QVERIFY(writeZip(
        file,
        { { "content.json", "{}" }, { "Thumbnails/thumbnail.png", encoded(thumbnail, "png") } }));

    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::Real);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->imageFormat()->code, int(FormatXmind));
    // QImage compares the formats too, so the decoded picture is brought to that of the thumbnail
    // first. PNG is lossless, which allows an exact comparison.
    QCOMPARE(wrapper->image().convertToFormat(QImage::Format_RGB32), thumbnail);
    QCOMPARE(wrapper->fileImageSize(), QSize(30, 20));
    QCOMPARE(m_events.results, QStringList { "1001 1" });
}

void TestDefaultDecoder::xmindWithoutThumbnailTakesTheGeneralLoader()
{
    const QString file = path("map.xmind");
    // The lower-case folder name must not match "Thumbnails/thumbnail.png". Its 3 x 3 picture
    // would give a match away, as the general loader delivers 20 x 10.
    QVERIFY(writeZip(file, { { "thumbnails/thumbnail.png", encoded(cornerImage(3, 3), "png") } }));

    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::FakeFrames);

    QVERIFY(logFileText().contains("FindZipItem fail. error"));
    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    QCOMPARE(wrapper->image(), cornerImage(20, 10));
}

void TestDefaultDecoder::rawAsksForThePreviewBeforeItsSize()
{
    const QString file = path("shot.cr2");
    QVERIFY(writeBytes(file, bytesOf(Bytes::Garbage)));

    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::FakeFrames);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Ready));
    // Several readers may be made for one file; the last one that read a frame is taken as the
    // loader.
    QStringList loader;
    for (const QStringList &calls : m_script.readerCalls()) {
        if (calls.contains("readFrame"))
            loader = calls;
    }
    const int option = callIndex(loader, "setOption 26 1");
    // A missing call has position -1 and would pass the order check below, so its presence is
    // tested first.
    QVERIFY2(option >= 0, qPrintable(loader.join(',')));
    QVERIFY(option < callIndex(loader, "setModeA 0"));
    QVERIFY(callIndex(loader, "setModeA 0") < callIndex(loader, "size"));
}

void TestDefaultDecoder::orientation_data()
{
    QTest::addColumn<int>("orientation");
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("%d", orientation) << orientation;
}

void TestDefaultDecoder::orientation()
{
    QFETCH(int, orientation);
    const QImage stored = distinctPixels(3, 2);
    const QString file = path("turned.jpg");
    // JPEG start bytes followed by filler: enough to look like a JPEG, with no EXIF data in the
    // file, so the orientation comes from the script.
    QVERIFY(writeBytes(file, QByteArray("\xFF\xD8\xFF", 3) + QByteArray(32, 'x')));
    // Must come before the script is changed, because it sets the size and the frames itself.
    services(Kit::FakeFrames);
    m_script.frames = { stored };
    m_script.size = stored.size();
    m_script.orientation = quint16(orientation);

    const QSharedPointer<ImageWrapper> wrapper
        = createImageWrapper(ImageServices(m_formats, m_fakeKit), file, true, 0);

    QCOMPARE(wrapper->orientation(), orientation);
    const QImage image = wrapper->image();
    // Ties the shared turning routine to the wrapper's result; the loop at the end checks both
    // against positions worked out separately.
    QCOMPARE(FrameOrientation::forPixmap(stored, orientation), image);
    const bool swapped = orientation >= 5;
    const QSize shownSize = swapped ? QSize(2, 3) : QSize(3, 2);
    QCOMPARE(image.size(), shownSize);
    QCOMPARE(wrapper->imageSize(0), shownSize);
    // Walks the stored pixels and looks each one up at its shown place. Size checks alone would
    // miss a mirrored picture.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(image.pixel(shownPosition(orientation, x, y, 3, 2)), stored.pixel(x, y));
    }
}

void TestDefaultDecoder::reducedPictureKeepsItsFullSizeAndTurnsOnce()
{
    const QString file = path("huge.jpg");
    QVERIFY(writeBytes(file, QByteArray("\xFF\xD8\xFF", 3) + QByteArray(32, 'x')));
    services(Kit::FakeFrames);
    // The layer claims a huge picture but delivers a 4 x 3 frame, so the reduction is tested
    // without the memory such a picture would take.
    m_script.size = QSize(20000, 15000);
    m_script.frames = { distinctPixels(4, 3) };
    m_script.orientation = 6;

    const QSharedPointer<ImageWrapper> wrapper
        = createImageWrapper(ImageServices(m_formats, m_fakeKit), file, true, 0);

    QVERIFY(wrapper->usesMemoryBudget());
    // The full size is reported as shown: orientation 6 swaps 20000 x 15000.
    QCOMPARE(wrapper->imageSize(0), QSize(15000, 20000));
    bool askedReduced = false;
    // The factor is the root of 104857600 / 300000000, about 0.5912, which gives 11824 x 8868. The
    // size is asked for in the stored direction, before the turn.
    for (const QStringList &calls : m_script.readerCalls())
        askedReduced = askedReduced || calls.contains("setDecodeSize 11824x8868");
    QVERIFY(askedReduced);
    const QImage first = wrapper->image();
    // One turn makes 4 x 3 into 3 x 4; a second one would bring it back to 4 x 3.
    QCOMPARE(first.size(), QSize(3, 4));
    // An equal cache key means the second call returned the same pixel data, neither decoded nor
    // turned anew.
    QCOMPARE(wrapper->image().cacheKey(), first.cacheKey());
}

void TestDefaultDecoder::fourThreadsReadOneReducedPicture()
{
    const QString file = path("shared.jpg");
    QVERIFY(writeBytes(file, encoded(cornerImage(400, 300), "jpg")));
    // 400 * 300 is 120000 pixels, four times the budget, so the picture is halved to 200 x 150.
    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::Real, 30000);
    QVERIFY(wrapper->usesMemoryBudget());

    QVector<QFuture<QSize>> readers;
    for (int thread = 0; thread < 4; ++thread) {
        // The shared pointer is captured by value, so each thread holds the wrapper for as long as
        // it runs.
        readers.append(QtConcurrent::run([wrapper] {
            QSize last;
            for (int round = 0; round < 50; ++round)
                last = wrapper->image().size();
            return last;
        }));
    }
    // result() waits for its thread, so no reader is left running when the test returns.
    for (QFuture<QSize> &reader : readers)
        QCOMPARE(reader.result(), QSize(200, 150));
}

void TestDefaultDecoder::corruptInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QStringList>("results");

    const QList<int> readyOrFailed { ImageWrapper::Ready, ImageWrapper::Failed };
    const QList<int> failed { ImageWrapper::Failed };
    // A cut JPEG may end in either state, but the reported result is fixed.
    QTest::newRow("truncated jpeg") << "cut.jpg" << encoded(cornerImage(300, 200), "jpg").left(900)
                                    << readyOrFailed << QStringList { "1001 1" };
    // Signature, an IHDR chunk of 60000 x 60000 RGBA, a few compressed bytes, the end chunk.
    QByteArray hugePng("\x89PNG\r\n\x1A\n", 8);
    // 0xEA60 is 60000. At 4 bytes per pixel the picture would take 14.4 GB, so the header alone
    // must lead to the out-of-memory result.
    hugePng += QByteArray::fromHex("0000000d49484452") + QByteArray::fromHex("0000ea600000ea60")
        + QByteArray::fromHex("0806000000");
    hugePng += QByteArray::fromHex("80d27542");
    hugePng += QByteArray::fromHex("0000000c49444154789c6360a00c000000400001b7347cef"
                                   "0000000049454e44ae426082");
    QTest::newRow("png claiming 60000 x 60000")
        << "huge.png" << hugePng << failed << QStringList { "1002 0" };
    // With no bytes at all both the layer and Qt fail, which gives the same code as the truncated
    // PNG above.
    QTest::newRow("empty file") << "empty.png" << QByteArray() << failed
                                << QStringList { "1006 0" };
    // Its reader cannot tell a TGA's size: the header's 23170 x 23170 is read by our own check.
    const QByteArray hugeTga
        = QByteArray::fromHex("000002000000000000000000825a825a1820") + QByteArray(40, '\x7f');
    // The header bytes 82 5A are 0x5A82 = 23170 in little-endian order. At 4 bytes per pixel that
    // makes 2147395600 bytes, just under the limit of a signed 32-bit number, so a test for
    // overflow would not stop it.
    QTest::newRow("tga claiming 23170 x 23170")
        << "huge.tga" << hugeTga << failed << QStringList { "1002 0" };
}

void TestDefaultDecoder::corruptInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, states);
    QFETCH(QStringList, results);
    const QString file = path(name);
    QVERIFY(writeBytes(file, bytes));

    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::Real);

    // Prints the state found, which a plain check of the list would not show.
    QVERIFY2(states.contains(wrapper->loadState()),
             qPrintable(QString::number(wrapper->loadState())));
    QCOMPARE(m_events.results, results);
}

void TestDefaultDecoder::oversizedXmindEntryIsRefused()
{
    const QString file = path("bomb.xmind");
    // One byte more than 32 MiB once unpacked; the zeros deflate to a small file, so only the
    // unpacked size can give it away.
    QVERIFY(writeZip(file, { { "Thumbnails/thumbnail.png", QByteArray((32 << 20) + 1, '\0') } }));

    const QSharedPointer<ImageWrapper> wrapper = wrapperOf(file, Kit::Real);

    QCOMPARE(wrapper->loadState(), int(ImageWrapper::Failed));
    // The log line shows that the thumbnail was refused while unpacking and not later as a broken
    // picture.
    QVERIFY(logFileText().contains("pDst is nullptr."));
}

QTEST_MAIN(TestDefaultDecoder)
#include "tst_defaultdecoder.moc"
