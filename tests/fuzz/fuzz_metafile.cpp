// A WMF or EMF file converted to SVG as the metafile decoder converts it.

#include "image/metafile/MetafileConverter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QByteArray svg;
    QSizeF bounds;
    MetafileConverter::convert(bytes, svg, bounds);
    return 0;
}
