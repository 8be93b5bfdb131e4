#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QStringList>
#include <vector>

class CellHost;
class PictureList;
class PvFilesListWidget;

// The grid's selection: the selected paths in the order they were selected (at most
// SelectionRules::kMaxSelection), the function panel's records of them, the start and end of a
// shift range and the selection a rubber band started from. It marks the cells of the pool
// that show selected pictures; the grid owns the cells and the entries.
class GridSelection : public QObject
{
    Q_OBJECT

public:
    GridSelection(const PictureList &list, const QList<PvFilesListWidget *> &cells,
                  CellHost &cellHost);

    const QStringList &paths() const { return m_selection; }
    const std::vector<FuncGuidePictureInfo> &infos() const { return m_selectedInfos; }
    // At the cap the next path is refused, with a tip when it was not selected.
    bool selectPath(const QString &path, bool notify);
    void unselectPath(const QString &path);
    void clear();
    // Every entry in list order up to the cap, or none; the range is forgotten.
    void setAll(bool checked);
    // While the toolbar's box selects all: the first count entries (all there are when fewer).
    void selectFirstEntries(int count);
    // A removed picture leaves the selection and the panel's records.
    void forget(const QString &path);
    // The picture the listing was asked to select starts the range.
    void setAnchor(const QString &path) { m_anchorPath = path; }
    void clearAnchor() { m_anchorPath.clear(); }
    // Cells bound anew to the range's start show it selected.
    void markAnchorCells();
    void takeCheckBox(bool checked, const FuncGuidePictureInfo &info);
    // A click on a cell's body: a plain click selects that picture alone and starts a range, a
    // shift-click selects the entries from the range's start to it, in list order.
    void click(PvFilesListWidget *clicked, const QString &path, bool shift);
    void setBandStartSelection(const QStringList &paths) { m_bandStartSelection = paths; }
    // Marks the cells the band covers; returns the paths of cells whose file vanished.
    QStringList bandSelect(const QRect &rect, bool toggle);
    void rename(const QString &oldPath, const QString &newPath);
    // The cloud ids and names of the selected cloud pictures, in selection order.
    QList<QPair<qint64, QString>> cloudFiles() const;

signals:
    void countChanged(int count);
    void infosChanged(const std::vector<FuncGuidePictureInfo> &infos);

private:
    void selectRange(PvFilesListWidget *clicked, const QString &path);
    void applyRangeSelection();
    void forgetInfo(const QString &path);
    void keepInfo(const FuncGuidePictureInfo &info);

    const PictureList &m_list;
    const QList<PvFilesListWidget *> &m_cells;
    CellHost &m_cellHost;
    QString m_anchorPath;
    QString m_rangeEndPath;
    QStringList m_bandStartSelection;
    QStringList m_selection;
    std::vector<FuncGuidePictureInfo> m_selectedInfos;
};
