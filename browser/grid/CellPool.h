#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <functional>

class CellHost;
class PictureList;
class PvFilesListWidget;
class QWidget;

// The grid's cells in slot order: enough for three screens of rows, made, moved from one end to
// the other and bound to the entry of their new slot while the user scrolls, and found by the
// path they show. Slots and entries are the list's; the grid places the cells.
class CellPool
{
public:
    // Called with every new cell, for the grid's connections.
    using CellMade = std::function<void(PvFilesListWidget *)>;
    // Called with the path of a cell that stops showing it, for the thumbnail queue.
    using PathLeft = std::function<void(const QString &)>;

    CellPool(CellHost &cellHost, PictureList &list, bool cloudPicker, CellMade made, PathLeft left);

    void setContentWidget(QWidget *content) { m_content = content; }
    const QList<PvFilesListWidget *> &cells() const { return m_cells; }
    bool isEmpty() const { return m_cells.isEmpty(); }
    PvFilesListWidget *make(const QString &path, int slot);
    void clear();
    // As many cells as the slots from the pool's first to the last entry, at most limit; a
    // finished listing keeps no more cells than entries.
    void adjust(int limit);
    // Moves cells from one end of the pool to the other so that the pool starts at slot first,
    // while busy holds.
    void recycle(int first, const bool &busy);
    // Matches the pool with the entries again from its first slot.
    void sweep();
    QList<PvFilesListWidget *> showing(const QString &path);
    // A finished thumbnail goes to the cells showing its picture, with the entry's size when the
    // worker found none.
    void showThumbnail(const QString &path, const QSharedPointer<QImage> &image, const QSize &size,
                       const QStringList &selection);
    // The cells were bound anew: the path look-up is rebuilt on its next use.
    void markMoved() { m_byPathStale = true; }

private:
    void drop(PvFilesListWidget *cell);
    void release(PvFilesListWidget *cell);
    void rebind(PvFilesListWidget *cell, int slot, bool toFront);

    CellHost &m_cellHost;
    PictureList &m_list;
    const bool m_cloudPicker;
    const CellMade m_made;
    const PathLeft m_left;
    QWidget *m_content = nullptr;
    QList<PvFilesListWidget *> m_cells;
    QMultiHash<QString, PvFilesListWidget *> m_byPath;
    bool m_byPathStale = true;
};
