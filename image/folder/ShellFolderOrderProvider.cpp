/*
 * Answers the lister's ordering questions from one PvFolderListTool record behind a read-write
 * lock. Folder listings run on a copy taken by record, short queries on the record itself under
 * the lock.
 */
#include "image/folder/ShellFolderOrderProvider.h"

#include "image/folder/SanitizedLocker.h"

PvFolderListTool ShellFolderOrderProvider::record() const
{
    SanitizedReadLocker locker(&m_lock);
    return m_record;
}

QStringList ShellFolderOrderProvider::explorerOrderedFiles(const QString &folder,
                                                           const QStringList &nameFilters)
{
    PvFolderListTool working = record();
    const QStringList names = working.explorerOrderedFiles(folder, nameFilters, false);
    // The whole record is replaced, so a change made since the copy would be lost; setOrderKind
    // must therefore stay on this same lister thread.
    SanitizedWriteLocker locker(&m_lock);
    m_record = working;
    return names;
}

void ShellFolderOrderProvider::setOrderKind(int kind, int descending)
{
    SanitizedWriteLocker locker(&m_lock);
    m_record.setOrderKind(kind, descending);
}

bool ShellFolderOrderProvider::isCloudDriveCache() const
{
    SanitizedReadLocker locker(&m_lock);
    return m_record.isSorrelDisk();
}

void ShellFolderOrderProvider::sortKey(quint16 *sortedColumn, int *forwardSort) const
{
    // One lock covers both values, so column and direction belong together.
    SanitizedReadLocker locker(&m_lock);
    m_record.sortKey(sortedColumn, forwardSort);
}

QStringList
ShellFolderOrderProvider::listPictureFilesWithEntryList(const QString &folder,
                                                        const QStringList &nameFilters) const
{
    return record().listPictureFilesWithEntryList(folder, nameFilters);
}

QStringList ShellFolderOrderProvider::sortedSubFolders(const QString &folder) const
{
    return record().sortedSubFolders(folder);
}
