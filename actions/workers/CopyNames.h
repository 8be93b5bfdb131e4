#pragma once

#include <QString>

// Free names for copies made beside existing files.
class CopyNames
{
public:
    // The target itself when nothing lies there; else "<base> - copy file.<suffix>", then
    // "<base> - copy file (1).<suffix>", (2), ... in the target's folder, the first naming no
    // entry (file, folder or link). base is the file name up to its first dot, suffix what
    // follows its last; a name without suffix gets no trailing dot.
    static QString uniqueCopyName(const QString &baseName, const QString &target);
};
