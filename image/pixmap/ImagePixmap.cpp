/*
 * Decodes a picture file into m_frames by trying one decoder after another, then hands the frames
 * out turned as they are to be shown. While decoding, the load methods tell the owning wrapper the
 * stored size, the format and whether the frames were reduced to fit the pixel budget. The reading
 * methods depend on that: imageSize() and imageAt() both behave differently for a reduced picture.
 * A decode method that returns false lets the next decoder try, while std::bad_alloc, thrown for a
 * real shortage or for a picture above the hard cap, ends the photo-kit attempts and with them
 * load().
 */
#include "image/pixmap/ImagePixmap.h"

#include "foundation/core/FunctionTraceScope.h"
#include "foundation/core/LogFacade.h"
#include "image/codecs/CodecPluginDecoder.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "image/model/KPhotoKitUitls.h"
#include "image/model/PictureEventReporter.h"
#include "image/pixmap/DecodeBudget.h"
#include "image/pixmap/FrameOrientation.h"
#include "image/pixmap/XMindThumbnail.h"
#include "platform/files/RegularFile.h"
#include "platform/photokit/ContentSniffer.h"
#include "platform/photokit/DecodeLimit.h"
#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapIOPluginMgr.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/IKMemoryStream.h"
#include "platform/photokit/IKVarValue.h"
#include "platform/photokit/PhotoKitLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>
#include <exception>
#include <new>

namespace {

constexpr const char *kLoadFunction = "ImagePixmap::load";
constexpr const char *kFallbackFunction = "ImagePixmap::loadFallbackByQt";
constexpr const char *kMemoryMessage = "decode failure for not enough memory";

// Sent as decimal text with the usage event of load(). A null format, an AI picture and a failed
// HEIC registration return before an event is sent.
enum EventCode {
    DecodedByPhotoKit = 1001,
    OutOfMemory = 1002,
    UnknownFormat = 1003,
    DecodedByQt = 1005,
    QtFailed = 1006,
};

// Tells whether the decoder can scale while it decodes, so that only the reduced frame has to fit
// in memory. Without the flag the full frame counts against the hard cap.
bool decodesScaled(const ImageFormat &format)
{
    return format.flags & ImageFormat::CanDecodeScaled;
}

} // namespace

ImagePixmap::ImagePixmap(ImageWrapper *owner)
    : ImageBase(owner)
{
}

ImagePixmap::~ImagePixmap() = default;

// Matters only before load(), which reads the flag while decoding; frames already in m_frames stay
// as they are. Animated pictures may be reduced whatever is set here.
void ImagePixmap::setAllowScaledDecode(bool allow)
{
    m_allowScaledDecode = allow;
}

bool ImagePixmap::load(ImageFormat *format)
{
    PHOTO_TRACE_FUNCTION();
    if (!format) {
        logWriteFmt(1, "", 0, kLoadFunction, "photo", "input pFmt is nullpter.", kLogEnd);
        return false;
    }
    if (format->code == FormatAi)
        return loadAi(format);
    // The HEIC codec has to be registered before the kit opens the file. When that fails the load
    // ends here, without a try by Qt's reader.
    if (format->code == FormatHeic && !tryRegisterHeicSdkCodec()) {
        logWriteFmt(1, "", 0, kLoadFunction, "photo", "tryRegisterHeicSdkCodec fail.", kLogEnd);
        return false;
    }
    bool decoded = false;
    try {
        // A bad_alloc from here also stands for a picture above the hard cap. Qt's reader is not
        // tried after it, and frames decoded so far are dropped, so that no half-loaded picture is
        // left behind.
        decoded = decodeGuarded(format);
    } catch (const std::bad_alloc &) {
        logWriteFmt(1, "", 0, kLoadFunction, "photo", kMemoryMessage, kLogEnd);
        m_frames.clear();
        report(false, OutOfMemory);
        return false;
    }
    if (decoded) {
        report(true, DecodedByPhotoKit);
        return true;
    }
    // This asks for the owner's format, not the one passed in. The photo-kit methods set it only
    // after they have frames, so after a failure it is still what it was before load().
    if (m_owner->imageFormat()->code == FormatUnknown) {
        const QString suffix = format->suffixes.value(0);
        logWriteFmt(3, "", 0, kLoadFunction, "photo", "unknown format, format:%s, pathname:%s",
                    qUtf8Printable(suffix), qUtf8Printable(m_owner->filePath()), kLogEnd);
        report(false, UnknownFormat);
        return false;
    }
    return loadByQtOrReport(format);
}

// AI pictures have no second decoder: with no plug-in decoder, or with one that returns no frames,
// the load fails. The size is known only from the first decoded frame.
bool ImagePixmap::loadAi(ImageFormat *format)
{
    CodecPluginDecoder *codecs = m_owner->services().codecs;
    m_frames = codecs ? codecs->decodeWithCodecPlugin(m_owner->filePath()) : QVector<QImage>();
    if (m_frames.isEmpty()) {
        logWriteFmt(1, "", 0, kLoadFunction, "photo", "load ai Image fail. pathname: %s",
                    qUtf8Printable(m_owner->filePath()), kLogEnd);
        return false;
    }
    m_owner->setImageFormat(format);
    m_owner->setStoredImageSize(m_frames.first().size());
    return true;
}

// Out of memory goes to the caller; every other exception of a decoder is a failed decode, and
// whatever it decoded before is dropped.
bool ImagePixmap::decodeGuarded(ImageFormat *format)
{
    try {
        return decodeByPhotoKit(format);
    } catch (const std::bad_alloc &) {
        // This clause has to stand before the catch-all, which would otherwise turn a memory
        // failure into an ordinary one and send load() on to Qt's reader.
        throw;
    } catch (...) {
        logWriteFmt(1, "", 0, kLoadFunction, "photo", "unknown exception. path name %s",
                    qUtf8Printable(m_owner->filePath()), kLogEnd);
    }
    m_frames.clear();
    return false;
}

// The special decoders for animations and XMind files come first, and when one returns false the
// file is tried again as an ordinary picture. Both leave m_frames empty when they return false, so
// loadDefault() does not add to leftovers.
bool ImagePixmap::decodeByPhotoKit(ImageFormat *format)
{
    const int code = format->code;
    if ((code == FormatGif || code == FormatWebp) && loadAnimatedImage(format))
        return true;
    if (code == FormatXmind && loadXMind(format))
        return true;
    return loadDefault(format);
}

// Sends the event for the last attempt. loadFallbackByQt() may already have sent one of its own
// through reportFallbackCodecEvent(), so one load can give two events.
bool ImagePixmap::loadByQtOrReport(ImageFormat *format)
{
    logWriteFmt(3, "", 0, kLoadFunction, "photo", "loadFallbackByQt", kLogEnd);
    if (!loadFallbackByQt(format)) {
        logWriteFmt(3, "", 0, kLoadFunction, "photo", "loadFallbackByQt error.", kLogEnd);
        report(false, QtFailed);
        return false;
    }
    report(true, DecodedByQt);
    return true;
}

// Does nothing when the services hold no reporter. The size is what the owner holds at that
// moment, so a decode that failed after its header was read still reports the size from the
// header.
void ImagePixmap::report(bool result, int code) const
{
    if (PictureEventReporter *events = m_owner->services().events)
        events->reportPixmapResult(result, m_owner->filePath(), m_owner->storedImageSize(),
                                   QString::number(code));
}

bool ImagePixmap::tryRegisterHeicSdkCodec()
{
    constexpr const char *function = "ImagePixmap::tryRegisterHeicSdkCodec";
    std::unique_ptr<platform::IKBitmapFactory> factory
        = m_owner->services().photoKit.createBitmapFactory();
    if (!factory) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapFactory fail.", kLogEnd);
        return false;
    }
    std::unique_ptr<platform::IKBitmapIOPluginMgr> plugins = factory->CreateBitmapIOPluginMgr();
    if (!plugins) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapIOPluginMgr fail.", kLogEnd);
        return false;
    }
    constexpr int heic = platform::IKBitmapIOPluginMgr::kHeicCodec;
    // The codec is registered only when it is not there yet, so loading a second HEIC picture does
    // not register it again.
    return plugins->isRegistered(heic) || plugins->registerCodec(heic);
}

// Makes the factory and then the reader for loadDefault() and loadAnimatedImage(), and logs
// failures under the caller's name given in function. KitSession declares the factory first, so
// the reader is destroyed before the factory that made it.
bool ImagePixmap::openKit(const char *function, ImageFormat *format, KitSession &session) const
{
    if (!format) {
        logWriteFmt(1, "", 0, function, "photo", "input pFmt is nullpter.", kLogEnd);
        return false;
    }
    session.factory = m_owner->services().photoKit.createBitmapFactory();
    if (!session.factory) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapFactory fail.", kLogEnd);
        return false;
    }
    session.reader = session.factory->CreateBitmapReader();
    if (!session.reader) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapReader fail.", kLogEnd);
        return false;
    }
    return true;
}

// A frame that the decoder has to hold whole is refused above the hard cap instead of being
// allocated: a header can claim any size.
void ImagePixmap::refuseAboveHardCap(qint64 pixels) const
{
    // The limit is worked out in 64 bits, as the callers do with width times height: 50000x50000
    // is 2.5 billion, more than a 32-bit int holds. With a factor of 4 and a budget of 50 million
    // pixels, 200 million still pass and one more throws. Throwing bad_alloc puts a refusal on the
    // same path as a real shortage of memory.
    if (pixels > qint64(m_owner->services().hardCapFactor) * m_pixelBudget)
        throw std::bad_alloc();
}

bool ImagePixmap::loadDefault(ImageFormat *format)
{
    constexpr const char *function = "ImagePixmap::loadDefault";
    KitSession kit;
    if (!openKit(function, format, kit))
        return false;
    platform::IKBitmapReader &reader = *kit.reader;
    reader.open(m_owner->filePath());
    reader.setModeC(true);
    reader.setModeB(false);
    reader.setModeA(true);
    const bool raw = isRawFormat(format->code);
    // This has to come after setModeA(true) above, because setRawPreview() switches that mode off
    // again for camera RAW.
    if (raw && !setRawPreview(function, kit))
        return false;
    int width = 0;
    int height = 0;
    if (!knownSize(reader, function, &width, &height))
        return false;
    // Set from the header before anything is reduced, so that the owner knows the full size of the
    // picture even when the frames turn out smaller.
    m_owner->setStoredImageSize(QSize(width, height));
    const DecodeBudget budget
        = decodeBudgetFor(width, height, 1, m_pixelBudget, m_allowScaledDecode, false);
    // The smaller size goes to the reader and the flag to the owner together. With the flag set,
    // imageSize() answers with the stored size instead of that of the reduced frame, and imageAt()
    // keeps its turned copy.
    if (budget.reduced && budget.size.width() >= 0 && budget.size.height() >= 0) {
        reader.setDecodeSize(budget.size.width(), budget.size.height());
        m_owner->setUsesMemoryBudget(true);
    }
    // A decoder that cannot scale while decoding holds the full frame first, whatever size was
    // asked for. A 20000x10000 picture with a budget of 10000x5000 then counts as 200 million
    // pixels, not 50 million.
    const QSize held = decodesScaled(*format) ? budget.size : QSize(width, height);
    refuseAboveHardCap(qint64(held.width()) * held.height());
    readKitFrames(reader, reader.frameCount(), function, raw, format->code == FormatIco);
    if (m_frames.isEmpty())
        return false;
    // Set only now that there are frames: load() checks the owner's format after a failure and
    // must not find one that this attempt left there.
    m_owner->setImageFormat(format);
    return true;
}

// The budget and the hard cap work from the stored size: a picture whose size no one can tell
// before decoding would pass both and be decoded whole, whatever it holds.
bool ImagePixmap::knownSize(platform::IKBitmapReader &reader, const char *function, int *width,
                            int *height) const
{
    if (reader.size(*width, *height) && *width > 0 && *height > 0)
        return true;
    logWriteFmt(1, "", 0, function, "photo", "picture size unknown. path name %s",
                qUtf8Printable(m_owner->filePath()), kLogEnd);
    return false;
}

// Asks the reader for the preview of a camera RAW file instead of the full picture. If the option
// value cannot be made, loadDefault() gives up before decoding.
bool ImagePixmap::setRawPreview(const char *function, KitSession &session) const
{
    std::unique_ptr<platform::IKVarValue> value = session.factory->CreateVarValue();
    if (!value) {
        logWriteFmt(1, "", 0, function, "photo", "CreateVarValue fail.", kLogEnd);
        return false;
    }
    value->setBool(true);
    session.reader->setOption(platform::IKBitmapReader::kRawPreviewOption, *value);
    session.reader->setModeA(false);
    return true;
}

// Appends up to count frames to m_frames. A frame that cannot be read is logged and skipped, so
// later ones move up: if the second of three fails, the third is stored at index 1. The callers
// therefore test whether m_frames is empty, not whether it holds count frames.
void ImagePixmap::readKitFrames(platform::IKBitmapReader &reader, int count, const char *function,
                                bool raw, bool icon)
{
    KPhotoKitUitls kit(m_owner->services().photoKit);
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<platform::IKBitmap> frame = reader.readFrame();
        if (!frame || frame->isEmpty()) {
            logWriteFmt(1, "", 0, function, "photo", "IKBitmapReader Read fail. path name %s",
                        qUtf8Printable(m_owner->filePath()), kLogEnd);
        } else {
            QImage image;
            kit.convertKBitmapToQImage(frame.get(), image);
            // A RAW preview can differ in size from what the header gave, so the size of the
            // decoded image replaces the one that loadDefault() stored.
            if (raw)
                m_owner->setStoredImageSize(image.size());
            m_frames.append(image);
        }
        // Icon files need an explicit step to their next image. It is taken after a failed read as
        // well, so that one bad image does not hold up the rest.
        if (icon)
            reader.nextIconImage();
    }
}

bool ImagePixmap::loadAnimatedImage(ImageFormat *format)
{
    constexpr const char *function = "ImagePixmap::loadAnimatedImage";
    KitSession kit;
    if (!openKit(function, format, kit))
        return false;
    platform::IKBitmapReader &reader = *kit.reader;
    reader.open(m_owner->filePath());
    reader.setModeC(true);
    int width = 0;
    int height = 0;
    if (!knownSize(reader, function, &width, &height))
        return false;
    m_owner->setStoredImageSize(QSize(width, height));
    // The frame count is needed before the budget, since the budget is worked out for all frames
    // of the animation and not for a single one.
    const int count = reader.frameCount();
    const DecodeBudget budget
        = decodeBudgetFor(width, height, count, kAnimationPixelBudget, true, true);
    // The reader gets the smaller size, but the owner is not told through setUsesMemoryBudget().
    // For an animation reduced here, imageSize() thus goes by the frame itself.
    if (budget.size != QSize(width, height))
        reader.setDecodeSize(budget.size.width(), budget.size.height());
    const QSize held = decodesScaled(*format) ? budget.size : QSize(width, height);
    // The cap still comes from m_pixelBudget, although the frames were sized by
    // kAnimationPixelBudget.
    refuseAboveHardCap(qint64(held.width()) * held.height());
    readKitFrames(reader, count, function, false, false);
    return !m_frames.isEmpty();
}

// Shows the thumbnail kept inside the XMind file as the picture. Each return of false sends
// decodeByPhotoKit() on to loadDefault() with the file itself.
bool ImagePixmap::loadXMind(ImageFormat *format)
{
    constexpr const char *function = "ImagePixmap::loadXMind";
    if (!format) {
        logWriteFmt(1, "", 0, function, "photo", "input pFmt is nullpter.", kLogEnd);
        return false;
    }
    QByteArray bytes;
    int zipError = 0;
    switch (XMindThumbnail::read(m_owner->filePath(), bytes, zipError)) {
    case XMindThumbnail::Result::Read:
        break;
    case XMindThumbnail::Result::OpenFailed:
        logWriteFmt(1, "", 0, function, "photo", "OpenZip fail. path name %s",
                    qUtf8Printable(m_owner->filePath()), kLogEnd);
        return false;
    case XMindThumbnail::Result::EntryMissing:
        logWriteFmt(1, "", 0, function, "photo", "FindZipItem fail. error %d", zipError, kLogEnd);
        return false;
    case XMindThumbnail::Result::TooLarge:
        logWriteFmt(1, "", 0, function, "photo", "pDst is nullptr.", kLogEnd);
        return false;
    case XMindThumbnail::Result::UnzipFailed:
        logWriteFmt(1, "", 0, function, "photo", "UnzipItem fail.", kLogEnd);
        return false;
    }
    std::unique_ptr<platform::IKBitmapFactory> factory
        = m_owner->services().photoKit.createBitmapFactory();
    if (!factory) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapFactory fail.", kLogEnd);
        return false;
    }
    std::shared_ptr<platform::IKMemoryStream> stream = factory->CreateMemoryStream();
    std::unique_ptr<platform::IKBitmapReader> reader = factory->CreateBitmapReader();
    if (!stream || !reader) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapReader fail.", kLogEnd);
        return false;
    }
    // The stream gets a pointer and a length. The array is declared before the stream and the
    // reader and outlives both, so the data is still there while the frame is decoded.
    stream->setData(bytes.constData(), bytes.size());
    reader->setStream(stream);
    reader->setModeC(true);
    int width = 0;
    int height = 0;
    reader->size(width, height);
    // A thumbnail above the cap throws instead of returning false, so neither loadDefault() nor
    // Qt's reader is tried after it.
    refuseAboveHardCap(qint64(width) * height);
    const std::unique_ptr<platform::IKBitmap> frame = reader->readFrame();
    if (!frame || frame->isEmpty())
        return false;
    QImage image;
    KPhotoKitUitls(m_owner->services().photoKit).convertKBitmapToQImage(frame.get(), image);
    if (image.isNull())
        return false;
    // The map itself has no pixel size here, so the size of the thumbnail becomes the stored size.
    m_owner->setStoredImageSize(image.size());
    m_frames.append(image);
    m_owner->setImageFormat(format);
    return true;
}

bool ImagePixmap::loadFallbackByQt(ImageFormat *format)
{
    if (!format) {
        logWriteFmt(1, "", 0, kFallbackFunction, "photo", "input pFmt is nullpter.", kLogEnd);
        return false;
    }
    try {
        // Declared before the image reader, which reads from it, so that it is destroyed after the
        // reader.
        QFile file;
        if (!platform::openRegularFileForRead(file, m_owner->filePath()))
            return false;
        QImageReader reader(&file);
        // The content decides the format, so a picture with the wrong suffix can still be read.
        reader.setDecideFormatFromContent(true);
        // Frames have to stay as they are stored: imageAt() and pixmapAt() apply the orientation
        // later, and a turn by Qt here would make it a second one.
        reader.setAutoTransform(false);
        const QByteArray qtFormat = reader.format();
        const QString suffix = platform::ContentSniffer::suffixForQtFormat(
            qtFormat, QFileInfo(m_owner->filePath()).suffix().toLower());
        // From here on the format found in the content counts. The parameter serves only for the
        // null check above.
        ImageFormat *read = m_owner->services().formats.formatForSuffix(suffix);
        m_owner->setImageFormat(read);
        if (!read || read->code == FormatUnknown) {
            logWriteFmt(3, "", 0, kFallbackFunction, "photo", "unknown format: %s",
                        qtFormat.constData(), kLogEnd);
            return false;
        }
        // When the size is unknown nothing is read, but the code below still runs and reports a
        // failed fallback. A bad_alloc and the returns above skip that event.
        if (shrinkToScreenIfOverBudget(reader, *read))
            readQtFrames(reader);
    } catch (const std::bad_alloc &) {
        logWriteFmt(1, "", 0, kFallbackFunction, "photo", kMemoryMessage, kLogEnd);
        return false;
    }
    PictureEventReporter *events = m_owner->services().events;
    if (events)
        events->reportFallbackCodecEvent(m_owner->filePath(), m_owner->storedImageSize(),
                                         m_frames.isEmpty());
    return !m_frames.isEmpty();
}

// Qt's reader only shrinks, to the screen, formats whose decoder scales while decoding; any
// other frame it must hold whole, so one above the hard cap is refused, and so is one whose size
// is not known before decoding.
bool ImagePixmap::shrinkToScreenIfOverBudget(QImageReader &reader, const ImageFormat &format)
{
    const QSize stored = platform::DecodeLimit::storedSize(reader);
    if (!stored.isValid()) {
        logWriteFmt(1, "", 0, kFallbackFunction, "photo", "picture size unknown. path name %s",
                    qUtf8Printable(m_owner->filePath()), kLogEnd);
        return false;
    }
    QSize held = stored;
    if (m_allowScaledDecode && qint64(stored.width()) * stored.height() > m_pixelBudget
        && decodesScaled(format)) {
        // A picture over the pixel budget that still fits the screen on both sides is not reduced,
        // since fitting it to the screen would enlarge it.
        const QSize screen = m_owner->services().screenGeometry.size();
        if (stored.width() > screen.width() || stored.height() > screen.height()) {
            // The proportions are kept: 30000x20000 on a 1920x1080 screen becomes 1620x1080. The
            // cap below then counts these 1.7 million pixels instead of 600 million.
            held = stored.scaled(screen, Qt::KeepAspectRatio);
            reader.setScaledSize(held);
            m_owner->setUsesMemoryBudget(true);
        }
    }
    refuseAboveHardCap(qint64(held.width()) * held.height());
    return true;
}

// A reader that fails a picture may not move past it: the loop never asks for more pictures
// than the file says it holds. The stored size is asked before reading: some plug-ins cannot
// answer it once the picture was read.
void ImagePixmap::readQtFrames(QImageReader &reader)
{
    const QSize stored = reader.size();
    // Qt gives 0 for formats that do not tell their number of pictures, and one read has to be
    // tried for them too.
    const int count = qMax(1, reader.imageCount());
    for (int index = 0; index < count && reader.canRead(); ++index) {
        // Caught inside the loop, so that a failure costs only the frame at hand: those read
        // before stay in m_frames and the loop goes on.
        try {
            const QImage frame = reader.read();
            if (frame.isNull()) {
                logWriteFmt(1, "", 0, kFallbackFunction, "photo", "decode failure[%s, %d, %d]",
                            qUtf8Printable(reader.errorString()), int(reader.error()), errno,
                            kLogEnd);
                continue;
            }
            // The size from the file wins over that of the frame, which is smaller when the reader
            // was told to scale.
            m_owner->setStoredImageSize(stored.isValid() ? stored : frame.size());
            m_frames.append(frame);
        } catch (const std::bad_alloc &) {
            logWriteFmt(1, "", 0, kFallbackFunction, "photo", kMemoryMessage, kLogEnd);
        } catch (const std::exception &) {
            logWriteFmt(1, "", 0, kFallbackFunction, "photo", "unknown exception", kLogEnd);
        }
    }
}

QSize ImagePixmap::imageSize(int frame) const
{
    PHOTO_TRACE_FUNCTION();
    QSize size = m_owner->storedImageSize();
    {
        const std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        // An unreduced frame answers with its own size, as frames of one file may differ. A
        // reduced picture answers with its full stored size, and so does an index out of range.
        if (frame >= 0 && frame < m_frames.size() && !m_owner->usesMemoryBudget())
            size = m_frames.at(frame).size();
    }
    // Orientations 5 to 8 include a quarter turn, so a stored 4000x3000 is reported as 3000x4000.
    return FrameOrientation::swapsSides(shownOrientation()) ? size.transposed() : size;
}

int ImagePixmap::frameCount() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    return m_frames.size();
}

// Copying a QImage shares its pixels, so the lock is held only briefly and the caller can go on
// using the frame after it is released. An index out of range gives a null image.
QImage ImagePixmap::frameImage(int frame)
{
    const std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    return frame >= 0 && frame < m_frames.size() ? m_frames.at(frame) : QImage();
}

// The turned copy of a reduced picture is kept: those are the largest frames the program holds.
QImage ImagePixmap::imageAt(int frame, int, int)
{
    PHOTO_TRACE_FUNCTION();
    const QImage stored = frameImage(frame);
    if (stored.isNull())
        return QImage();
    const int orientation = shownOrientation();
    const bool reduced = m_owner->usesMemoryBudget();
    if (reduced) {
        const QImage cached = cachedOrientedFrame(frame, orientation);
        if (!cached.isNull())
            return cached;
    }
    // Turning a large frame takes time and is done without the lock, so other threads can fetch
    // frames meanwhile. Two threads may both turn the same frame; the later result then stays in
    // the cache.
    const QImage shown = FrameOrientation::forImage(stored, orientation);
    if (reduced) {
        const std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        // There is room for one turned frame: another index or orientation replaces it.
        m_orientedCache = { orientation, frame, shown };
    }
    return shown;
}

QImage ImagePixmap::cachedOrientedFrame(int frame, int orientation) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    // Both have to match, as the orientation may change while the frame stays the same. The
    // initial index of -1 matches no request, because imageAt() asks only for frames that exist.
    if (m_orientedCache.frame == frame && m_orientedCache.orientation == orientation)
        return m_orientedCache.image;
    return QImage();
}

// Turns the frame anew on each call, also for a reduced picture: the copy kept by imageAt() is
// neither used nor replaced.
QPixmap ImagePixmap::pixmapAt(int frame, int, int)
{
    PHOTO_TRACE_FUNCTION();
    const QImage stored = frameImage(frame);
    if (stored.isNull())
        return QPixmap();
    return QPixmap::fromImage(FrameOrientation::forPixmap(stored, shownOrientation()));
}
