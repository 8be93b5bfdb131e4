#pragma once

#include "foundation/folders/FolderOrderKind.h"

#include <QString>
#include <QStringList>

namespace platform {
class FileManagerWindow;
struct FileManagerSortColumn;
} // namespace platform

// The order record of one folder listing: how the file-manager window that shows the folder sorts
// it (order kind and direction) and, for folders of the cloud disk's local cache, the cloud
// disk's own sort column and direction. Its listings order a folder's sub-folders and picture
// files by the record; the view-order walk fills the record from the file manager.
//
// One record belongs to one folder-lister thread, which creates it, uses it alone and deletes it.
// Nothing here takes a lock.
//
// Directions: a `descending` of exactly 1 means descending, every other value ascending. The
// composite orders (natural, then by a key) use the same direction in both steps, so names with
// equal keys keep their natural order in that direction.
class PvFolderListTool
{
public:
    // Unset, ascending; cloud-disk column 0, forward; not in the cloud disk.
    PvFolderListTool();

    void orderKind(int *kind, int *descending) const;
    void setOrderKind(int kind, int descending);
    // The cloud disk's sort column (0 to 5) and direction (non-zero ascending).
    void sortKey(quint16 *sortedColumn, int *forwardSort) const;
    bool isSorrelDisk() const;

    // Names of the folder's visible sub-folders in the record's order; BySize gives ascending
    // natural order whatever the direction. Empty when the folder does not exist.
    QStringList sortedSubFolders(const QString &folder) const;
    // Names of the folder's regular, readable files (hidden included, links and special files
    // left out) matching one of the wildcard nameFilters ("*.jpg"; case-insensitive), in the
    // record's order. BySize puts larger files first when descending is not 0, smaller first
    // when it is 0. Empty when the folder does not exist.
    QStringList listPictureFilesWithEntryList(const QString &folder,
                                              const QStringList &nameFilters) const;

    // The sorts order a list of bare names of one folder in place.
    static void sortNatural(QStringList &names, int descending);
    // Stable by modification or creation time at whole seconds, oldest first when ascending.
    // Each file's time is read once per sort; a file whose time cannot be read counts as the
    // oldest.
    static void sortByModifiedTime(QStringList &names, const QString &folder, int descending);
    static void sortByCreatedTime(QStringList &names, const QString &folder, int descending);
    // Stable by the text from the last "." on (the whole name when it has none), ignoring case.
    static void sortByType(QStringList &names, int descending);

    // Bare file names of the folder in the order of the file-manager window that shows it: the
    // desktop's own view for the Desktop folder; with plainListing the record's own listing;
    // otherwise the walk over the open windows. Empty when no window gives the order: the caller
    // then lists the folder by itself.
    QStringList explorerOrderedFiles(const QString &folder, const QStringList &nameFilters,
                                     bool plainListing);
    QStringList listDesktopFiles(const QStringList &nameFilters);
    // Walks the open windows: with a window under the pointer only that window may match,
    // otherwise the first window (in the manager's index order) that shows the folder. A cloud
    // disk view yields its stored sort column into the record and an empty list. When no window
    // matches and the file manager recorded a sort for the folder, the record takes that sort and
    // the folder's own listing is the result.
    QStringList listNormalFolderFile(const QString &folder, const QStringList &nameFilters);
    // The window's regular files (no folders, links or virtual items) that match nameFilters, as
    // bare names in view order; records the view's leading sort column first.
    QStringList readViewItems(const platform::FileManagerWindow *window,
                              const QStringList &nameFilters);
    // Every item of the first window that shows the same location, in view order: full paths, or
    // bare names with namesOnly. No filter is applied.
    static QStringList listFromShellWindows(const QString &folder, bool namesOnly);
    // The id of the file-manager window under the mouse pointer; 0 when there is none.
    static quintptr getWindowHandleFromMouse();

private:
    enum class WalkResult { Matched, SorrelDiskMatched, NoMatch };

    void orderByRecord(QStringList &names, const QString &folder) const;
    void applySortColumn(const platform::FileManagerSortColumn &column);
    void readSorrelDiskStream(const QByteArray &stream);
    WalkResult walkWindows(const QString &folder, const QStringList &nameFilters,
                           quintptr mouseWindow, QStringList *result);

    qint32 m_orderKind = Unset;
    qint32 m_descending = 0;
    quint16 m_sortedColumn = 0;
    qint32 m_forwardSort = 1;
    bool m_isSorrelDisk = false;
};
