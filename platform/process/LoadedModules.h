#pragma once

#include <QString>

namespace platform {

// The folder of the running program's executable; empty when it cannot be read.
QString executableFolder();

// The folder of the shared library with this file name when the process has it loaded; empty
// when it is not loaded or its path cannot be read. The library is never loaded on account of
// the question.
QString loadedModuleFolder(const QString &fileName);

} // namespace platform
