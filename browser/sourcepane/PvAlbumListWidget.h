#pragma once

#include "cloud/http/Album_Lists_Result.h"

#include <QWidget>
#include <vector>

class LoginState;
class PSettings;
class CloudAlbumService;
class PvSubLabelTitle;
class QVBoxLayout;
class SourcePaneHost;

// The rows of the user's cloud albums under "Cloud Albums", in the order of their records. A new
// album arrives on top and is opened, or receives the pictures selected when it was made.
class PvAlbumListWidget : public QWidget
{
    Q_OBJECT

public:
    PvAlbumListWidget(SourcePaneHost &host, CloudAlbumService &cloud, const LoginState &login,
                      const PSettings &settings, QWidget *parent);

    const std::vector<Album_Lists_Item_Result> &albums() const { return m_albums; }
    QList<PvSubLabelTitle *> rows() const;
    QString albumName(qint64 id) const;
    QString selectedAlbumName() const;
    void addAlbum(const Album_Lists_Item_Result &album, const QString &newAlbumName);
    void addAlbums(const std::vector<Album_Lists_Item_Result> &albums, const QString &newAlbumName);
    void removeAlbum(qint64 albumId);
    void renameAlbum(qint64 albumId, const QString &name);
    // Takes every row away and asks for the list again while someone is logged in.
    void clearAlbums();
    void selectAlbumById(qint64 id);
    void clearSelection();
    void setOpenNewAlbum(bool open) { m_openNewAlbum = open; }

public slots:
    void goToFirstAlbum();
    void onAlbumDelete(qlonglong albumId);

signals:
    void showCreatAlbumGuide();
    void albumClicked(const Album_Lists_Item_Result &album);

private slots:
    void onAlbumClicked();

private:
    PvSubLabelTitle *rowOf(qint64 albumId) const;
    int indexOf(qint64 albumId) const;
    void takeRow(PvSubLabelTitle *row);
    void addSelectedPictures(qint64 albumId);

    SourcePaneHost &m_host;
    CloudAlbumService &m_cloud;
    const LoginState &m_login;
    const PSettings &m_settings;
    bool m_openNewAlbum = false;
    QVBoxLayout *m_layout = nullptr;
    std::vector<Album_Lists_Item_Result> m_albums;
    PvSubLabelTitle *m_selectedRow = nullptr;
};
