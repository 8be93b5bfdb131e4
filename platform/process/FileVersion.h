#pragma once

#include <QString>

// Programs carry their file version as a marker in their image, the way Windows programs carry
// a version resource: the marker text followed by "a.b.c.d" and a NUL. A program embeds it with
//   PHOTO_EMBED_FILE_VERSION("12.1.0.17")
// at namespace scope in one of its sources.
#define PHOTO_FILE_VERSION_MARKER "PhotoFileVersion:"
#define PHOTO_EMBED_FILE_VERSION(version)                                                          \
    extern "C" __attribute__((used, visibility("default"))) const char photoFileVersion[]          \
        = PHOTO_FILE_VERSION_MARKER version

namespace platform {

// "a.b.c.d" (each part 0..65535) of the file's version marker; empty when it has none.
QString fileVersionOf(const QString &path);

} // namespace platform
