#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with contents in one step. The file is readable by its owner only
// from the moment it exists (it is made 0600, then renamed into place), and its folder, made as
// needed, is the owner's alone (0700). False when any step fails; an existing file then stays as
// it was.
bool writePrivateFile(const QString &path, const QByteArray &contents);

} // namespace platform
