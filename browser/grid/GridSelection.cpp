/*
 * Holds the grid's selection as an ordered list of paths, a list of picture records, and the two
 * ends of a shift range. Paths are the reference and not the cells, because a selected entry need
 * not have a cell at the moment. Clicks, ranges and select-all add paths through the capped
 * selectPath and bring the cells in line, the rubber band sets cells only, and a cell's check box
 * comes in through takeCheckBox. countChanged and infosChanged carry the results outside.
 */
#include "browser/grid/GridSelection.h"

#include "browser/cell/CellHost.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PictureList.h"
#include "browser/pictures/CloudFileId.h"
#include "browser/pictures/RubberBandRule.h"
#include "browser/pictures/SelectionRules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

GridSelection::GridSelection(const PictureList &list, const QList<PvFilesListWidget *> &cells,
                             CellHost &cellHost)
    : m_list(list)
    , m_cells(cells)
    , m_cellHost(cellHost)
{
}

bool GridSelection::selectPath(const QString &path, bool notify)
{
    const int before = m_selection.size();
    const SelectionRules::CapResult result = SelectionRules::addWithinCap(m_selection, path);
    if (result == SelectionRules::CapResult::RefusedNew)
        m_cellHost.showTimedTip(
            QCoreApplication::translate("PvMultiPhotoView", "Up to 500 pictures can be selected"));
    if (result != SelectionRules::CapResult::Added)
        return false;
    // The size is compared too, so an Added result that left the list as long as it was sends no
    // count.
    if (notify && m_selection.size() != before)
        emit countChanged(m_selection.size());
    return true;
}

void GridSelection::unselectPath(const QString &path)
{
    if (!m_selection.removeOne(path))
        return;
    emit countChanged(m_selection.size());
}

void GridSelection::clear()
{
    m_selection.clear();
    m_selectedInfos.clear();
}

void GridSelection::setAll(bool checked)
{
    clear();
    if (checked) {
        for (const PictureEntry &entry : m_list.entries()) {
            // The first refusal ends the loop, so the tip about the limit appears once and not for
            // every entry left.
            if (!selectPath(entry.path, false))
                break;
        }
    }
    // Checked against the list and not just the flag, so cells of entries beyond the limit stay
    // unselected.
    for (PvFilesListWidget *cell : m_cells)
        cell->setSelected(checked && m_selection.contains(cell->path()));
    emit countChanged(m_selection.size());
    // With no anchor, a shift click is ignored until a plain click or a check box sets one.
    m_rangeEndPath.clear();
    m_anchorPath.clear();
}

void GridSelection::selectFirstEntries(int count)
{
    // Paths are appended here without the cap or its tip, so count alone limits them; cells and
    // records keep their state.
    m_selection.clear();
    const QList<PictureEntry> &entries = m_list.entries();
    for (int e = 0; e < count && e < entries.size(); ++e)
        m_selection.append(entries.at(e).path);
    emit countChanged(m_selection.size());
}

void GridSelection::forget(const QString &path)
{
    unselectPath(path);
    forgetInfo(path);
}

void GridSelection::markAnchorCells()
{
    if (m_anchorPath.isEmpty())
        return;
    for (PvFilesListWidget *cell : m_cells) {
        if (cell->path() == m_anchorPath && !cell->isSelected())
            cell->setSelected(true);
    }
}

void GridSelection::takeCheckBox(bool checked, const FuncGuidePictureInfo &info)
{
    // A cell reports its own path in the record.
    const QString path = info.path;
    if (path.isEmpty())
        return;
    if (!checked) {
        unselectPath(path);
        forgetInfo(path);
        if (m_selectedInfos.empty() && m_selection.isEmpty())
            emit infosChanged(m_selectedInfos);
    } else {
        selectPath(path, true);
        keepInfo(info);
    }
    // Records can outlast the last path, so they are dropped with it.
    if (m_selection.isEmpty())
        m_selectedInfos.clear();
    // The earliest path still selected becomes the anchor, so a shift click after ticking boxes
    // has a place to start from.
    m_anchorPath = m_selection.isEmpty() ? QString() : m_selection.first();
    emit infosChanged(m_selectedInfos);
}

void GridSelection::keepInfo(const FuncGuidePictureInfo &info)
{
    const auto known = std::find_if(
        m_selectedInfos.begin(), m_selectedInfos.end(),
        [&info](const FuncGuidePictureInfo &selected) { return selected.path == info.path; });
    if (known == m_selectedInfos.end()) {
        // keepInfo runs whatever selectPath answered, so the records check the limit themselves.
        if (int(m_selectedInfos.size()) < SelectionRules::kMaxSelection)
            m_selectedInfos.push_back(info);
        return;
    }
    // An image already held is kept and only a missing one is filled in, while the upload state
    // always takes the latest report.
    if (known->image.isNull())
        known->image = info.image;
    known->uploaded = info.uploaded;
}

void GridSelection::forgetInfo(const QString &path)
{
    m_selectedInfos.erase(std::remove_if(m_selectedInfos.begin(), m_selectedInfos.end(),
                                         [&path](const FuncGuidePictureInfo &selected) {
                                             return selected.path == path;
                                         }),
                          m_selectedInfos.end());
}

void GridSelection::click(PvFilesListWidget *clicked, const QString &path, bool shift)
{
    // A shift click leaves the anchor alone, so several in a row all stretch from the same
    // picture.
    if (!shift) {
        m_anchorPath = path;
        m_rangeEndPath.clear();
    }
    // An anchor that is no longer in the list ends the click here, with the selection as it was.
    if (m_anchorPath.isEmpty() || m_list.indexOf(m_anchorPath) < 0)
        return;
    if (shift) {
        selectRange(clicked, path);
        return;
    }
    clear();
    for (PvFilesListWidget *cell : m_cells) {
        if (cell != clicked && cell->isSelected())
            cell->setSelected(false);
    }
    if (clicked && !clicked->isSelected())
        clicked->setSelected(true);
    // Called without notice, since the count is sent once below, even when it is the same as
    // before.
    selectPath(path, false);
    // The toolbar's box must leave "all" here, or cells drawn again would select themselves.
    emit countChanged(m_selection.size());
}

void GridSelection::selectRange(PvFilesListWidget *clicked, const QString &path)
{
    // applyRangeSelection skips cells in the range that are already selected, so the clicked one
    // is unselected here to be selected anew there.
    if (clicked)
        clicked->setSelected(false);
    m_rangeEndPath = path;
    m_selection.clear();
    const int a = m_list.indexOf(m_anchorPath);
    const int b = m_list.indexOf(path);
    if (b >= 0) {
        // An anchor at entry 7 and a click on entry 3 select entries 3 to 7. Adding runs upwards,
        // so a range over the limit loses its upper end, whichever end was clicked.
        for (int e = qMin(a, b); e <= qMax(a, b); ++e) {
            if (!selectPath(m_list.entries().at(e).path, false))
                break;
        }
    }
    emit countChanged(m_selection.size());
    applyRangeSelection();
}

void GridSelection::applyRangeSelection()
{
    if (m_anchorPath.isEmpty() || m_rangeEndPath.isEmpty())
        return;
    // The range is kept as two paths and looked up at each call, so it still fits after entries
    // before it were added or removed.
    const int a = m_list.indexOf(m_anchorPath);
    const int b = m_list.indexOf(m_rangeEndPath);
    const int lo = qMin(a, b);
    const int hi = qMax(a, b);
    for (PvFilesListWidget *cell : m_cells) {
        const int e = m_list.entryOfSlot(cell->index());
        const bool inside = e >= lo && e <= hi;
        if (!inside && cell->isSelected()) {
            cell->setSelected(false);
            unselectPath(cell->path());
        } else if (inside && !cell->isSelected()) {
            cell->setSelected(true);
            selectPath(cell->path(), false);
        }
    }
}

QStringList GridSelection::bandSelect(const QRect &rect, bool toggle)
{
    QStringList vanished;
    for (PvFilesListWidget *cell : m_cells) {
        if (!cell->isValidFile()) {
            // Cells whose file is no longer valid are left unchanged and their paths returned, so
            // the caller can deal with them after the loop. Cells without a path are skipped.
            if (!cell->path().isEmpty())
                vanished.append(cell->path());
            continue;
        }
        // The selection from the start of the band is passed, not the present one, so a toggling
        // band does not flip a cell again at every mouse move.
        const RubberBandEffect effect = rubberBandEffect(
            rect, cell->geometry(), toggle, m_bandStartSelection.contains(cell->path()));
        if (effect != RubberBandEffect::Unchanged)
            cell->setSelected(effect == RubberBandEffect::Select);
    }
    return vanished;
}

void GridSelection::rename(const QString &oldPath, const QString &newPath)
{
    const int selected = m_selection.indexOf(oldPath);
    // Replaced in place, so the order stays, and with it the first path, which takeCheckBox uses
    // as anchor.
    if (selected >= 0)
        m_selection[selected] = newPath;
    bool infoChanged = false;
    for (FuncGuidePictureInfo &info : m_selectedInfos) {
        if (info.path == oldPath) {
            info.path = newPath;
            info.name = QFileInfo(newPath).fileName();
            infoChanged = true;
        }
    }
    if (infoChanged)
        emit infosChanged(m_selectedInfos);
}

QList<QPair<qint64, QString>> GridSelection::cloudFiles() const
{
    QList<QPair<qint64, QString>> files;
    for (const QString &path : m_selection) {
        qint64 id = 0;
        // Local paths do not parse as cloud ids and are left out, as are ids without an entry,
        // since the name comes from there. The result keeps the order of selection.
        if (!parseCloudFileId(path, &id))
            continue;
        for (const PictureEntry &entry : m_list.entries()) {
            if (entry.path == path) {
                files.append({ id, entry.name });
                break;
            }
        }
    }
    return files;
}
