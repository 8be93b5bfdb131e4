#pragma once

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

class CloudAlbumService;
class LoginState;
class PictureList;
class PvFilesListWidget;

// The upload states, transfer badges and picture sizes of the grid's pictures: news from the
// cloud manager and the size reader go to the entries and the cells showing them. News for
// another user than the one logged in is dropped.
class CellTransferStates
{
public:
    CellTransferStates(CloudAlbumService &cloud, const LoginState &login, PictureList &list,
                       const QList<PvFilesListWidget *> &cells);

    void takeUploadedResults(const QString &userId, const QMap<QString, bool> &results);
    // Forgets the upload states of local pictures and asks again for the cells' pictures.
    void refreshUploadStates();
    void takeUploadState(const QString &tag, const QString &path, int state);
    void takeDownloadState(const QString &tag, qint64 fileId, int state);
    void takePackageState(const QString &tag, int state);
    void takePictureSize(const QString &path, const QSize &size);

private:
    bool isCurrentUser(const QString &userId) const;

    CloudAlbumService &m_cloud;
    const LoginState &m_login;
    PictureList &m_list;
    const QList<PvFilesListWidget *> &m_cells;
};
