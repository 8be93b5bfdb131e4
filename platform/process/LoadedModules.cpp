/*
 * Finds folders of code already running in this process, through Linux's /proc link and the
 * dynamic loader's own records.
 */
#include "platform/process/LoadedModules.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>

namespace platform {

QString executableFolder()
{
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

QString loadedModuleFolder(const QString &fileName)
{
    // RTLD_NOLOAD yields a handle only for a library that is already loaded, but still adds a
    // reference, which dlclose() below gives back.
    void *handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return QString();
    QString folder;
    link_map *map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0])
        folder = QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
    dlclose(handle);
    return folder;
}

} // namespace platform
