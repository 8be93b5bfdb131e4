#pragma once

#include <QString>

namespace platform {

// Copies and moves that never replace what lies at the target: the target is taken in the same
// step that creates it, so a name that another writer takes after the caller's check is left
// alone and the call answers Exists.
class NoReplaceFile
{
public:
    enum Result { Done, Exists, Failed };

    // Copies a regular file's bytes and permission bits into a target created exclusively. A
    // failed copy removes the partial target it made.
    static Result copy(const QString &from, const QString &to);
    // Renames in place; across file systems copies, then removes the source (a source that
    // cannot be removed leaves the copy and answers Failed).
    static Result move(const QString &from, const QString &to);
};

} // namespace platform
