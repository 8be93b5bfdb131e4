#pragma once

#include "foundation/folders/PvFolderListTool.h"
#include "image/folder/FolderOrderProvider.h"

#include <QReadWriteLock>

// The production order: the file manager's view order through the folder order record.
// The record is only ever used as a copy outside the lock, so a slow window walk on the lister
// thread never blocks the model or the grid's workers reading the record.
class ShellFolderOrderProvider : public FolderOrderProvider
{
public:
    QStringList explorerOrderedFiles(const QString &folder,
                                     const QStringList &nameFilters) override;
    void setOrderKind(int kind, int descending) override;
    bool isCloudDriveCache() const override;
    void sortKey(quint16 *sortedColumn, int *forwardSort) const override;
    QStringList listPictureFilesWithEntryList(const QString &folder,
                                              const QStringList &nameFilters) const override;
    QStringList sortedSubFolders(const QString &folder) const override;

private:
    PvFolderListTool record() const;

    mutable QReadWriteLock m_lock;
    PvFolderListTool m_record;
};
