#pragma once

#include <QString>

// Small text and file helpers of the browser. Every one may be called from any thread.
namespace MultiHelper {

// Whether the path's suffix (after the last dot of the file name, any letter case) is one of a
// supported picture format. The suffixes come from the format registry once it exists and are
// kept from then on.
bool isSupportedImageFile(const QString &path);
// Whether the text is a decimal integer above 0.
bool isPositiveNumber(const QString &text);
// The file's SHA-1 as 40 lower-case hexadecimal digits; empty when it cannot be read.
QString fileSha1Hex(const QString &path);
// The lookup key of a path: cleaned and lower-cased, so forms that differ in letter case,
// doubled separators or "." and ".." parts share a key. On this system letter case tells files
// apart: the key is for lookups, never a file's identity.
QString normalizedPathKey(const QString &path);

} // namespace MultiHelper
