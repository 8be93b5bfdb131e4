/*
 * Keeps a bounded list of cell widgets in slot order and binds them to other entries as the view
 * scrolls, instead of holding one widget per picture. adjust sizes the pool, recycle moves it to
 * another first slot, and sweep brings it back in line with the entries. The methods that change
 * cells or their paths mark the path index stale, and showing rebuilds it on demand. recycle and
 * sweep read the first cell, so they need a pool that is not empty.
 */
#include "browser/grid/CellPool.h"

#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PictureList.h"
#include "browser/pictures/CloudFileId.h"

#include <QFileInfo>

CellPool::CellPool(CellHost &cellHost, PictureList &list, bool cloudPicker, CellMade made,
                   PathLeft left)
    : m_cellHost(cellHost)
    , m_list(list)
    , m_cloudPicker(cloudPicker)
    , m_made(std::move(made))
    , m_left(std::move(left))
{
}

PvFilesListWidget *CellPool::make(const QString &path, int slot)
{
    m_byPathStale = true;
    auto *cell = new PvFilesListWidget(m_cellHost, path, m_content, m_cloudPicker);
    m_made(cell);
    cell->setIndex(slot);
    m_cells.append(cell);
    return cell;
}

void CellPool::clear()
{
    // Unlike release, this does not report the paths through m_left. deleteLater keeps each widget
    // alive until control is back in the event loop, so a cell whose own signal led here is not
    // destroyed in the middle of its call.
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        cell->reset();
        cell->hide();
        cell->deleteLater();
    }
    m_cells.clear();
    m_byPathStale = true;
}

void CellPool::release(PvFilesListWidget *cell)
{
    m_left(cell->path());
    cell->reset();
    cell->hide();
}

void CellPool::drop(PvFilesListWidget *cell)
{
    m_byPathStale = true;
    release(cell);
    cell->deleteLater();
}

void CellPool::adjust(int limit)
{
    const int n = m_list.entries().size();
    if (m_list.isFinished()) {
        while (m_cells.size() > n)
            drop(m_cells.takeLast());
    }
    if (m_cells.size() == n || m_cells.size() == limit)
        return;
    const int firstSlot = m_cells.isEmpty() ? m_list.slotOfEntry(0) : m_cells.first()->index();
    const int slotsToEnd = m_list.slotOfEntry(n - 1) - firstSlot + 1;
    // With 500 entries, entry 0 in slot 0, a limit of 90 and a pool of 60 cells starting at slot
    // 480, only 20 slots remain, so the pool shrinks to 20.
    const int target = qMin(n, qMin(limit, slotsToEnd));
    // A first slot well past the last entry makes target negative; the last loop would then go on
    // calling takeLast on an emptied list.
    if (target < 0)
        return;
    while (m_cells.size() < target) {
        const int slot = m_cells.isEmpty() ? firstSlot : m_cells.last()->index() + 1;
        make(QString(), slot);
    }
    while (m_cells.size() > target)
        drop(m_cells.takeLast());
}

// A jump longer than the pool re-binds each cell once, which ends in the same state as moving
// every cell once per slot crossed.
void CellPool::recycle(int first, const bool &busy)
{
    const int f = m_cells.first()->index();
    const int poolSize = m_cells.size();
    // A pool of 30 at slots 60 to 89 asked to start at 100 is 40 slots away and is bound anew as a
    // whole. Asked to start at 66, it only moves its first six cells to slots 90 to 95.
    if (qAbs(first - f) >= poolSize) {
        const QList<PvFilesListWidget *> pool = m_cells;
        m_cells.clear();
        for (int i = 0; i < pool.size() && busy; ++i) {
            m_cells.append(pool.at(i));
            rebind(pool.at(i), first + i, false);
        }
        return;
    }
    // Going back from first slot 10 to 8, the last cell takes slot 9 and the next one slot 8, each
    // put in front. busy is a reference, so a change during a rebind stops the loop before another
    // cell is taken.
    for (int k = 1; k <= f - first && busy; ++k)
        rebind(m_cells.takeLast(), f - k, true);
    const int l = m_cells.last()->index();
    for (int k = 1; k <= first - f && busy; ++k)
        rebind(m_cells.takeFirst(), l + k, false);
}

void CellPool::rebind(PvFilesListWidget *cell, int slot, bool toFront)
{
    m_byPathStale = true;
    m_left(cell->path());
    cell->setIndex(slot);
    cell->hide();
    const int e = m_list.entryOfSlot(slot);
    // A slot without an entry gets no cell, so the pool shrinks by one. removeOne does nothing
    // when the caller has already taken the cell out.
    if (e < 0 || e >= m_list.entries().size()) {
        m_cells.removeOne(cell);
        cell->deleteLater();
        return;
    }
    if (toFront)
        m_cells.prepend(cell);
    else if (!m_cells.contains(cell))
        m_cells.append(cell);
    cell->setFileInfo(m_list.entries().at(e), false, false);
    cell->reset();
}

// Cells past the end are cleared, cells of local entries whose file is gone are dropped with
// their entry (the cells after them move up one slot), and cells that show another entry than
// their slot's take it.
void CellPool::sweep()
{
    m_byPathStale = true;
    QList<PictureEntry> &entries = m_list.entries();
    int slot = m_cells.first()->index();
    for (int i = 0; i < m_cells.size();) {
        PvFilesListWidget *cell = m_cells.at(i);
        const int e = m_list.entryOfSlot(slot);
        if (e >= entries.size()) {
            release(cell);
        } else if (e >= 0) {
            const QString entryPath = entries.at(e).path;
            // A cloud id names no file on disk, so only local entries are checked for existence.
            if (!isCloudFileId(entryPath) && !QFileInfo(entryPath).isFile()) {
                entries.removeAt(e);
                release(cell);
                m_cells.removeAt(i);
                cell->deleteLater();
                // Neither i nor slot advances: the next cell is now at index i and takes the freed
                // slot, whose entry is now the following picture.
                continue;
            }
            if (cell->path() != entryPath) {
                m_left(cell->path());
                cell->reset();
                cell->setPath(entryPath);
            }
        }
        cell->setIndex(slot);
        ++i;
        ++slot;
    }
}

QList<PvFilesListWidget *> CellPool::showing(const QString &path)
{
    if (m_byPathStale) {
        m_byPath.clear();
        // Several cells can share a path, as new cells made with an empty one do, hence the multi
        // hash.
        for (PvFilesListWidget *cell : qAsConst(m_cells))
            m_byPath.insert(cell->path(), cell);
        m_byPathStale = false;
    }
    return m_byPath.values(path);
}

void CellPool::showThumbnail(const QString &path, const QSharedPointer<QImage> &image,
                             const QSize &size, const QStringList &selection)
{
    const QList<PictureEntry> &entries = m_list.entries();
    const bool selectedOnlyOne = selection.size() == 1;
    for (PvFilesListWidget *cell : showing(path)) {
        const bool selected = selection.contains(path);
        const int e = m_list.entryOfSlot(cell->index());
        // The entry counts only if it still has this path; otherwise the cell keeps its upload
        // state and the size passed in.
        const bool hasEntry = e >= 0 && e < entries.size() && entries.at(e).path == path;
        QSize pictureSize = size;
        if (pictureSize.isEmpty() && hasEntry && entries.at(e).width > 0
            && entries.at(e).height > 0)
            pictureSize = QSize(entries.at(e).width, entries.at(e).height);
        cell->setUploaded(hasEntry ? entries.at(e).uploaded : cell->isUploaded());
        cell->setSelected(selected);
        cell->setThumbnail(image, pictureSize, selected && selectedOnlyOne);
    }
}
