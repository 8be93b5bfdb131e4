#pragma once

#include <QString>

namespace platform {

// The search engine's settings file of one instance: "Everything-<instance>.ini" in
// "addons/everythingsearch/everythingbinary" below the maker's folder of the user's data folder
// ($XDG_DATA_HOME/talmere), since the install tree is read-only once installed. Both the
// program, which writes the file when it is missing, and the engine, which reads it, look here.
// Empty for a name that is not a plain file-name part (empty, with a separator, "." or "..").
QString everythingIniPath(const QString &instanceName);
bool isAcceptedInstanceName(const QString &instanceName);

} // namespace platform
