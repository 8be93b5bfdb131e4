#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

// Replaces the file at path with contents in one step (its folders made as needed) and gives it
// the permissions; false when any step fails, leaving an existing file as it was.
bool writeUserFile(const QString &path, const QByteArray &contents, QFile::Permissions permissions);

} // namespace platform
