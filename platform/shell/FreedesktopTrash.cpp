#include "platform/shell/FreedesktopTrash.h"

#include "platform/shell/SeamSlot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Qt puts the trash's "files" and "info" into the current folder, and reports success, when
// it cannot make the user's trash: a data folder that does not exist yet is enough for that.
bool ensureHomeTrash()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    const QString trash = data + QStringLiteral("/Trash");
    const bool made = !QFileInfo::exists(trash);
    if (!QDir().mkpath(trash + QStringLiteral("/files"))
        || !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    if (made)
        QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

bool FreedesktopTrash::moveToTrash(const QString &path)
{
    // A dangling link still is an entry that can go to the trash; exists() follows links.
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()) || !ensureHomeTrash())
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
