#pragma once

#include <QString>

// Where the cloud client keeps the local copies of cloud files it brings on land. The program
// takes a path the client reports only when it lies below this folder.
namespace platform::sorrelcache {

// $XDG_CACHE_HOME/ovra-sorrel/onland (the home's .cache when unset).
QString root();
// The canonical form of path when it names an existing file below root(), else empty.
QString acceptedLocalPath(const QString &path);

} // namespace platform::sorrelcache
