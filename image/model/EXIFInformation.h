#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QString>

class ImageFormats;

namespace platform {
class IKExifRecord;
class PhotoKitLibrary;
} // namespace platform

// The EXIF facts of one picture file. Filled once by its wrapper (under the wrapper's EXIF lock)
// and only read afterwards, from any thread. The initial values are the "not read" marks the
// panels test: 0xFFFF, 65535 and -1.0 mean the file did not carry the value.
class EXIFInformation
{
public:
    EXIFInformation(const ImageFormats &formats, platform::PhotoKitLibrary &photoKit);
    ~EXIFInformation();

    // Whether the file's format (by its content where the suffix lies) can carry EXIF data.
    bool loadImageSource(const QString &path);
    // 0 when the read was tried (whatever the file held); -1 without a file that can carry EXIF.
    int loadExifInfo();
    void loadThumbnailImage(const QByteArray &data);

    int height() const { return m_height; }
    int width() const { return m_width; }
    QString dateTaken() const { return m_dateTaken; }
    QString cameraMaker() const { return m_cameraMaker; }
    QString cameraModel() const { return m_cameraModel; }
    QString lensModel() const { return m_lensModel; }
    float fNumber() const { return m_fNumber; }
    float apertureValue() const { return m_apertureValue; }
    // In seconds.
    float exposureTime() const { return m_exposureTime; }
    float exposureBias() const { return m_exposureBias; }
    quint16 isoSpeed() const { return m_isoSpeed; }
    float focalLength() const { return m_focalLength; }
    quint16 meteringMode() const { return m_meteringMode; }
    quint16 flash() const { return m_flash; }
    quint32 whiteBalance() const { return m_whiteBalance; }
    quint16 lightSource() const { return m_lightSource; }
    quint16 exposureProgram() const { return m_exposureProgram; }
    quint16 orientation() const { return m_orientation; }
    quint16 thumbnailOrientation() const { return m_thumbnailOrientation; }
    QImage thumbnail() const { return m_thumbnail; }
    int formatCode() const { return m_formatCode; }

    // "2023:05:01 10:20:30" becomes "2023-05-01 10:20:30"; a text that is not one date and one
    // time separated by one blank stays as it is.
    static QString dashedDate(const QString &dateTime);

private:
    bool canCarryExif() const;
    void readRecord(const platform::IKExifRecord &record);
    void readSizeAndOrientation(const platform::IKExifRecord &record);

    int m_height = 0;
    int m_width = 0;
    QString m_dateTaken;
    QString m_cameraMaker;
    QString m_cameraModel;
    QString m_lensModel;
    float m_fNumber = 0;
    float m_apertureValue = 0;
    float m_exposureTime = 0;
    float m_exposureBias = -1.0f;
    quint16 m_isoSpeed = 0;
    float m_focalLength = 0;
    quint16 m_meteringMode = 0xFFFF;
    quint16 m_flash = 0xFFFF;
    quint32 m_whiteBalance = 65535;
    quint16 m_lightSource = 0xFFFF;
    quint16 m_exposureProgram = 0;
    quint16 m_orientation = 0;
    quint16 m_thumbnailOrientation = 0;
    QImage m_thumbnail;
    QFileInfo m_file;
    int m_formatCode = -1;
    const ImageFormats &m_formats;
    platform::PhotoKitLibrary &m_photoKit;
};

bool isJpegSignature(const QByteArray &bytes);
bool isPngSignature(const QByteArray &bytes);
