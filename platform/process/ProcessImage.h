#pragma once

#include <QString>

namespace platform {

// Absolute path of the running program's executable file (not of any library in it); empty
// when the system does not tell.
QString processExecutablePath();

} // namespace platform
