#pragma once

#include <QtGlobal>

// The file-manager sort column a folder's lists follow. Stored as a plain 32-bit integer in the
// order record, so values outside the enumeration can reach the sorts; they order by name.
enum FolderOrderKind : qint32 {
    BySize = 0, // by file size
    ByModified = 1, // natural order, then stable by modification time
    ByType = 2, // natural order, then stable by type key (text from the last ".")
    ByName = 3, // natural order only
    ByCreated = 4, // natural order, then stable by creation time
    Unset = 5, // no view seen yet: natural order only
};
