#pragma once

#include "actions/filter/PictureListHost.h"
#include "browser/dragdrop/PictureDropRoute.h"
#include "browser/view/BrowserServices.h"
#include "image/model/ImageChangeType.h"
#include "image/model/ImageWrapper.h"

#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CellHost;
class GridHost;
class PLoadingWidget;
class PvCommonMenu;
class PvICloudGuideWidget;
class PvMultiMenuWidget;
class PvPasteMenu;
class TopMenuHost;
class PvMultiPhotoArea;
class PvToolBarWidget;
class PvNoImageLabel;
class PvFilesListWidget;
class PvPaintRectWidget;
class PvRecentArea;
class RecentHost;
class QMouseEvent;
class QStackedLayout;
class QVBoxLayout;
class ToolbarHost;

// The centre of the browsing view: an outer stack (the grid's page, the empty page, the iCloud
// guide) and inside the first an inner stack (the grid, recent pictures, the empty page, the
// loading page). It turns a source picked in the source pane into a listing, opens pictures,
// runs the rubber band over the grid or the recent pictures and routes pictures dropped on its
// empty page to the view.
class PvMiddleWidget : public QWidget, public PictureDropRoute, public PictureListHost
{
    Q_OBJECT

public:
    enum OuterPage { TopPage = 0, OuterEmptyPage = 1, BottomPage = 2 };
    enum InnerPage { GridPage = 0, RecentPage = 1, InnerEmptyPage = 2, LoadingPage = 3 };

    PvMiddleWidget(const BrowserServices &services, GridHost &gridHost, CellHost &cellHost,
                   TopMenuHost &menuHost, QWidget *parent);

    PvMultiPhotoArea *grid() const { return m_grid; }
    // Puts the toolbar above the pages when the services carry what it needs; once.
    void addToolbar(ToolbarHost &host);
    // Null without the toolbar's services.
    PvToolBarWidget *toolbar() const { return m_toolbar; }
    // Puts the recent pictures into their page when the services carry their store; once, and
    // before the toolbar.
    void addRecentPage(RecentHost &host, CellHost &cellHost);
    // Null without the recent page's services.
    PvRecentArea *recentArea() const { return m_recent; }
    // Lists all local pictures, or shows the recent page while the time filter asks for it.
    void showAllPictures(bool refresh) override;
    int kind() const { return m_kind; }
    qint64 albumId() const { return m_albumId; }
    int outerIndex() const;
    int innerIndex() const;
    QStringList selectedFiles() const;
    void showFolderPage(int innerIndex, const QString &folder);
    QString sourceName(const QString &path) const;
    // Drags the selected pictures, starting from the cell the pointer pressed.
    void onDragMove(PvFilesListWidget *cell, const QPoint &hotSpot);
    // The drag cursor: the frame, the other selected pictures tilted behind, the dragged one and
    // the count.
    QPixmap dragPixmap(const QString &path, const QImage &image, int count);
    // The local folder listed last; empty on other pages.
    QString currentFolder() const { return m_folder; }
    void showPictureMenu(const QStringList &paths);
    void runShortcutAction(int action);
    bool isPictureMenuVisible() const;
    PvCommonMenu *pictureMenu() const { return m_pictureMenu; }
    PvPasteMenu *pasteMenu() const { return m_pasteMenu; }
    PvICloudGuideWidget *iCloudGuide() const { return m_iCloudGuide; }
    // Set while pictures dragged from here may be moved away, so the page is listed again once
    // they are gone.
    bool reloadAfterDrag() const { return m_reloadAfterDrag; }
    void setReloadAfterDrag(bool on) { m_reloadAfterDrag = on; }
    PvNoImageLabel *outerEmptyPage() const { return m_outerEmptyPage; }
    // Null without the skin the band paints with.
    PvPaintRectWidget *rubberBand() const { return m_rubberBand; }
    bool isRubberBandActive() const;
    // Where a rubber band may start, in the pane's coordinates; empty while none may.
    QRect selectionArea() const;
    // The placeholder file whose download is awaited before it opens; empty when none is.
    QString pendingICloudFile() const { return m_pendingICloudFile; }

    QObject *pictureDropView() const override { return parentWidget(); }
    qint64 currentCloudAlbumId() const override { return m_albumId; }
    QString currentFolderPath() const override { return m_folder; }

signals:
    void uploadFilesToCloud();
    // The empty page of the cloud pictures asks for local pictures to upload.
    void addPhotoToCloud();
    // The cloud pages show nothing to nobody: the user is asked to log in instead.
    void loginRequested();
    void showFuncGuideArea(bool show);
    void updateGuideArea(const QString &path);
    void showTip(const QString &text);
    // A drag of pictures ended with every picture where it was.
    void dragFinished();
    // The page's pictures were all checked or unchecked together.
    void checkedAll(bool checked);

public slots:
    void onClicked(const QString &path, const QString &name, int kind);
    void onDoubleClicked(const QString &path);
    // A picture another program asked the window to open: opened as a double click would.
    void onImageFilePathChanged(const QString &path);
    void onNoImage();
    void onImagesArrived();
    void onShowNetworkFaildPage();
    void onSetLoadingVisible(bool on);
    void onCurrentChanged(int index);
    void onSlider(int mode);
    void onCheckedAll(bool checked);
    // Keeps the page in step with a picture renamed or deleted elsewhere.
    void onImageInfoChanged(QSharedPointer<ImageWrapper> picture, ImageChangeType type);
    void onCheckedChanged(int count);
    void onFilterStatusChanged();
    void onUpdateArea();
    void onRightClickEmpty();
    void onShowCreatAlbumGuide();
    void onLoaclFileDownloaded(const QString &tag, const QStringList &downloaded,
                               const QStringList &failed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopPage(const BrowserServices &services, GridHost &gridHost, CellHost &cellHost);
    QWidget *buildLoadingPage();
    void setOuterPage(int index);
    void showOuterEmptyPage(int mode);
    void dropSelection();
    bool onBandPress(QMouseEvent *event);
    bool onBandRelease(QMouseEvent *event);
    bool onBandMove(QMouseEvent *event);
    void endBand();
    void fitGridToPage();
    void fitPagesToPane();
    PvCommonMenu *choosePictureMenu(int count);

    const BrowserServices m_services;
    TopMenuHost &m_menuHost;
    QStackedLayout *m_outerStack = nullptr;
    QStackedLayout *m_innerStack = nullptr;
    QVBoxLayout *m_topColumn = nullptr;
    PvToolBarWidget *m_toolbar = nullptr;
    PvRecentArea *m_recent = nullptr;
    bool m_reloadAfterDrag = true;
    PvMultiPhotoArea *m_grid = nullptr;
    PvNoImageLabel *m_outerEmptyPage = nullptr;
    PvNoImageLabel *m_innerEmptyPage = nullptr;
    PvPaintRectWidget *m_rubberBand = nullptr;
    bool m_selecting = false;
    QString m_pendingICloudFile;
    PLoadingWidget *m_loading = nullptr;
    PvICloudGuideWidget *m_iCloudGuide = nullptr;
    int m_kind = 101;
    qint64 m_albumId = -1;
    QString m_folder;
    PvMultiMenuWidget *m_menuWidget = nullptr;
    PvCommonMenu *m_pictureMenu = nullptr;
    PvPasteMenu *m_pasteMenu = nullptr;
    // The paste entry pastes through the first picture menu chosen, once one exists.
    bool m_pasteConnected = false;
};
