#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How a folder lister learns the order the user sees a folder in. Each lister thread owns one
// provider, which keeps what it learnt about the folder (order kind, cloud-drive state).
//
// Threads: explorerOrderedFiles and setOrderKind are called on the lister thread only; the other
// operations are called from the model's thread and from the grid's workers while a pass runs,
// so an implementation must let them read safely alongside those writes.
class FolderOrderProvider
{
public:
    virtual ~FolderOrderProvider() = default;

    // Bare file names in the order of the file-manager window that shows the folder; empty when
    // no window gives the order, and the lister then lists the folder by itself.
    virtual QStringList explorerOrderedFiles(const QString &folder, const QStringList &nameFilters)
        = 0;
    // Records how the folder is ordered (the lister passes "by name, ascending" after listing it).
    virtual void setOrderKind(int kind, int descending) = 0;

    // True when the folder lies in the cloud drive's local file cache: the lister never lists it
    // itself and the cloud drive's sort column decides the order.
    virtual bool isCloudDriveCache() const = 0;
    virtual void sortKey(quint16 *sortedColumn, int *forwardSort) const = 0;

    virtual QStringList listPictureFilesWithEntryList(const QString &folder,
                                                      const QStringList &nameFilters) const = 0;
    virtual QStringList sortedSubFolders(const QString &folder) const = 0;
};
