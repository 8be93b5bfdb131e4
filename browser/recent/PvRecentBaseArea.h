#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"
#include "browser/recent/RecentListShowType.h"
#include "browser/recent/RecentServices.h"
#include "browser/thumbnails/ThumbnailClient.h"

#include <QImage>
#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class PvFilesListWidget;
class PvRecentArea;
class PvShowTimeListTitle;
class ThumbnailService;

// One time group of the recent page: a title and one cell per picture in rows of equal columns.
// The page moves the group to scroll; the group then lays its cells out, asks the window's
// thumbnail service for the thumbnails of the cells in view, and tells the page where the next
// group starts. GUI thread only; the workers answer through queued signals.
class PvRecentBaseArea : public QWidget
{
    Q_OBJECT

public:
    PvRecentBaseArea(int showType, const QStringList &files, const RecentServices &services,
                     PvRecentArea *page);
    ~PvRecentBaseArea() override;

    void initView();
    void updateMetrics();
    void layoutCells();
    void setFiles(const QStringList &files);
    void selectOnly(const QString &path);
    void selectInRect(const QRect &band, bool ctrlOnly);
    void renameFile(const QString &oldPath, const QString &newPath);
    void updateUploadTaskState(const QString &tag, const QString &path, int state);
    void updatePackageTaskState(const QString &tag, int state);

    RecentListShowType showType() const { return m_showType; }
    QStringList files() const { return m_files; }
    QStringList checkedPaths() const { return m_checkedPaths; }
    const QList<PvFilesListWidget *> &cells() const { return m_cells; }
    void setBandSnapshot(const QStringList &paths) { m_bandSnapshot = paths; }
    ThumbnailClient *queue() const { return m_queue.get(); }
    PvShowTimeListTitle *title() const { return m_title; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int visibleRows() const { return m_visibleRows; }
    void setLayoutPending() { m_layoutPending = true; }

signals:
    void checkedWidget(const QString &path, bool shift);
    void updateStartPos(int y);
    void updateScrollHeight();
    void doubleClicked(const QString &path);
    void updateScrollPos(int delta);
    void updateReName(const QString &oldPath);
    void deleteFile(const QString &path, RecentListShowType type);

public slots:
    void onUpdateStartPos(int y);
    void onCheckBoxClicked(bool checked, const FuncGuidePictureInfo &info);
    void onSetCheckedAll(bool checked);
    void onSetWidgetCkecked(const QString &path, bool shift);
    void onLoaded(const QString &path, const QSharedPointer<QImage> &image, const QSize &size,
                  bool onCloud);

private:
    void createCells();
    PvFilesListWidget *createCell(int index);
    void placeCell(PvFilesListWidget *cell, int index);
    void deleteCell(int index);
    void rebindCell(PvFilesListWidget *cell, const QString &path);
    QString userTag() const;
    PvFilesListWidget *cellShowing(const QString &path) const;
    void pushRequests(const QStringList &paths);

    PvRecentArea *m_page;
    const RecentServices m_services;
    // Only for a group built without the window's service.
    std::unique_ptr<ThumbnailService> m_ownThumbnails;
    std::unique_ptr<ThumbnailClient> m_queue;
    const RecentListShowType m_showType;
    PvShowTimeListTitle *m_title = nullptr;
    QList<PvFilesListWidget *> m_cells;
    QStringList m_checkedPaths;
    QStringList m_files;
    QStringList m_bandSnapshot;
    int m_cellCount = 0;
    int m_columns = 1;
    int m_visibleRows = 0;
    int m_rows = 0;
    int m_width = 0;
    int m_columnSpacing = 0;
    int m_height = 0;
    int m_cellsTop = 0;
    bool m_built = false;
    bool m_layoutPending = false;
};
