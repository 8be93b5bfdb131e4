// A picture file's EXIF facts as the picture panels read them: the bytes become a JPEG file whose
// EXIF record (date, camera, exposure, orientation, embedded thumbnail) is read.

#include "image/formats/ImageFormats.h"
#include "image/model/EXIFInformation.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "tests/fuzz/FuzzQtApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureFuzzQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    static ImageFormats formats;
    static platform::LinkedPhotoKitLibrary photoKit;
    const QString path = folder.filePath(QStringLiteral("picture.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    EXIFInformation exif(formats, photoKit);
    if (exif.loadImageSource(path))
        exif.loadExifInfo();
    EXIFInformation::dashedDate(exif.dateTaken());
    return 0;
}
