#pragma once

#include <QString>

namespace platform {

// Looks up an export of a library that something else has already loaded into the process; the
// library is never loaded here. Null when it is not loaded or lacks the export.
void *exportOfLoadedLibrary(const char *libraryFileName, const char *exportName);

// Loads the library at an absolute path (never through a search path) and looks up an export.
// The library stays loaded for the life of the process. Null on any failure, including a path
// that is not absolute.
void *exportOfLibraryAt(const QString &absolutePath, const char *exportName);

} // namespace platform
