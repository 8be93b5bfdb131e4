#pragma once

#include <QString>

namespace platform {

// The MIME type the desktop knows a file extension by (".jpg" gives "image/jpeg"). An extension
// the shared MIME database has no type for gets the program's own "image/x-ovra-<ext>", which
// the association tool installs as a MIME package: the answer is the same before and after
// that package is installed. extension carries its leading dot.
QString pictureMimeType(const QString &extension);
bool isOwnPictureMimeType(const QString &type);

} // namespace platform
