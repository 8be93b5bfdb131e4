// A GIF file as the GIF decoder reads it: every record checked, frame 0 decoded, first over the
// whole file and then again up to frame 0 only, within a small pixel budget.

#include "image/gif/GifFrameReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const GifFrameReader reader(bytes);
    reader.frame0(GifFrameReader::Walk::WholeFile, 1 << 20);
    reader.frame0(GifFrameReader::Walk::UpToFrame0, 1 << 20);
    return 0;
}
