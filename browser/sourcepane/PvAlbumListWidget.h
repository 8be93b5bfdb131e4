#pragma once

#include "cloud/http/Album_Lists_Result.h"

#include <QWidget>
#include <vector>

class PvSubLabelTitle;
class QVBoxLayout;
class SourcePaneHost;

// The rows of the user's cloud albums under "Cloud Albums", in the order of their records.
class PvAlbumListWidget : public QWidget
{
    Q_OBJECT

public:
    PvAlbumListWidget(SourcePaneHost &host, QWidget *parent);

    const std::vector<Album_Lists_Item_Result> &albums() const { return m_albums; }
    QList<PvSubLabelTitle *> rows() const;
    QString albumName(qint64 id) const;
    QString selectedAlbumName() const;
    void addAlbum(const Album_Lists_Item_Result &album, const QString &newAlbumName);
    void addAlbums(const QList<Album_Lists_Item_Result> &albums, const QString &newAlbumName);
    void removeAlbum(qint64 albumId);
    void renameAlbum(qint64 albumId, const QString &name);
    void removeAllAlbums();
    void selectAlbumById(qint64 id);
    void clearSelection();

public slots:
    void goToFirstAlbum();

signals:
    void showCreatAlbumGuide();
    void albumClicked(const Album_Lists_Item_Result &album);

private slots:
    void onAlbumClicked();

private:
    PvSubLabelTitle *rowOf(qint64 albumId) const;
    int indexOf(qint64 albumId) const;
    void takeRow(PvSubLabelTitle *row);

    SourcePaneHost &m_host;
    QVBoxLayout *m_layout = nullptr;
    std::vector<Album_Lists_Item_Result> m_albums;
    PvSubLabelTitle *m_selectedRow = nullptr;
};
