/*
 * Builds a picture object in a fixed sequence: createImageWrapper sets the folder, the format by
 * suffix and the decode limits, getExifData fills in the EXIF facts, and _load checks the format
 * against the file's content, picks a decoder and records Ready or Failed. Later calls take
 * pictures and sizes from that decoder or write a copy of the first frame to the private temporary
 * folder. The EXIF facts are filled under m_exifLock. Wrapper and folder move to the GUI thread
 * only after loading.
 */
#include "image/model/ImageWrapper.h"

#include "foundation/core/FunctionTraceScope.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/FileHelpers.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "image/gif/ImageGif.h"
#include "image/metafile/ImageGdi.h"
#include "image/model/EXIFInformation.h"
#include "image/model/ImageBase.h"
#include "image/model/KPhotoKitUitls.h"
#include "image/model/PrivateTempFolder.h"
#include "image/pixmap/ImagePixmap.h"
#include "image/vector/ImageSvg.h"
#include "platform/files/RegularFile.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/PhotoKitLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QThread>
#include <exception>

namespace {

constexpr int kMaxTempNameTries = 10000;

QString suffixOfPath(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The name with a counter before its last dot: photo.png_.jpg, photo.png_1.jpg, ...
QString numberedName(const QString &name, int counter)
{
    if (counter == 0)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QString::number(counter) + name.mid(dot);
}

// Wrappers made on a worker thread live on the GUI thread, whose event loop serves their
// folder watcher; the last holder may let go on any thread, so the object goes away on its own.
void deleteOnOwnThread(QObject *object)
{
    // Direct deletion is kept to the object's own thread; elsewhere deleteLater leaves it to that
    // thread's event loop, so the object can briefly outlive its last pointer.
    if (object->thread() == QThread::currentThread())
        delete object;
    else
        object->deleteLater();
}

void handToGuiThread(QObject *object)
{
    // moveToThread must be called from the thread the object lives in, so this runs on the
    // creating thread. Without an application object nothing moves.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && object->thread() != application->thread())
        object->moveToThread(application->thread());
}

} // namespace

ImageWrapper::ImageWrapper(const ImageServices &services)
    : m_services(services)
    , m_format(services.formats.fallbackFormat())
    , m_pixelBudget(ImageBase::kDefaultPixelBudget)
{
}

ImageWrapper::~ImageWrapper()
{
    // The decoder holds a raw pointer back to this wrapper, so it goes first, while all members
    // still exist. Left to member order, m_exifLock and others declared after m_decoder would be
    // gone before it.
    m_decoder.reset();
    m_folder.reset();
    m_exifData.reset();
}

bool ImageWrapper::init(const QSharedPointer<ImageDirectory> &folder, const QString &path)
{
    m_folder = folder;
    m_fileName = path;
    if (!path.isEmpty())
        m_format = m_services.formats.formatForSuffix(suffixOfPath(path));
    return true;
}

void ImageWrapper::_load(bool keepState)
{
    PHOTO_TRACE_FUNCTION();
    logWriteFmtW(3, "", 0, "ImageWrapper::_load", u"photo",
                 u"cache hit ratio: load image that file is \"%s\"",
                 logText(lastComponent(m_fullPath)), kLogEnd);
    if (!keepState)
        m_loadState = Loading;
    // The suffix is only a first guess: when photo.png is recognised as JPEG data, the JPEG format
    // replaces it before a decoder is chosen. A null or unknown answer keeps the suffix's format.
    ImageFormat *real = getImgRealFmt(m_format);
    if (real && real->code != FormatUnknown && real->code != m_format->code) {
        logWriteFmt(3, "", 0, "ImageWrapper::_load", "photo", "real format is %d, pathname: %s",
                    real->code, qUtf8Printable(filePath()), kLogEnd);
        m_format = real;
    }
    m_decoder.reset();
    const bool loaded = loadWith(makeDecoder(m_format->code));
    // A GIF that ImageGif cannot load gets a second try with the general pixmap decoder, and only
    // that result decides the state.
    if (!loaded && m_format->code == FormatGif) {
        m_decoder.reset();
        auto pixmap = std::make_unique<ImagePixmap>(this);
        pixmap->setAllowScaledDecode(m_allowScaledDecode);
        m_loadState = loadWith(std::move(pixmap)) ? Ready : Failed;
        return;
    }
    m_loadState = loaded ? Ready : Failed;
}

std::unique_ptr<ImageBase> ImageWrapper::makeDecoder(int code)
{
    if (code == FormatWmf || code == FormatEmf)
        return std::make_unique<ImageGdi>(this);
    if (isSvgFormat(code))
        return std::make_unique<ImageSvg>(this);
    if (code == FormatGif)
        return std::make_unique<ImageGif>(this);
    auto decoder = std::make_unique<ImagePixmap>(this);
    decoder->setAllowScaledDecode(m_allowScaledDecode);
    return decoder;
}

// The budget must be set before load, which works with it. The decoder is stored even when load
// fails, so a non-null m_decoder does not mean Ready.
bool ImageWrapper::loadWith(std::unique_ptr<ImageBase> decoder)
{
    m_decoder = std::move(decoder);
    m_decoder->setPixelBudget(m_pixelBudget);
    return m_decoder->load(m_format);
}

ImageFormat *ImageWrapper::getImgRealFmt(ImageFormat *byName)
{
    constexpr const char *function = "ImageWrapper::getImgRealFmt";
    ImageFormat *fallback = m_services.formats.fallbackFormat();
    if (!byName) {
        logWriteFmt(1, "", 0, function, "photo", "Input format is null.", kLogEnd);
        return fallback;
    }
    std::unique_ptr<platform::IKBitmapFactory> factory = m_services.photoKit.createBitmapFactory();
    if (!factory) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapFactory fail.", kLogEnd);
        return fallback;
    }
    std::unique_ptr<platform::IKBitmapReader> reader = factory->CreateBitmapReader();
    if (!reader) {
        logWriteFmt(1, "", 0, function, "photo", "CreateBitmapReader fail.", kLogEnd);
        return fallback;
    }
    reader->open(filePath());
    reader->setModeA(true);
    // The exception goes by the suffix's format, because the content's format is not known until
    // the reader has answered.
    if (isRawFormat(byName->code))
        reader->setModeA(false);
    return m_services.formats.formatForSuffix(reader->formatName());
}

// False means only that the file could not be opened; a file without EXIF data and a read that
// threw both give true. In those cases m_exifRead stays false, so the next call reads again. The
// flag is tested a second time under the lock because another thread may have finished the read
// while this one waited.
bool ImageWrapper::getExifData(const QString &path)
{
    if (m_exifRead)
        return true;
    QMutexLocker lock(&m_exifLock);
    if (m_exifRead)
        return true;
    try {
        return readExifData(path);
    } catch (const std::exception &) {
        logWriteFmt(3, "", 0, "ImageWrapper::getExifData", "photo", "fail", kLogEnd);
        m_exifRead = false;
        return true;
    }
}

// Runs with m_exifLock held, so it must not call cachedExifData, which would wait for the same
// non-recursive lock forever. m_fullPath is set even when opening fails.
bool ImageWrapper::readExifData(const QString &path)
{
    m_fullPath = fullPathName(path);
    QFile file;
    if (!platform::openRegularFileForRead(file, path)) {
        m_loadState = Failed;
        return false;
    }
    m_lastModified = QFileInfo(file).lastModified();
    file.close();
    m_exifData.reset();
    auto exif = QSharedPointer<EXIFInformation>::create(m_services.formats, m_services.photoKit);
    if (exif->loadImageSource(path) && exif->loadExifInfo() == 0)
        keepExifRecord(exif);
    return true;
}

void ImageWrapper::keepExifRecord(const QSharedPointer<EXIFInformation> &exif)
{
    m_fileImageSize = QSize(exif->width(), exif->height());
    m_orientation = exif->orientation();
    m_thumbnailOrientation = exif->thumbnailOrientation();
    m_exifThumbnail = exif->thumbnail();
    m_exifData = exif;
    // Set last: getExifData tests this flag without the lock, and a thread that sees true must
    // find the fields above already filled.
    m_exifRead = true;
}

QSharedPointer<EXIFInformation> ImageWrapper::cachedExifData() const
{
    // The lock keeps the pointer from being copied while readExifData replaces it. The copy keeps
    // the record alive afterwards; it is null until a read has succeeded.
    QMutexLocker lock(&m_exifLock);
    return m_exifData;
}

QImage ImageWrapper::image(int frame, int width, int height)
{
    if (!m_decoder)
        return QImage();
    m_decoder->setIgnoreOrientation(false);
    return m_decoder->imageAt(frame, width, height);
}

QSize ImageWrapper::imageSize(int frame) const
{
    return m_decoder ? m_decoder->imageSize(frame) : QSize();
}

QString ImageWrapper::filePath() const
{
    return m_folder ? m_folder->absoluteFilePath(m_fileName) : QString();
}

QString ImageWrapper::dirPath() const
{
    return m_folder ? m_folder->absolutePath() : QString();
}

QSize ImageWrapper::fileImageSize()
{
    // The EXIF size is preferred, and 0 x 0 counts as missing. The photo kit is asked next, and
    // its (-1, -1) is not stored, so a later call tries again.
    if (m_fileImageSize.isEmpty())
        getExifData(filePath());
    if (m_fileImageSize.isEmpty()) {
        const QSize read = KPhotoKitUitls(m_services.photoKit).getImgSize(filePath());
        if (read.width() >= 1 && read.height() >= 1)
            m_fileImageSize = read;
    }
    return m_fileImageSize;
}

void ImageWrapper::setFileName(const QString &name)
{
    m_previousFileName = m_fileName;
    m_fileName = name;
    m_fullPath = dirPath() + QLatin1Char('/') + name;
}

QString ImageWrapper::saveTemp(bool defaultFormat)
{
    PHOTO_TRACE_FUNCTION();
    if (!m_decoder)
        return QString();
    const ImageFormat *format = defaultFormat || m_fileName.isEmpty()
        ? m_services.formats.formatForCode(FormatJpg)
        : m_services.formats.formatForSuffix(suffixOfPath(m_fileName));
    if (!format || format->suffixes.isEmpty())
        return QString();
    const QString suffix = format->suffixes.first();
    // The picture is fetched before the file is created, so an undecodable picture leaves no empty
    // file behind.
    const QPixmap pixmap = m_decoder->pixmapAt(0, 0, 0);
    if (pixmap.isNull())
        return QString();
    QFile file;
    const QString target = createTempFile(file, suffix);
    if (target.isEmpty())
        return QString();
    // When the picture itself lies in the temporary folder, its watcher is paused so that it does
    // not react to this copy. It must be resumed whether or not the save worked.
    const bool watchedHere = m_folder && m_folder->absolutePath() == QFileInfo(target).path();
    if (watchedHere)
        m_folder->setWatching(false);
    const bool saved = pixmap.save(&file, suffix.toLatin1().constData(), 100);
    file.close();
    if (watchedHere)
        m_folder->setWatching(true);
    if (saved)
        return target;
    file.remove();
    return QString();
}

// Each name is created exclusively, so a file that exists or appears meanwhile is never
// written through: the next counter is tried instead.
QString ImageWrapper::createTempFile(QFile &file, const QString &suffix) const
{
    const QString folder = PrivateTempFolder::ensure();
    if (folder.isEmpty())
        return QString();
    // m_fileName can hold a whole path, since init stores what it is given, so only its last part
    // is used.
    const QString name = lastComponent(m_fileName) + QStringLiteral("_.") + suffix;
    for (int counter = 0; counter < kMaxTempNameTries; ++counter) {
        file.setFileName(folder + QLatin1Char('/') + numberedName(name, counter));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        // Opening failed although the name is free, so the cause lies elsewhere, such as a full
        // disk, and other counters would not help.
        if (!file.exists())
            return QString();
    }
    return QString();
}

QSharedPointer<ImageWrapper> createImageWrapper(const ImageServices &services, const QString &path,
                                                bool allowScaledDecode, qint64 pixelBudget)
{
    QSharedPointer<ImageWrapper> wrapper(new ImageWrapper(services), deleteOnOwnThread);
    QSharedPointer<ImageDirectory> folder(new ImageDirectory(services.formats), deleteOnOwnThread);
    folder->init(QFileInfo(path).canonicalPath(), false, true);
    wrapper->init(folder, path);
    wrapper->setAllowScaledDecode(allowScaledDecode);
    if (pixelBudget != 0)
        wrapper->setPixelBudget(pixelBudget);
    // This precedes _load because decoders take the orientation from the wrapper and _load logs
    // the full path set here. The limits above also have to be in place by then, as _load passes
    // them to the decoder.
    wrapper->getExifData(path);
    wrapper->_load(false);
    handToGuiThread(folder.data());
    handToGuiThread(wrapper.data());
    return wrapper;
}
