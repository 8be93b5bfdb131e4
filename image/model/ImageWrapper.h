#pragma once

#include "image/model/ImageServices.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <atomic>
#include <memory>

class EXIFInformation;
class QFile;
class ImageBase;
class ImageDirectory;
struct ImageFormat;

// One picture file as the program sees it: path and folder, format, EXIF facts, load state and
// the decoder that holds the picture. Made only by createImageWrapper, which decodes on the
// calling thread (the GUI thread or a worker) and hands the wrapper over to the GUI thread
// before returning it; afterwards any thread holding the shared pointer may read it. The load
// state, the orientations and the reduced-size mark are atomic for those readers.
class ImageWrapper : public QObject
{
    Q_OBJECT

public:
    enum LoadState { NotLoaded = 0, Loading = 1, Ready = 2, Failed = 3 };

    explicit ImageWrapper(const ImageServices &services);
    ~ImageWrapper() override;

    bool init(const QSharedPointer<ImageDirectory> &folder, const QString &path);
    void _load(bool keepState);
    ImageFormat *getImgRealFmt(ImageFormat *byName);
    bool getExifData(const QString &path);
    // A copy of the picture for other programs, in this user's private temporary folder.
    QString saveTemp(bool defaultFormat);

    QImage image(int frame = 0, int width = 0, int height = 0);
    QSize imageSize(int frame) const;
    int loadState() const { return m_loadState; }
    ImageFormat *imageFormat() const { return m_format; }
    QSharedPointer<ImageDirectory> directory() const { return m_folder; }
    QSharedPointer<EXIFInformation> cachedExifData() const;
    QString fileName() const { return m_fileName; }
    QString previousFileName() const { return m_previousFileName; }
    QString fullPath() const { return m_fullPath; }
    QString filePath() const;
    QString dirPath() const;
    QDateTime lastModified() const { return m_lastModified; }
    QImage exifThumbnail() const { return m_exifThumbnail; }
    bool usesMemoryBudget() const { return m_usesMemoryBudget; }
    QSize fileImageSize();
    int orientation() const { return m_orientation; }
    int thumbnailOrientation() const { return m_thumbnailOrientation; }
    bool allowScaledDecode() const { return m_allowScaledDecode; }
    qint64 pixelBudget() const { return m_pixelBudget; }
    void setFileName(const QString &name);

    void setAllowScaledDecode(bool allow) { m_allowScaledDecode = allow; }
    void setPixelBudget(qint64 pixels) { m_pixelBudget = pixels; }

    // For the decoders while they load.
    const ImageServices &services() const { return m_services; }
    void setImageFormat(ImageFormat *format) { m_format = format; }
    QSize storedImageSize() const { return m_fileImageSize; }
    void setStoredImageSize(const QSize &size) { m_fileImageSize = size; }
    void setUsesMemoryBudget(bool reduced) { m_usesMemoryBudget = reduced; }

private:
    bool readExifData(const QString &path);
    void keepExifRecord(const QSharedPointer<EXIFInformation> &exif);
    std::unique_ptr<ImageBase> makeDecoder(int code);
    bool loadWith(std::unique_ptr<ImageBase> decoder);
    QString createTempFile(QFile &file, const QString &suffix) const;

    const ImageServices m_services;
    QString m_fileName;
    QString m_previousFileName;
    QString m_fullPath;
    ImageFormat *m_format;
    QSharedPointer<EXIFInformation> m_exifData;
    QImage m_exifThumbnail;
    std::atomic<int> m_loadState { NotLoaded };
    QSharedPointer<ImageDirectory> m_folder;
    QDateTime m_lastModified;
    QSize m_fileImageSize;
    std::atomic<bool> m_usesMemoryBudget { false };
    bool m_allowScaledDecode = true;
    std::atomic<int> m_orientation { 1 };
    std::atomic<int> m_thumbnailOrientation { 1 };
    std::unique_ptr<ImageBase> m_decoder;
    std::atomic<bool> m_exifRead { false };
    qint64 m_pixelBudget;
    mutable QMutex m_exifLock;
};

// Never null. allowScaledDecode and a pixelBudget other than 0 reach the decoder.
QSharedPointer<ImageWrapper> createImageWrapper(const ImageServices &services, const QString &path,
                                                bool allowScaledDecode, qint64 pixelBudget);

Q_DECLARE_METATYPE(QSharedPointer<ImageWrapper>)
