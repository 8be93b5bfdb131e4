#pragma once

#include "browser/sourcepane/ListCommonTitleType.h"
#include "cloud/http/Album_Lists_Result.h"
#include "cloud/http/HttpRespBaseInfo.h"
#include "foundation/services/DirListPaneAccess.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QSharedPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

class ImageDirectory;
class ImageFormats;
class LoginState;
class PSettings;
class PScrollArea;
class PvAlbumListWidget;
class CloudAlbumService;
class PvMainTitleLabel;
class PvSubLabelTitle;
class PvSubTitleWidget;
class QScrollArea;
class QVBoxLayout;
class SourcePaneHost;

// The left pane of the browsing view: the picture sources in a "Cloud" and a "Local" group.
// It keeps the current source, which the rest of the browser asks for, and reports each pick
// with `clicked` so the middle pane can fill itself. Dragging its right edge widens it.
class PvDirListWidget : public QWidget, public DirListPaneAccess
{
    Q_OBJECT

public:
    PvDirListWidget(SourcePaneHost &host, CloudAlbumService &cloud, const LoginState &login,
                    PSettings &settings, const ImageFormats &formats, QWidget *parent);
    ~PvDirListWidget() override;

    // The writable Desktop, Download and Pictures folders, then "/" and the local disks mounted
    // from a block device.
    static QStringList localRoots();

    int currentTitleType() const { return m_currentKind; }
    QString currentFolderPath() const;
    void clearCurrentSelection();
    // Picks all cloud pictures as if their row was clicked, unless they are shown already.
    void gotoCloudPicture();
    // Shows the folder's row in the folder tree, opening the tree down to it; an empty path
    // stands for the Desktop.
    void locateFolder(const QString &path);
    int listWidth() const override;
    void scrollToTop() override;
    QStringList roots() const { return m_roots; }

    PvSubLabelTitle *title(ListCommonTitleType kind) const;
    PvSubTitleWidget *folderSection() const { return m_folderSection; }
    PvAlbumListWidget *albumList() const { return m_albumList; }
    QScrollArea *scrollArea() const;
    void applyScrollStyle();

    // Asks to confirm, then deletes the album.
    void deleteAlbum(const qint64 &id);
    std::vector<Album_Lists_Item_Result> albums() const;
    QString albumName(const qint64 &id) const;
    bool albumNameExists(const QString &name) const;
    QString selectedAlbumName() const;
    void setOpenNewAlbum(bool open);
    // Hands pictures dropped on a row to the browsing view; false when no view takes them.
    bool takeDroppedPictures(const QString &target, const QStringList &files);
    // What the rows ask of the view and the cloud.
    SourcePaneHost &host() const { return m_host; }
    CloudAlbumService &cloud() const { return m_cloud; }

signals:
    void createCloudAlbum();
    void clicked(const QString &path, const QString &name, int kind);
    void showCreatAlbumGuide();
    void albumRenamed(const QString &name);

public slots:
    void onTitleClicked(ListCommonTitleType kind);
    void onSubDirClicked(const QString &path, const QString &name);
    void onSetVisible(ListCommonTitleType kind);
    void onICloudChanged();
    void onGoToLocation(const QString &path, const QString &);
    void onUpdateScrollValue(int delta, bool);
    void onAlbumClicked(const Album_Lists_Item_Result &album);
    void onAlbumList(const HttpRespBaseInfo &info, int state, const Album_Lists_ResultPtr &result);
    void onAlbumCreated(const HttpRespBaseInfo &info, const QString &name);
    void onAlbumDeleted(const HttpRespBaseInfo &info, qlonglong albumId);
    void onAlbumRenamed(const HttpRespBaseInfo &info, qlonglong albumId, const QString &name);
    void onAlbumAddPhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                         const QList<qint64> &fileIds);
    void onAlbumRemovePhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                            const QList<qint64> &fileIds);
    void onLogined();
    void onLogouted();
    // Opens the cloud client's cloud-space page; nothing in the program connects it yet.
    void onManageSpace();
    // The first-run album guide points at the cloud pictures row and the albums row.
    void tryToShowBeginnerGuide();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView(const PSettings &settings);
    QVBoxLayout *newGroup();
    PvSubLabelTitle *addTitle(QVBoxLayout *group, ListCommonTitleType kind);
    void deselectSection(int kind);
    bool isForCurrentUser(const HttpRespBaseInfo &info) const;
    void showAddedNotice(qlonglong albumId, const QString &text);
    void refreshForLogin();
    bool isOnResizeEdge(const QPoint &globalPos) const;
    void dragWidthTo(int x);
    void goToFolder(const QString &path);

    SourcePaneHost &m_host;
    CloudAlbumService &m_cloud;
    const LoginState &m_login;
    PSettings &m_settings;
    const QStringList m_roots;
    const QSharedPointer<ImageDirectory> m_directory;
    QVBoxLayout *m_contentLayout = nullptr;
    PScrollArea *m_scrollArea = nullptr;
    PvMainTitleLabel *m_cloudLabel = nullptr;
    PvMainTitleLabel *m_localLabel = nullptr;
    PvSubLabelTitle *m_allTitle = nullptr;
    PvSubLabelTitle *m_cloudPictureTitle = nullptr;
    PvSubLabelTitle *m_cloudAlbumsTitle = nullptr;
    PvSubLabelTitle *m_iCloudTitle = nullptr;
    PvSubTitleWidget *m_folderSection = nullptr;
    PvAlbumListWidget *m_albumList = nullptr;
    QString m_pendingAlbumName;
    QString m_currentPath;
    int m_currentKind = ListThePC;
    int m_lastClickedKind = ListThePC;
    bool m_resizing = false;
    SkinWidgetHandle m_skinHandle;
};
