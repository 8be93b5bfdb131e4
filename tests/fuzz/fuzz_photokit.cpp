// Bytes handed to the photo-kit layer's reader as the picture model hands them: the format told
// from the content, the size, two frames at most (scaled small) and the EXIF record. The first
// byte chooses camera RAW reading and the frames' format.

#include "platform/photokit/IKBitmap.h"
#include "platform/photokit/IKBitmapFactory.h"
#include "platform/photokit/IKBitmapReader.h"
#include "platform/photokit/IKExifRecord.h"
#include "platform/photokit/IKMemoryStream.h"
#include "platform/photokit/IKMetadataReader.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "tests/fuzz/FuzzQtApplication.h"

#include <cstdint>

namespace {

constexpr int kMaxPixels = 1 << 22;

void readExif(platform::IKBitmapReader &reader)
{
    if (!reader.hasMetadata(platform::IKBitmapReader::kExifMetadata))
        return;
    const std::unique_ptr<platform::IKMetadataReader> metadata = reader.metadataReader();
    const std::unique_ptr<platform::IKExifRecord> record
        = metadata ? metadata->exifRecord() : nullptr;
    if (!record)
        return;
    record->dateTime();
    record->orientation();
    record->width();
    record->exposureTime();
    record->thumbnailData();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureFuzzQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static platform::LinkedPhotoKitLibrary library;
    const std::unique_ptr<platform::IKBitmapFactory> factory = library.createBitmapFactory();
    const std::shared_ptr<platform::IKMemoryStream> stream = factory->CreateMemoryStream();
    const std::unique_ptr<platform::IKBitmapReader> reader = factory->CreateBitmapReader();
    stream->setData(reinterpret_cast<const char *>(data) + 1, qint64(size - 1));
    reader->setStream(stream);
    reader->setModeC(data[0] & 1);
    reader->setModeA(!(data[0] & 2));
    reader->formatName();
    int width = 0;
    int height = 0;
    // Sizes a header claims are never allocated here: the picture model refuses them first.
    if (!reader->size(width, height) || qint64(width) * height > kMaxPixels)
        return 0;
    reader->setDecodeSize(qMax(1, width / 4), qMax(1, height / 4));
    const int frames = qMin(2, reader->frameCount());
    for (int frame = 0; frame < frames; ++frame)
        reader->readFrame();
    readExif(*reader);
    return 0;
}
