#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The property a file-manager view sorts its items by.
enum class FileManagerSortProperty { Name, Size, ItemType, DateCreated, DateModified, Other };

// A view's first (leading) sort column.
struct FileManagerSortColumn
{
    FileManagerSortProperty property = FileManagerSortProperty::Other;
    bool descending = false;
};

// One open file-manager window (one tab, where the manager has tabs), as far as the browser asks
// about it to show a folder in the same order. Each answer may fail on its own: a window can be
// gone, busy or of a kind that does not tell.
class FileManagerWindow
{
public:
    virtual ~FileManagerWindow() = default;

    // The window's id, comparable with FileManagerWindowProvider::windowUnderPointer; 0 when the
    // window cannot name one.
    virtual quintptr windowId() const = 0;
    // False when the window shows nothing the browser can ask (no active view).
    virtual bool hasActiveView() const = 0;
    // False for views that are not plain folder views, such as a cloud drive's own view.
    virtual bool hasFolderView() const = 0;
    // The folder the view shows; empty when it cannot be had.
    virtual QString folderPath() const = 0;
    // The view's leading sort column; nullopt when the view does not report it.
    virtual std::optional<FileManagerSortColumn> firstSortColumn() const = 0;
    // Full paths of all items (files and folders) in the order the view shows them; nullopt when
    // the view does not hand them over.
    virtual std::optional<QStringList> itemsInViewOrder() const = 0;
    // The raw view-state record the window keeps for its view; nullopt when it keeps none.
    virtual std::optional<QByteArray> viewStateStream() const = 0;
};

} // namespace platform
