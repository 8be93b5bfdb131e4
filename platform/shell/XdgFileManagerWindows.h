#pragma once

#include "platform/shell/FileManagerWindowProvider.h"

namespace platform {

// The Linux desktop: no file manager lets another program read its windows' item order, so this
// provider sees no window. What it can read is the per-folder view setting that Dolphin keeps in
// the folder's ".directory" file ([Dolphin] SortRole and SortOrder).
class XdgFileManagerWindows : public FileManagerWindowProvider
{
public:
    bool isAvailable() const override { return true; }
    int windowCount() const override { return 0; }
    std::unique_ptr<FileManagerWindow> window(int index) const override;
    std::unique_ptr<FileManagerWindow> desktopWindow() const override;
    quintptr windowUnderPointer() const override { return 0; }
    std::optional<FileManagerSortColumn> recordedSort(const QString &folder) const override;

    // Dolphin's sort role names ("text", "size", "type", "modificationtime", ...) as properties.
    static FileManagerSortProperty sortPropertyOfDolphinRole(const QString &role);
};

} // namespace platform
