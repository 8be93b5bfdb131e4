#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class CloudAlbumService;
class PvFilesListWidget;

// What a thumbnail cell asks of the view around it: the selection, the toolbar, the middle
// pane's state, its menus and the controller. The browsing view implements it.
class CellHost
{
public:
    virtual ~CellHost() = default;
    // The pictures selected in the view, in the order they were selected.
    virtual QStringList selectedFiles() const = 0;
    // The toolbar's select-all box is fully checked.
    virtual bool isAllChecked() const = 0;
    // A hint that hides itself after a while.
    virtual void showTimedTip(const QString &text) = 0;
    // The middle pane shows the grid (drags start only there).
    virtual bool isGridPageShown() const = 0;
    virtual bool isRubberBandActive() const = 0;
    virtual bool isPictureMenuVisible() const = 0;
    virtual void showPictureMenu(const QStringList &paths) = 0;
    // The controller's picture information follows the picture clicked.
    virtual void refreshPicInfo(const QString &path) = 0;
    // Cloud operations need a login and the cloud album agreement; false ends the operation.
    virtual bool ensureCloudAgreement() = 0;
    // The cloud manager the cell's badge and cloud pictures talk to.
    virtual CloudAlbumService &cloudManager() = 0;
    // A drag gesture started at pos (cell coordinates).
    virtual void onDragMove(PvFilesListWidget *cell, const QPoint &pos) = 0;
    // The usage event of a gesture on a cell ("hover"), named for the source shown.
    virtual void reportCellClick(const QString &button) = 0;
};
