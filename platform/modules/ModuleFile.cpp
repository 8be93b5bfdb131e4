#include "platform/modules/ModuleFile.h"

#include "platform/process/ProcessImage.h"

#include <QFile>
#include <dlfcn.h>

namespace platform {

QString moduleFileOf(const void *address)
{
    Dl_info info {};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    const QString name = QFile::decodeName(info.dli_fname);
    // The loader names shared libraries by their absolute path but the program itself by what
    // it was started as, which may be relative to a folder the process has left since.
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return processExecutablePath();
}

} // namespace platform
