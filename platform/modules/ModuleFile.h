#pragma once

#include <QString>

namespace platform {

// Absolute path of the file (program or shared library) whose code holds the address; empty
// when no loaded module contains it.
QString moduleFileOf(const void *address);

} // namespace platform
