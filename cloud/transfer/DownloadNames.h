#pragma once

#include <QMap>
#include <QString>

// The names the cloud client writes downloads under. Cloud names come from the cloud, so each is
// first made one plain file name of the target folder; the names of one batch never meet each
// other or a file already in the folder.
namespace downloadnames {

// name as one path component: separators, NUL, control characters and ";" (the separator of the
// cloud client's lists) become "_"; "", "." and ".." become "file".
QString safeFileName(const QString &name);
// base, "(n)" unless n is 0, "." suffix unless suffix is empty.
QString numberedFileName(const QString &base, const QString &suffix, int n);
// The first numbered name from *n on that is not a file of folder; *n ends at its number.
QString firstFreeFileName(const QString &base, const QString &suffix, const QString &folder,
                          int *n);
// A name for name in folder that neither exists there nor was given before with the same
// counters.
QString uniqueDownloadName(const QString &name, const QString &folder,
                           QMap<QString, int> &counters);

} // namespace downloadnames
