#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"
#include "browser/grid/AlbumAddCell.h"
#include "browser/grid/CellDragStack.h"
#include "browser/grid/CellPool.h"
#include "browser/grid/CellTransferStates.h"
#include "browser/grid/GridGeometry.h"
#include "browser/grid/GridSelection.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PictureList.h"
#include "browser/pictures/PictureEntry.h"
#include "browser/pictures/SelectionRules.h"
#include "browser/thumbnails/ThumbnailClient.h"
#include "cloud/http/HttpResultIf.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class AddPictureHost;
class PScrollArea;
class PScrollAreaWidget;
class PvFilesListWidget;
class PvSelectFileWidget;
class QPainter;
class ThumbnailService;
struct ThumbnailRequest;

// The thumbnail grid: one entry per listed picture, but cells only for three screens of rows,
// moved and re-bound while the user scrolls. Every layout refills the thumbnail queue with the
// visible cells first. GUI thread only; listings and workers answer through queued signals.
class PvMultiPhotoArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxSelected = SelectionRules::kMaxSelection;

    PvMultiPhotoArea(const GridServices &services, QWidget *parent, bool cloudPicker);
    ~PvMultiPhotoArea() override;

    void loadLocalFolder(const QString &path, int kind, bool refresh);
    void showCloudPhotos(qint64 albumId);
    void stopListing();

    void updateVisibleCells(int scrollValue);
    // The entry in the top left slot the user sees, 0 without entries.
    int firstVisibleEntry() const;
    // Lays the grid out for its cell size now with the row of entry on top, as far as the
    // content reaches.
    void showEntryAtTop(int entry);
    // The grid's side of the window's thumbnail service, asking for its cells' edge.
    ThumbnailClient *ensureThumbnailWorkers();

    // At most kMaxSelected paths: the next one is refused, with a tip when it was not selected.
    bool selectPath(const QString &path, bool notify);
    void unselectPath(const QString &path);
    void clearSelection();
    // Every entry in list order up to the limit, or none.
    void setAllChecked(bool checked);
    QStringList selectedFiles() const { return m_selection.paths(); }
    const std::vector<FuncGuidePictureInfo> &selectedInfos() const { return m_selection.infos(); }
    // The selection as the middle pane's rubber band started, for a band that toggles.
    void setBandStartSelection(const QStringList &paths)
    {
        m_selection.setBandStartSelection(paths);
    }
    // The band in the grid's coordinates; cells whose file vanished are dropped on the way.
    void rubberBandSelect(const QRect &rect, bool toggle);
    // Forgets the upload states of local pictures and asks again (after a login or logout).
    void refreshUploadStates();
    // Local entries whose file is gone are swept with it; cloud ids are never "gone".
    void removePicture(const QString &path);
    void removeEntryAt(int index);
    // The first selected cell's picture was renamed to newPath.
    void renameSelectedPicture(const QString &newPath);
    QList<QPair<qint64, QString>> selectedCloudFiles() const;
    // The drag cursor's stack: the other selected cells' thumbnails, tilted in turn, while those
    // cells fly to the pointer.
    void paintDragStack(QPainter *painter, const QString &draggedPath);
    // The flown cells come back once a drag left every picture where it was.
    void finishDrag();
    int entryCount() const { return m_list.entries().size(); }
    const PictureEntry &entryAt(int i) const { return m_list.entries().at(i); }
    // The cell pool in slot order; the view and tests look at what is shown.
    const QList<PvFilesListWidget *> &cells() const { return m_pool.cells(); }
    QString folderKey() const { return m_list.key(); }
    bool isListingFinished() const { return m_list.isFinished(); }
    int columns() const { return m_geometry.columns(); }
    int visibleRows() const { return m_geometry.visibleRows(); }
    int totalRows() const { return m_geometry.totalRows(); }
    int cellSize() const;
    // How long a cloud listing waits before asking a space that was not ready again.
    void setCloudRetryInterval(int ms) { m_list.setCloudRetryInterval(ms); }
    // What the add-picture cell of a cloud album works with; without it no album shows one.
    void setAddPictureHost(AddPictureHost *host) { m_addCell.setHost(host); }
    // The first slot of a cloud album; null until an album was shown.
    PvSelectFileWidget *addCell() const { return m_addCell.cell(); }

signals:
    void doubleClicked(const QString &path);
    void sigNoImage();
    // A folder that was listed without pictures got some on disk.
    void sigImagesArrived();
    void sigUpdateWidget(bool);
    void sigNetWorkFailed();
    void checkedChanged(int count);
    void updateFuncGuideArea(int count, int kind);
    void updateFuncGuideArea(const std::vector<FuncGuidePictureInfo> &infos);
    // Pictures dropped from a file manager on the grid of that folder; the view takes them.
    void filesDropped(const QString &folder, const QStringList &paths);
    void rightClickEmpty();
    void loadingVisible(bool visible);

public slots:
    void onValueChanged(int value);
    void onGetCurrentFiles(const QStringList &paths, const QString &folder);
    void onGetCloudFiles(const HttpResultIfPtr &result, int kind);
    void onLoaded(const QString &path, const QSharedPointer<QImage> &image, const QSize &size,
                  bool onCloud);
    void onCurrentDirFinished(const QString &key);
    void onCheckBoxClicked(bool checked, const FuncGuidePictureInfo &info);
    void onQueryCurrentFile();
    void onSetChecked(const QString &path, bool shift);
    void onCheckFileUploadedFinish(const QString &userId, const QMap<QString, bool> &results);
    void onPicSizeGet(const QString &path, const QSize &size);
    void onPackageTaskState(const QString &tag, int state);
    void onFileUploadTaskState(const QString &tag, const QString &path, int state);
    void onFileDownloadTaskState(const QString &tag, qint64 fileId, int state);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildScrollArea();
    void applyScrollStyle();
    void updateShape();
    void updateMetrics();
    void refreshContentHeight();
    void setContentHeight(int extra, int height);
    void setScrollBarShown(bool shown);
    bool isScrollBarShown() const;
    bool inAlbum() const;
    int currentKind() const;
    int slotOfEntry(int entry) const { return m_list.slotOfEntry(entry); }
    int entryOfSlot(int slot) const { return m_list.entryOfSlot(slot); }

    void resetContent();
    void onPicturesAppended(int first);
    void onPicturesInserted();
    void placeEntry(int e, QList<ThumbnailRequest> *requests);
    void finishListing();
    void clearEntries();
    void startListingState(int kind);
    void showAddCell(int kind);
    void atRefreshPoint(int slot);
    void connectCell(PvFilesListWidget *cell);
    void adjustCellPool();
    void queueCellsForLayout(int first, int scroll);
    QImage brokenPictureImage() const;
    void connectCloudStates();
    int entryIndexOf(const QString &path) const;
    void scrollCellIntoView(PvFilesListWidget *cell);

    SkinWidgetHandle m_skinHandle;
    const GridServices m_services;
    PictureList m_list;
    GridGeometry m_geometry;
    QWidget *m_contentWidget = nullptr;
    PScrollArea *m_scrollArea = nullptr;
    PScrollAreaWidget *m_scrollContent = nullptr;
    // Only for a grid built without the window's service.
    std::unique_ptr<ThumbnailService> m_ownThumbnails;
    std::unique_ptr<ThumbnailClient> m_thumbnails;
    CellPool m_pool;
    CellTransferStates m_states;
    GridSelection m_selection;
    CellDragStack m_dragStack;
    AlbumAddCell m_addCell;
    const bool m_cloudPicker;
    int m_lastScrollValue = 0;
    bool m_layoutBusy = false;
};
