#pragma once

#include <QString>

namespace platform {

// The file that stands for a suite file name on this system: a library "x.dll" is "libx.so", a
// program "x.exe" is "x"; any other name is itself. The suffixes are matched without regard to
// letter case, as the suite's file system does.
QString suiteFileName(const QString &fileName);

} // namespace platform
