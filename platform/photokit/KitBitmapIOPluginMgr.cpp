/*
 * Answers from libheif's HEVC decoder support; registering changes nothing, so codecs other than 1
 * fail in both calls.
 */
#include "platform/photokit/KitBitmapIOPluginMgr.h"

#include <libheif/heif.h>

namespace platform {

bool KitBitmapIOPluginMgr::isRegistered(int codec)
{
    return codec == kHeicCodec && heif_have_decoder_for_format(heif_compression_HEVC);
}

bool KitBitmapIOPluginMgr::registerCodec(int codec)
{
    return isRegistered(codec);
}

} // namespace platform
