/*
 * Lays out one time group as a grid of picture cells and keeps cells, file list and thumbnail
 * requests in step. The constructor computes the grid and then builds the cells; later changes go
 * through setFiles, and moves through onUpdateStartPos, both of which end in layoutCells. That
 * pass recomputes the grid, announces where the next group starts, places the cells and requests
 * thumbnails for those in view. Loaded images come back through onLoaded and are matched to cells
 * by path, so the native-separator form of the path has to be kept. Check-box changes go to the
 * page and to the group's own list.
 */
#include "browser/recent/PvRecentBaseArea.h"

#include "browser/cell/PvFilesListWidget.h"
#include "browser/pictures/RubberBandRule.h"
#include "browser/recent/PvRecentArea.h"
#include "browser/recent/PvShowTimeListTitle.h"
#include "browser/thumbnails/ThumbnailClient.h"
#include "browser/thumbnails/ThumbnailService.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Lengths before DPI scaling. The first row of cells starts below the title row and one gap, 18 +
// 6 = 24.
constexpr int kGap = 6;
constexpr int kTitleRow = 18;
constexpr int kPageMargin = 20;

QString cellName(int index)
{
    return QStringLiteral("PvRecentBaseArea_fileWidget_") + QString::number(index);
}

bool fileExists(const QString &path)
{
    return QFileInfo::exists(QDir::fromNativeSeparators(path));
}

} // namespace

PvRecentBaseArea::PvRecentBaseArea(int showType, const QStringList &files,
                                   const RecentServices &services, PvRecentArea *page)
    : QWidget(page)
    , m_page(page)
    , m_services(services)
    , m_showType(static_cast<RecentListShowType>(showType))
    , m_files(files)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    qRegisterMetaType<RecentListShowType>("RecentListShowType");
    setFixedSize(page->width() - dpiScaled(kPageMargin), page->height());
    // The row count is computed from m_cellCount, so it has to be set before updateMetrics, and
    // updateMetrics has to run before initView creates cells by rows and columns.
    m_cellCount = m_files.size();
    updateMetrics();
    initView();
}

// Defined here because the header only forward-declares ThumbnailService, and unique_ptr needs the
// complete type to delete it. Members go in reverse order, so the queue is destroyed before the
// service it may refer to.
PvRecentBaseArea::~PvRecentBaseArea() = default;

// Recomputes the grid from the page's present size and fixes the group's own size to match. With a
// cell of 100, three rows and a scale of 1 the height is 18 + 3 * (6 + 100) = 336; a group without
// files gets height 0. The signal is emitted even when nothing changed.
void PvRecentBaseArea::updateMetrics()
{
    const int cell = MultiHelper::thumbnailCellSize();
    m_width = m_page->width() - dpiScaled(kPageMargin);
    m_height = m_page->height();
    m_columns = MultiHelper::gridColumnCount(m_width, cell);
    m_rows = MultiHelper::ceilDivide(m_columns, m_cellCount);
    // Capped at the rows that exist, so a short group does not count empty rows as visible.
    m_visibleRows = qMin(MultiHelper::gridCellsForLength(m_height, cell), m_rows);
    m_columnSpacing = MultiHelper::gridColumnSpacing(m_width, cell);
    const qreal scale = dpiScaleFactor();
    const int height
        = m_files.isEmpty() ? 0 : int(kTitleRow * scale + m_rows * (kGap * scale + cell));
    setFixedSize(m_width, height);
    emit updateScrollHeight();
}

void PvRecentBaseArea::initView()
{
    if (m_built)
        return;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSpacing(0);
    m_title = new PvShowTimeListTitle(m_showType, this);
    layout->addWidget(m_title);
    // Computed once, while the group has not been moved yet and y() is still 0, so it is an offset
    // inside the group.
    m_cellsTop = y() + int((kTitleRow + kGap) * dpiScaleFactor());
    ThumbnailService *service = m_services.thumbnailService;
    if (!service) {
        m_ownThumbnails
            = std::make_unique<ThumbnailService>(m_services.thumbnails, m_services.cloud);
        service = m_ownThumbnails.get();
    }
    // The queue, its edge and the connection must be ready before createCells, which already
    // pushes the first requests.
    m_queue = std::make_unique<ThumbnailClient>(*service, true);
    m_queue->setEdge(
        PvFilesListWidget::thumbnailEdgeFor(MultiHelper::thumbnailCellSize(), devicePixelRatioF()));
    connect(m_queue.get(), &ThumbnailClient::loaded, this, &PvRecentBaseArea::onLoaded);
    createCells();
    m_built = true;
}

// Index refers to m_files, which must already hold the new list. The cell gets the path with
// native separators, so later comparisons with cell->path() need that form too.
PvFilesListWidget *PvRecentBaseArea::createCell(int index)
{
    auto *cell = new PvFilesListWidget(m_services.cellHost,
                                       QDir::toNativeSeparators(m_files.at(index)), this, false);
    cell->setProperty("qtspyName", cellName(index));
    connect(cell, &PvFilesListWidget::checkBoxClicked, this, &PvRecentBaseArea::onCheckBoxClicked);
    connect(cell, &PvFilesListWidget::sigClicked, this, &PvRecentBaseArea::onSetWidgetCkecked);
    connect(cell, &PvFilesListWidget::sigDoubleClicked, this, &PvRecentBaseArea::doubleClicked);
    return cell;
}

// Uses the columns and spacing from the last updateMetrics. With three columns, index 7 lands in
// row 2, column 1; a single column is centred instead.
void PvRecentBaseArea::placeCell(PvFilesListWidget *cell, int index)
{
    const int edge = MultiHelper::thumbnailCellSize();
    const int row = index / m_columns;
    const int column = index % m_columns;
    const int x = m_columns == 1 ? (width() - edge) / 2 : (m_columnSpacing + edge) * column;
    // Truncated after multiplying by the row, so rounding does not add up: at scale 1.25 and edge
    // 100, row 2 lies 215 below the first row, not 214.
    const int y = int((kGap * dpiScaleFactor() + edge) * row) + m_cellsTop;
    cell->setCellPos(x, y);
}

void PvRecentBaseArea::createCells()
{
    QStringList requested;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const int i = r * m_columns + c;
            // Leaves only the inner loop, for a last row that is not full.
            if (i >= m_files.size())
                break;
            PvFilesListWidget *cell = createCell(i);
            placeCell(cell, i);
            m_cells.append(cell);
            // Chosen by row number, since a widget that is not shown yet has an empty
            // visibleRegion. With three columns and two visible rows the first six pictures are
            // requested.
            if (r < m_visibleRows)
                requested.append(cell->path());
        }
    }
    pushRequests(requested);
}

QString PvRecentBaseArea::userTag() const
{
    return m_services.login.userId();
}

void PvRecentBaseArea::pushRequests(const QStringList &paths)
{
    QList<ThumbnailRequest> requests;
    for (const QString &path : paths)
        requests.append(ThumbnailRequest { path, 0 });
    m_queue->push(userTag(), requests);
}

// Needs no change in the file list to be called: it places the cells again and adjusts the
// thumbnails to what is now in view.
void PvRecentBaseArea::layoutCells()
{
    updateMetrics();
    // Must follow updateMetrics, as height() has to be the new one. A group at 0 with height 336
    // puts the next one at 342 at scale 1. It is sent even without cells, so the following group
    // still gets its position.
    emit updateStartPos(y() + height() + int(kGap * dpiScaleFactor()));
    if (m_cells.isEmpty())
        return;
    m_layoutPending = false;
    const QString tag = userTag();
    // Twice the cells of the visible rows: two rows of four columns give 16. Loaded cells out of
    // view are reset only while the queue's count is above this.
    const int keepLimit = m_visibleRows * m_columns * 2;
    QStringList requested;
    // Raising m_layoutPending during the pass, for instance from a slot, ends the loop early.
    for (int i = 0; i < m_cells.size() && !m_layoutPending; ++i) {
        PvFilesListWidget *cell = m_cells.at(i);
        placeCell(cell, i);
        // Read after placeCell, so that it reflects the new position.
        const bool inView = !cell->visibleRegion().isEmpty();
        if (!cell->isLoaded()) {
            if (inView)
                requested.append(cell->path());
        } else if (inView) {
            cell->onUpdateWidget(false);
        } else if (m_queue->count(tag) > keepLimit) {
            m_queue->remove(cell->path());
            cell->reset();
        }
    }
    pushRequests(requested);
}

void PvRecentBaseArea::rebindCell(PvFilesListWidget *cell, const QString &path)
{
    // Goes first because cell->path() must still be the old path for the queue to drop the right
    // entry.
    m_queue->remove(cell->path());
    cell->reset();
    cell->setPath(path);
}

void PvRecentBaseArea::deleteCell(int index)
{
    // Taken out of the list before the delete, so m_cells never holds a dangling pointer. The path
    // is read while the cell still exists.
    PvFilesListWidget *cell = m_cells.takeAt(index);
    m_queue->remove(cell->path());
    delete cell;
}

// Reuses cells by position instead of matching them by path. Going from A, B, C to B, C rebinds
// the first cell to B and the second to C, then deletes the third.
void PvRecentBaseArea::setFiles(const QStringList &newFiles)
{
    m_files = newFiles;
    QStringList requested;
    if (newFiles.size() > m_cellCount) {
        for (int i = 0; i < newFiles.size(); ++i) {
            const QString path = QDir::toNativeSeparators(newFiles.at(i));
            if (i < m_cells.size()) {
                if (m_cells.at(i)->path() != path) {
                    rebindCell(m_cells.at(i), path);
                    requested.append(path);
                }
            } else {
                // Not added to the requests here: the closing layoutCells places the new cell and
                // requests its thumbnail if it is in view.
                m_cells.append(createCell(i));
            }
        }
    } else {
        int i = 0;
        while (i < m_cells.size()) {
            if (i >= m_files.size()) {
                deleteCell(i);
                // The index stays put, because the removal moved the next cell into this place.
                continue;
            }
            const QString path = QDir::toNativeSeparators(m_files.at(i));
            // Checked only when the list does not grow. A missing file leaves both m_files and
            // m_cells at the same index, which keeps the two aligned, and is then reported with
            // the group's type.
            if (!fileExists(path)) {
                m_files.removeAt(i);
                deleteCell(i);
                emit deleteFile(path, m_showType);
                continue;
            }
            if (m_cells.at(i)->path() != path) {
                rebindCell(m_cells.at(i), path);
                requested.append(path);
            }
            ++i;
        }
    }
    // Taken from m_files, not newFiles, since missing files may have been dropped above;
    // layoutCells derives the rows from it.
    m_cellCount = m_files.size();
    if (!requested.isEmpty())
        pushRequests(requested);
    layoutCells();
}

void PvRecentBaseArea::onLoaded(const QString &path, const QSharedPointer<QImage> &image,
                                const QSize &size, bool onCloud)
{
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (cell->path() != path)
            continue;
        cell->setThumbnail(image, size, false);
        // The check mark is set again from the group's own list along with the image.
        cell->setSelected(m_checkedPaths.contains(path));
        cell->setUploaded(onCloud);
    }
    repaint();
}

void PvRecentBaseArea::onUpdateStartPos(int y)
{
    // An empty group neither moves nor announces a start position for the next one.
    if (m_files.isEmpty())
        return;
    move(0, y);
    m_layoutPending = true;
    layoutCells();
}

void PvRecentBaseArea::onSetCheckedAll(bool checked)
{
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->setSelected(checked);
}

PvFilesListWidget *PvRecentBaseArea::cellShowing(const QString &path) const
{
    for (PvFilesListWidget *cell : m_cells) {
        if (cell->path() == path)
            return cell;
    }
    return nullptr;
}

void PvRecentBaseArea::onSetWidgetCkecked(const QString &path, bool shift)
{
    if (PvFilesListWidget *cell = cellShowing(path)) {
        const int visibleHeight = cell->visibleRegion().boundingRect().height();
        // Asks the page to scroll a partly hidden cell into view before reporting the click. A
        // cell 100 high with 30 visible gives 70 when its top-left corner is visible, and -70
        // otherwise.
        if (visibleHeight < cell->height()) {
            const bool cutAtBottom = visibleRegion().contains(cell->geometry().topLeft());
            emit updateScrollPos(cutAtBottom ? cell->height() - visibleHeight
                                             : visibleHeight - cell->height());
        }
    }
    emit checkedWidget(path, shift);
}

void PvRecentBaseArea::onCheckBoxClicked(bool checked, const FuncGuidePictureInfo &info)
{
    // A cell reports its own path in the record.
    const QString path = info.path;
    if (path.isEmpty())
        return;
    m_page->setPictureChecked(path, checked, info);
    if (checked) {
        // Keeps the list free of duplicates, which is why a single removeOne is enough when
        // unchecking.
        if (!m_checkedPaths.contains(path))
            m_checkedPaths.append(path);
    } else {
        m_checkedPaths.removeOne(path);
    }
}

void PvRecentBaseArea::selectOnly(const QString &path)
{
    // Emptied as a whole; onCheckBoxClicked is the place that adds paths to this list.
    m_checkedPaths.clear();
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (cell->path() != path && cell->isSelected())
            cell->setSelected(false);
        else if (cell->path() == path)
            cell->setSelected(true);
    }
}

void PvRecentBaseArea::selectInRect(const QRect &band, bool ctrlOnly)
{
    if (!band.isValid())
        return;
    // The band arrives in the parent's coordinates: with the group at (0, 200), a corner at (10,
    // 300) becomes (10, 100) here.
    const QRect local(band.topLeft() - pos(), band.size());
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (!fileExists(cell->path())) {
            QStringList remaining = m_files;
            remaining.removeAll(cell->path());
            setFiles(remaining);
            // setFiles may have deleted cells of the list being walked, so the loop cannot go on;
            // the remaining cells are left for a later call.
            return;
        }
        // The last argument tells whether the path was in the snapshot, so the result depends on
        // the state recorded there and not on what earlier calls of the same drag selected.
        const RubberBandEffect effect = rubberBandEffect(local, cell->geometry(), ctrlOnly,
                                                         m_bandSnapshot.contains(cell->path()));
        if (effect != RubberBandEffect::Unchanged)
            cell->setSelected(effect == RubberBandEffect::Select);
    }
}

void PvRecentBaseArea::renameFile(const QString &oldPath, const QString &newPath)
{
    // Sent before any path changes, so a directly connected slot still finds the cell under its
    // old path.
    emit updateReName(oldPath);
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (cell->path() == oldPath)
            cell->setPath(newPath);
    }
    const int index = m_files.indexOf(oldPath);
    if (index >= 0)
        m_files[index] = newPath;
}

void PvRecentBaseArea::updateUploadTaskState(const QString &tag, const QString &path, int state)
{
    // A state for another user's task does not concern the cells shown now.
    if (tag != userTag())
        return;
    // Cells hold native separators, so the path is converted once before it is handed to each of
    // them.
    const QString native = QDir::toNativeSeparators(path);
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->updateUploadTaskState(tag, native, state);
}

void PvRecentBaseArea::updatePackageTaskState(const QString &tag, int state)
{
    if (tag != userTag())
        return;
    // The state names no picture, so every cell receives it.
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->updatePackageTaskState(tag, state);
}
