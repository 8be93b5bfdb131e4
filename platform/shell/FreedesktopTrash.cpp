#include "platform/shell/FreedesktopTrash.h"

#include "platform/shell/SeamSlot.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool FreedesktopTrash::moveToTrash(const QString &path)
{
    // A dangling link still is an entry that can go to the trash; exists() follows links.
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    return QFile::moveToTrash(path);
}

Trash &Trash::current()
{
    return SeamSlot<Trash, FreedesktopTrash>::current();
}

void Trash::setCurrent(Trash *fake)
{
    SeamSlot<Trash, FreedesktopTrash>::setCurrent(fake);
}

} // namespace platform
