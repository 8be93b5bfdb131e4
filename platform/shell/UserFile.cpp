/*
 * Writes through a temporary file that replaces the target only on commit, then sets the
 * permissions on the final path.
 */
#include "platform/shell/UserFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool writeUserFile(const QString &path, const QByteArray &contents, QFile::Permissions permissions)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: after a failed write, commit returns false.
    file.write(contents);
    return file.commit() && QFile::setPermissions(path, permissions);
}

} // namespace platform
