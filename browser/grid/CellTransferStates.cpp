/*
 * Passes news about uploads, downloads, packages and picture sizes on to the cells. Upload results
 * and sizes are also written to the list's entries, so they are kept for pictures that have no
 * cell at the moment. News that names a user is dropped unless that user is logged in. The list
 * and the cells are held by reference and must outlive this object.
 */
#include "browser/grid/CellTransferStates.h"

#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PictureList.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"

#include <QDir>

CellTransferStates::CellTransferStates(CloudAlbumService &cloud, const LoginState &login,
                                       PictureList &list, const QList<PvFilesListWidget *> &cells)
    : m_cloud(cloud)
    , m_login(login)
    , m_list(list)
    , m_cells(cells)
{
}

bool CellTransferStates::isCurrentUser(const QString &userId) const
{
    // An empty id is refused outright, or it would match an empty login id and let news without a
    // user through.
    return !userId.isEmpty() && userId == m_login.userId();
}

void CellTransferStates::takeUploadedResults(const QString &userId,
                                             const QMap<QString, bool> &results)
{
    if (!isCurrentUser(userId))
        return;
    for (PvFilesListWidget *cell : m_cells) {
        const auto found = results.constFind(cell->path());
        if (found != results.constEnd())
            cell->setUploaded(found.value());
    }
    for (PictureEntry &entry : m_list.entries()) {
        const auto found = results.constFind(entry.path);
        if (found == results.constEnd())
            continue;
        entry.uploaded = found.value();
        // Tells the answer "not uploaded" from no answer yet; entries missing from results keep
        // what they had.
        entry.uploadStateKnown = true;
    }
}

void CellTransferStates::refreshUploadStates()
{
    bool isNumber = false;
    const qint64 number = m_list.key().toLongLong(&isNumber, 10);
    // A key such as "42" leaves every state untouched, while a folder path does not parse as a
    // number and goes on.
    if (isNumber && number >= 0)
        return;
    for (PictureEntry &entry : m_list.entries()) {
        entry.uploaded = false;
        entry.uploadStateKnown = false;
    }
    QStringList paths;
    for (PvFilesListWidget *cell : m_cells) {
        cell->setUploaded(false);
        paths.append(cell->path());
    }
    if (m_login.isLogined())
        m_cloud.queueCheckFileUploaded(m_login.userId(), paths);
}

void CellTransferStates::takeUploadState(const QString &tag, const QString &path, int state)
{
    if (!isCurrentUser(tag))
        return;
    // On Windows "C:/a/b.png" becomes "C:\a\b.png" before the cells get it.
    const QString nativePath = QDir::toNativeSeparators(path);
    for (PvFilesListWidget *cell : m_cells)
        cell->updateUploadTaskState(tag, nativePath, state);
}

void CellTransferStates::takeDownloadState(const QString &tag, qint64 fileId, int state)
{
    if (!isCurrentUser(tag))
        return;
    for (PvFilesListWidget *cell : m_cells)
        cell->updateDownloadTaskState(tag, fileId, state);
}

void CellTransferStates::takePackageState(const QString &tag, int state)
{
    if (!isCurrentUser(tag))
        return;
    for (PvFilesListWidget *cell : m_cells)
        cell->updatePackageTaskState(tag, state);
}

void CellTransferStates::takePictureSize(const QString &path, const QSize &size)
{
    for (PvFilesListWidget *cell : m_cells) {
        if (cell->path() == path)
            cell->setPictureSize(size);
    }
    // The loop goes on after a match, so that a path listed twice gets its size in both entries.
    for (PictureEntry &entry : m_list.entries()) {
        if (entry.path == path) {
            entry.width = size.width();
            entry.height = size.height();
        }
    }
}
