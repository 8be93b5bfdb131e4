#pragma once

#include <QString>

namespace corvolite {

// Whether the program may hand the URL to the desktop: only the cloud client's open request
// for one cloud file, "zoasorrel:////type=open&fileid=<decimal digits>/", passes.
bool checkUrl(const QString &url);

} // namespace corvolite
