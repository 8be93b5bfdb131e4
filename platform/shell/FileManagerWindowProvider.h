#pragma once

#include "platform/shell/FileManagerWindow.h"

#include <memory>

namespace platform {

// The open windows of the desktop's file manager, in the manager's own index order, and what it
// records about folders it is not showing. Used from the folder-lister threads; implementations
// must be callable from any thread.
class FileManagerWindowProvider
{
public:
    virtual ~FileManagerWindowProvider() = default;

    // False when the set of windows cannot be had at all.
    virtual bool isAvailable() const = 0;
    virtual int windowCount() const = 0;
    // The window at index (0 <= index < windowCount()); nullptr when it cannot be had.
    virtual std::unique_ptr<FileManagerWindow> window(int index) const = 0;
    // The view that shows the desktop folder on the desktop itself; nullptr when there is none.
    virtual std::unique_ptr<FileManagerWindow> desktopWindow() const = 0;
    // The id of the file-manager window (tab) under the mouse pointer; 0 when the pointer is not
    // over one.
    virtual quintptr windowUnderPointer() const = 0;
    // The sort the file manager has recorded for a folder of its own accord (a per-folder view
    // setting); nullopt when it has recorded none.
    virtual std::optional<FileManagerSortColumn> recordedSort(const QString &folder) const = 0;

    static FileManagerWindowProvider &current();
    static void setCurrent(FileManagerWindowProvider *fake);
};

} // namespace platform
