#include "platform/modules/LibraryExports.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>

namespace platform {

void *exportOfLoadedLibrary(const char *libraryFileName, const char *exportName)
{
    // RTLD_NOLOAD only hands out a library that is already mapped, so the bare name is matched
    // against loaded libraries and never searched for on disk.
    void *library = dlopen(libraryFileName, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void *address = dlsym(library, exportName);
    dlclose(library); // drops only the reference taken above; the owner keeps it loaded
    return address;
}

void *exportOfLibraryAt(const QString &absolutePath, const char *exportName)
{
    if (absolutePath.isEmpty() || QDir::isRelativePath(absolutePath))
        return nullptr;
    void *library = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, exportName) : nullptr;
}

} // namespace platform
