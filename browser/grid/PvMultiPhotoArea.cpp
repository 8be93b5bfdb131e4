/*
 * Shows the pictures of a local folder or of the cloud as a scrolling grid that has far fewer cell
 * widgets than entries. A load empties the grid, names the new source to the picture list and
 * starts the listing, whose batches come back as signals that place cells and push thumbnail
 * requests. Scrolling, resizing, insertions and removals end in updateVisibleCells, which moves
 * the cell pool over the slots in view, re-binds cells to entries and rebuilds the thumbnail
 * queue. Slots count grid positions and entries count pictures; the two differ by one in an album
 * whose first slot is the add cell. Layouts share the busy flag and the last scroll value, so code
 * that must force a layout clears the flag first.
 */
#include "browser/grid/PvMultiPhotoArea.h"

#include "actions/panel/PhotoSizeGetMgr.h"
#include "browser/cell/CellHost.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/dragdrop/DroppedPictures.h"
#include "browser/grid/GridHost.h"
#include "browser/grid/PvSelectFileWidget.h"
#include "browser/grid/ThumbnailPriorities.h"
#include "browser/pictures/CloudFileId.h"
#include "browser/thumbnails/ThumbnailClient.h"
#include "browser/thumbnails/ThumbnailService.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// These numbers leave the class as the kind argument of updateFuncGuideArea, so changing one
// changes what receivers of that signal see.
constexpr int kCloudAlbumKind = 5;
constexpr int kAllCloudKind = 2;
constexpr int kAllPicturesKind = 0;
} // namespace

// Members are built in the order of their declaration in the class, not of this list. The pool has
// to be declared after the list it takes, and before the states, the selection and the drag stack,
// which are handed its cells.
PvMultiPhotoArea::PvMultiPhotoArea(const GridServices &services, QWidget *parent, bool cloudPicker)
    : QWidget(parent)
    , m_services(services)
    , m_list(services, cloudPicker)
    , m_geometry(cloudPicker)
    , m_pool(
          services.cellHost, m_list, cloudPicker,
          [this](PvFilesListWidget *cell) { connectCell(cell); },
          [this](const QString &path) { ensureThumbnailWorkers()->remove(path); })
    , m_states(services.cloud, services.login, m_list, m_pool.cells())
    , m_selection(m_list, m_pool.cells(), services.cellHost)
    , m_dragStack(m_pool.cells())
    , m_addCell(services.cloud, services.formats)
    , m_cloudPicker(cloudPicker)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    const QSize window = m_services.host.mainWindowSize();
    // The grid takes its size from the main window, less fixed margins. With an unscaled display
    // and a window 800 high, the height is 800 - 52 - 34 - 28 = 686.
    const int gridWidth = int(qreal(window.width()) - MultiHelper::dirListPaneWidth()
                              - dpiScaled(20) - dpiScaled(202));
    const int gridHeight
        = int(qreal(window.height()) - dpiScaled(52) - dpiScaled(34) - dpiScaled(28));
    m_geometry.setGridSize(gridWidth, gridHeight);
    // A very small window can make the differences above negative, and a widget cannot have a
    // negative size.
    setFixedSize(qMax(0, gridWidth), qMax(0, gridHeight));
    buildScrollArea();
    // The cells' parent is a child of the grid, not of the scroll area, so scrolling does not move
    // it. The scroll area supplies the bar and its range, while the layout places the cells by
    // hand. Being created after the scroll area, this widget also lies above it.
    m_contentWidget = new QWidget(this);
    m_contentWidget->setProperty("qtspyName", QStringLiteral("PvMultiPhotoView_MainWidget"));
    m_contentWidget->setFixedSize(qMax(0, m_geometry.gridWidth() - dpiScaled(20)), height());
    m_contentWidget->move(0, 0);
    m_contentWidget->installEventFilter(this);
    m_pool.setContentWidget(m_contentWidget);
    applyScrollStyle();
    connectCloudStates();
    connect(&m_selection, &GridSelection::countChanged, this, &PvMultiPhotoArea::checkedChanged);
    // The signal has two overloads, so the one that carries the picture infos must be named.
    connect(&m_selection, &GridSelection::infosChanged, this,
            qOverload<const std::vector<FuncGuidePictureInfo> &>(
                &PvMultiPhotoArea::updateFuncGuideArea));
    connect(&m_list, &PictureList::appended, this, &PvMultiPhotoArea::onPicturesAppended);
    connect(&m_list, &PictureList::ended, this, &PvMultiPhotoArea::finishListing);
    connect(&m_list, &PictureList::inserted, this, &PvMultiPhotoArea::onPicturesInserted);
    connect(&m_list, &PictureList::failed, this, &PvMultiPhotoArea::sigNetWorkFailed);
    // Sizes read in the background for the function panel are kept for the cells as well.
    if (PhotoSizeGetMgr *reader = PhotoSizeGetMgr::instance())
        connect(reader, &PhotoSizeGetMgr::sigFinished, this, &PvMultiPhotoArea::onPicSizeGet);
}

// The cloud manager answers from its own thread; the connections are queued.
void PvMultiPhotoArea::connectCloudStates()
{
    CloudAlbumService *cloud = &m_services.cloud;
    connect(cloud, &CloudAlbumService::checkFileUploadedFinish, this,
            &PvMultiPhotoArea::onCheckFileUploadedFinish);
    connect(cloud, &CloudAlbumService::packageTaskState, this,
            &PvMultiPhotoArea::onPackageTaskState);
    connect(cloud, &CloudAlbumService::fileUploadTaskState, this,
            &PvMultiPhotoArea::onFileUploadTaskState);
    connect(cloud, &CloudAlbumService::fileDownloadTaskState, this,
            &PvMultiPhotoArea::onFileDownloadTaskState);
}

PvMultiPhotoArea::~PvMultiPhotoArea()
{
    // The grid unregisters while it is still a whole widget, before its members and the QWidget
    // base are destroyed.
    unregisterSkinWidget(m_skinHandle);
}

void PvMultiPhotoArea::buildScrollArea()
{
    m_scrollArea = new PScrollArea(this);
    m_scrollContent = new PScrollAreaWidget;
    auto *layout = new QHBoxLayout(m_scrollContent);
    layout->setContentsMargins(0, dpiScaled(5), 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setMinimumHeight(dpiScaled(20));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollBarShown(false);
    m_scrollArea->setFixedWidth(qMax(0, m_geometry.gridWidth() - dpiScaled(3)));
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setAlignment(Qt::AlignRight);
    m_scrollArea->verticalScrollBar()->setValue(0);
    m_scrollArea->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PvMultiPhotoArea::onValueChanged);
    // The content widget is handed over last and belongs to the scroll area from here on.
    m_scrollArea->setWidget(m_scrollContent);
}

void PvMultiPhotoArea::applyScrollStyle()
{
    m_scrollArea->setStyleSheet(paneScrollAreaStyleSheet(SkinTileHost::isDarkSkin(), 2));
}

int PvMultiPhotoArea::cellSize() const
{
    return m_geometry.cellSize();
}

int PvMultiPhotoArea::currentKind() const
{
    return m_list.currentKind();
}

bool PvMultiPhotoArea::inAlbum() const
{
    return m_list.isAlbumWithAddCell();
}

// Columns, rows and spacing for the grid's size now; the content height is left alone, so the
// cells of a batch are placed for the size the grid has when they arrive, not the one it had
// when the listing began (a hidden grid gets no resize event to tell it).
void PvMultiPhotoArea::updateShape()
{
    m_geometry.setGridSize(width(), height());
}

void PvMultiPhotoArea::updateMetrics()
{
    updateShape();
    refreshContentHeight();
}

// The rows are brought up to date before the content height is read, so a change of the slot count
// reaches the scroll range through this call.
void PvMultiPhotoArea::refreshContentHeight()
{
    m_geometry.refreshRows();
    setContentHeight(0, m_geometry.contentHeight());
}

// The bar appears as soon as the content plus one more cell no longer fits. With a grid height of
// 600 and cells of 150, a content height of 450 still hides the bar and 451 shows it. Content that
// fits changes nothing unless extra is 0.
void PvMultiPhotoArea::setContentHeight(int extra, int height)
{
    const int gridHeight = m_geometry.gridHeight();
    if (height + cellSize() > gridHeight) {
        if (!isScrollBarShown())
            setScrollBarShown(true);
        m_scrollArea->setFixedWidth(qMax(0, m_geometry.gridWidth() - dpiScaled(3)));
        m_scrollArea->setFixedHeight(gridHeight);
        // The minimum equals the grid's height so that the bar spans the whole side.
        m_scrollArea->verticalScrollBar()->setMinimumHeight(gridHeight);
        m_scrollContent->setFixedHeight(extra + height);
    } else if (extra == 0) {
        setScrollBarShown(false);
    }
}

// A hidden bar must stay hidden: with "as needed" the scroll area would show it again as soon
// as the content is taller than its view.
void PvMultiPhotoArea::setScrollBarShown(bool shown)
{
    m_scrollArea->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
}

// This reads the policy and not the widget's visibility, so the answer also holds while the grid
// itself is hidden.
bool PvMultiPhotoArea::isScrollBarShown() const
{
    return m_scrollArea->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

// Both loads call this before they name the new source, because the list's reset comes last and
// would drop a key set earlier.
void PvMultiPhotoArea::resetContent()
{
    m_geometry.setSlotCount(0);
    m_selection.clearAnchor();
    clearEntries();
    m_list.reset();
}

void PvMultiPhotoArea::clearEntries()
{
    m_pool.clear();
    // A client that was never needed is not created just to be emptied.
    if (m_thumbnails)
        m_thumbnails->clear();
    m_list.entries().clear();
    m_selection.clear();
}

// The list must already have its new key, which showAddCell parses for the album id, and the new
// listing must not have started, since stopListing would end it. Moving the bar to 0 may call
// onValueChanged, which lays nothing out because the pool is empty by then.
void PvMultiPhotoArea::startListingState(int kind)
{
    m_lastScrollValue = 0;
    m_scrollArea->verticalScrollBar()->setValue(0);
    updateMetrics();
    stopListing();
    showAddCell(kind);
    emit loadingVisible(true);
}

void PvMultiPhotoArea::showAddCell(int kind)
{
    if (kind != kCloudAlbumKind || m_cloudPicker || !m_addCell.hasHost()) {
        m_addCell.hide();
        return;
    }
    qint64 albumId = 0;
    parseCloudFileId(m_list.key(), &albumId);
    // The connection is made only when show hands back a widget; connecting the same cell twice
    // would run its slot twice for one signal.
    if (PvSelectFileWidget *made = m_addCell.show(m_contentWidget, m_geometry.columnX(0), albumId))
        connect(this, &PvMultiPhotoArea::sigUpdateWidget, made,
                &PvSelectFileWidget::onUpdateWidget);
    emit updateFuncGuideArea(0, kCloudAlbumKind);
}

// An empty path is refused except for the kind that lists all pictures, which needs no folder. A
// refused call leaves the present content as it is.
void PvMultiPhotoArea::loadLocalFolder(const QString &path, int kind, bool refresh)
{
    Q_UNUSED(refresh)
    if (path.isEmpty() && kind != kAllPicturesKind)
        return;
    resetContent();
    emit updateFuncGuideArea(0, currentKind());
    m_list.setFolder(path);
    startListingState(kind);
    m_list.startListing(kind == kAllPicturesKind);
    ensureThumbnailWorkers()->clear();
}

// A positive id opens that album and any other value the whole cloud: 42 gives kind 5 with an add
// cell, 0 gives kind 2 without one.
void PvMultiPhotoArea::showCloudPhotos(qint64 albumId)
{
    resetContent();
    emit updateFuncGuideArea(0, currentKind());
    m_list.setCloudAlbum(albumId);
    startListingState(albumId > 0 ? kCloudAlbumKind : kAllCloudKind);
    m_list.startCloudListing(albumId);
    ensureThumbnailWorkers()->clear();
}

void PvMultiPhotoArea::stopListing()
{
    m_list.stop();
}

void PvMultiPhotoArea::onGetCurrentFiles(const QStringList &paths, const QString &folder)
{
    m_list.takeFiles(paths, folder);
}

void PvMultiPhotoArea::onGetCloudFiles(const HttpResultIfPtr &result, int kind)
{
    m_list.takeCloudPage(result, kind);
}

// Cells for the new entries within the pool, their thumbnails asked in one push.
void PvMultiPhotoArea::onPicturesAppended(int first)
{
    // The first batch ends the loading display; later batches start at a higher index.
    if (first == 0)
        emit loadingVisible(false);
    updateShape();
    const QString fileToSelect = m_list.fileToSelect();
    bool metFileToSelect = false;
    QList<ThumbnailRequest> requests;
    for (int e = first; e < m_list.entries().size(); ++e) {
        const PictureEntry &entry = m_list.entries().at(e);
        // Once the wanted file is met the flag stays set, so the entries after it cannot clear it
        // again.
        if (!metFileToSelect && !fileToSelect.isEmpty())
            metFileToSelect = entry.path == fileToSelect;
        placeEntry(e, &requests);
    }
    // Requests are gathered over the whole batch and pushed once. Entries beyond the pool add
    // none; their thumbnails are asked for when a layout brings them into a cell.
    ensureThumbnailWorkers()->push(m_services.login.userId(), requests);
    m_services.host.ensureFunctionPanelShown();
    // The call is queued, so the scrolling and its layout run after this batch has been placed
    // completely.
    if (metFileToSelect)
        QMetaObject::invokeMethod(this, &PvMultiPhotoArea::onQueryCurrentFile,
                                  Qt::QueuedConnection);
}

// Entries came in between the ones the cells show: the pool takes the entries of its slots
// again (with fresh thumbnails where a slot holds another picture now) and is laid out where the
// user is.
void PvMultiPhotoArea::onPicturesInserted()
{
    if (m_pool.isEmpty()) {
        // Nothing was shown: the pictures arrive as a listing's would.
        onPicturesAppended(0);
        finishListing();
        emit sigImagesArrived();
        return;
    }
    // The count follows from the last entry's slot, which covers the add cell too: ten entries
    // need 10 slots in a folder and 11 in an album.
    m_geometry.setSlotCount(slotOfEntry(m_list.entries().size() - 1) + 1);
    m_pool.sweep();
    // A cell may show another picture after the sweep, so its selection mark is set again from the
    // selected paths instead of being kept.
    for (PvFilesListWidget *cell : m_pool.cells())
        cell->setSelected(m_selection.paths().contains(cell->path()));
    // With the flag still set updateVisibleCells would return at once and leave the cells at their
    // old places.
    m_layoutBusy = false;
    updateVisibleCells(m_lastScrollValue);
}

// Every entry raises the slot count, but only slots below the pool limit get a cell and a
// thumbnail request. The slot count has to be set before the refresh point is checked, because the
// content height is worked out from it.
void PvMultiPhotoArea::placeEntry(int e, QList<ThumbnailRequest> *requests)
{
    const PictureEntry &entry = m_list.entries().at(e);
    const int slot = slotOfEntry(e);
    m_geometry.setSlotCount(slot + 1);
    if (slot < m_geometry.poolLimit()) {
        PvFilesListWidget *cell = m_pool.make(entry.path, slot);
        connect(this, &PvMultiPhotoArea::sigUpdateWidget, cell, &PvFilesListWidget::onUpdateWidget);
        if (isCloudFileId(entry.path))
            cell->setFileInfo(entry, true, false);
        const QPoint at = m_geometry.slotPosition(slot, 0);
        cell->setCellPos(at.x(), at.y());
        requests->append({ entry.path, entry.modifiedTime });
    }
    atRefreshPoint(slot);
}

// While entries arrive the content height follows every two screens of slots, not every entry.
void PvMultiPhotoArea::atRefreshPoint(int slot)
{
    // With 5 columns and 4 visible rows this is 40, so slots 0, 40 and 80 refresh the height. The
    // test for zero also keeps the remainder below from dividing by zero.
    const int twoScreens = 2 * m_geometry.columns() * m_geometry.visibleRows();
    if (twoScreens <= 0 || slot % twoScreens != 0)
        return;
    refreshContentHeight();
    const bool selectAll = !m_cloudPicker && m_services.host.isAllChecked();
    // While everything is to be checked, the selection grows with the listing: at slot 40 of a
    // folder the first 41 entries are selected.
    if (selectAll)
        m_selection.selectFirstEntries(entryOfSlot(slot) + 1);
}

void PvMultiPhotoArea::connectCell(PvFilesListWidget *cell)
{
    connect(cell, &PvFilesListWidget::checkBoxClicked, this, &PvMultiPhotoArea::onCheckBoxClicked);
    connect(cell, &PvFilesListWidget::sigDoubleClicked, this, &PvMultiPhotoArea::doubleClicked);
    connect(cell, &PvFilesListWidget::sigClicked, this, &PvMultiPhotoArea::onSetChecked);
}

void PvMultiPhotoArea::onCurrentDirFinished(const QString &key)
{
    m_list.takeEnd(key);
}

void PvMultiPhotoArea::finishListing()
{
    const int n = m_list.entries().size();
    if (n == 0 && !inAlbum())
        emit sigNoImage();
    // The add cell takes a slot of its own, so even an empty album has one slot.
    m_geometry.setSlotCount(inAlbum() ? n + 1 : n);
    refreshContentHeight();
    // This catches the entries that came after the last refresh point, up to the selection limit.
    if (!m_cloudPicker && m_services.host.isAllChecked())
        m_selection.selectFirstEntries(kMaxSelected);
    // The total is reported only when nothing is selected; otherwise it would replace the
    // selection's infos that the grid forwards.
    if (m_selection.paths().isEmpty())
        emit updateFuncGuideArea(n, currentKind());
}

// Lays the pool out for a scroll value. The metrics come first because the pool limit and the
// first slot depend on them, then the pool is sized, recycled to its new first slot and queued.
// The busy flag turns away a call that arrives while a layout runs. A caller that clears the flag
// first gets its own layout, and the interrupted one stops at its next test of the flag.
void PvMultiPhotoArea::updateVisibleCells(int scrollValue)
{
    if (m_pool.isEmpty() || m_layoutBusy)
        return;
    m_layoutBusy = true;
    updateMetrics();
    adjustCellPool();
    if (m_pool.isEmpty()) {
        m_layoutBusy = false;
        return;
    }
    int scroll = scrollValue;
    // A scroll value left from taller content would push the cells out of view when everything
    // fits.
    if (m_geometry.fitsWithoutScrolling())
        scroll = 0;
    const int firstRow = m_geometry.firstRowAt(scroll);
    // The pool begins one screen above the first visible row, so short scrolls back find cells
    // ready. With 5 columns, 4 visible rows and first row 10 it starts at slot 30; first row 2
    // gives -10, which is raised to 0.
    const int firstSlotOfRow = (firstRow - m_geometry.visibleRows()) * m_geometry.columns();
    int first = qMax(0, firstSlotOfRow);
    if (inAlbum()) {
        // Slot 0 belongs to the add cell, so pool cells start at slot 1 at the earliest and the
        // example above becomes 31. The add cell is not part of the pool and has to be moved
        // separately.
        first = qMax(1, firstSlotOfRow + 1);
        m_addCell.follow(m_geometry.columnX(0), scroll);
    }
    // A notch moves every cell of the pool; with updates held the content is repainted once
    // instead of each move working out what it uncovered among hundreds of siblings.
    m_contentWidget->setUpdatesEnabled(false);
    m_pool.recycle(first, m_layoutBusy);
    // The flag is read again after the recycling, and if it is no longer set the cells are not
    // queued. Updates are switched on again in both cases.
    if (m_layoutBusy)
        queueCellsForLayout(first, scroll);
    m_contentWidget->setUpdatesEnabled(true);
}

// With 5 columns and row 3 on top the slot is 15, which is entry 15 in a folder and 14 in an
// album. The bounds turn the add cell's -1 into 0 and also give 0 for an empty list.
int PvMultiPhotoArea::firstVisibleEntry() const
{
    const int slot = m_geometry.firstRowAt(m_lastScrollValue) * m_geometry.columns();
    return qBound(0, entryOfSlot(slot), qMax(0, entryCount() - 1));
}

void PvMultiPhotoArea::showEntryAtTop(int entry)
{
    updateMetrics();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // The last rows cannot reach the top, so the target is cut at the bar's maximum.
    bar->setValue(qMin(m_geometry.rowTop(slotOfEntry(entry)), bar->maximum()));
    m_lastScrollValue = isScrollBarShown() ? bar->value() : 0;
    m_layoutBusy = false;
    // Setting the bar to the value it already has emits nothing, so the layout is asked for
    // explicitly.
    updateVisibleCells(m_lastScrollValue);
}

void PvMultiPhotoArea::adjustCellPool()
{
    // A finished listing without entries, as after the last picture was removed, leaves the pool
    // unadjusted and reports the empty grid, except in an album, where the add cell remains.
    if (m_list.isFinished() && m_list.entries().isEmpty()) {
        if (!inAlbum())
            emit sigNoImage();
        return;
    }
    m_pool.adjust(m_geometry.poolLimit());
}

void PvMultiPhotoArea::queueCellsForLayout(int first, int scroll)
{
    m_pool.markMoved();
    ThumbnailClient *queue = ensureThumbnailWorkers();
    // Requests from the previous position are dropped, so pictures scrolled past do not hold up
    // those now in view.
    queue->clear();
    ThumbnailPriorities priorities;
    const QRect visibleArea = m_contentWidget->rect();
    const int cell = cellSize();
    // Cell i stands for slot first + i. The flag is part of the condition so that a layout run
    // from inside the loop ends this outdated one.
    for (int i = 0; i < m_pool.cells().size() && m_layoutBusy; ++i) {
        PvFilesListWidget *widget = m_pool.cells().at(i);
        const QPoint at = m_geometry.slotPosition(first + i, scroll);
        widget->setCellPos(at.x(), at.y());
        const int e = entryOfSlot(first + i);
        const bool hasEntry = e >= 0 && e < m_list.entries().size();
        // Only a cell whose path differs from its slot's entry is bound again; the others keep
        // their loaded thumbnail.
        if (hasEntry && widget->path() != m_list.entries().at(e).path)
            widget->setFileInfo(m_list.entries().at(e), false, false);
        // This tells whether the upload state is already known, not whether the cell is selected.
        // A cell without an entry falls back on its own mark.
        const bool checked
            = hasEntry ? m_list.entries().at(e).uploadStateKnown : widget->isUploaded();
        const qint64 mtime = hasEntry ? m_list.entries().at(e).modifiedTime : 0;
        // A loaded cell needs no thumbnail, but a local picture with an unknown upload state still
        // has to be asked about.
        if (widget->isLoaded()) {
            widget->onUpdateWidget(false);
            if (!checked && !widget->isCloud())
                priorities.askUploadState(widget->path());
            continue;
        }
        if (widget->path().isEmpty())
            continue;
        // Positions already have the scroll value taken off, so they compare directly with the
        // content widget's own rectangle.
        const bool visible = QRect(at, QSize(cell, cell)).intersects(visibleArea);
        priorities.add({ widget->path(), mtime }, visible, checked);
    }
    m_selection.markAnchorCells();
    priorities.send(*queue, m_services.cloud, m_services.login.userId());
    m_layoutBusy = false;
}

// Creates the client on first use, on the window's service if there is one and otherwise on a
// service the grid owns. The edge is set on every call, so a new cell size or pixel ratio reaches
// the client without a separate notice. The grid keeps ownership of the returned pointer.
ThumbnailClient *PvMultiPhotoArea::ensureThumbnailWorkers()
{
    if (!m_thumbnails) {
        ThumbnailService *service = m_services.thumbnailService;
        if (!service) {
            m_ownThumbnails
                = std::make_unique<ThumbnailService>(m_services.thumbnails, m_services.cloud);
            service = m_ownThumbnails.get();
        }
        m_thumbnails = std::make_unique<ThumbnailClient>(*service, false);
        connect(m_thumbnails.get(), &ThumbnailClient::loaded, this, &PvMultiPhotoArea::onLoaded);
    }
    m_thumbnails->setEdge(PvFilesListWidget::thumbnailEdgeFor(cellSize(), devicePixelRatioF()));
    return m_thumbnails.get();
}

QImage PvMultiPhotoArea::brokenPictureImage() const
{
    const int cell = cellSize();
    const auto *style = qobject_cast<const PhotoStyle *>(QApplication::style());
    PhotoSkinResourceLoader *loader = style ? style->resourceLoader() : nullptr;
    // Without the application's own style there is no icon source, and the caller gets a null
    // image.
    if (!loader)
        return QImage();
    const QIcon icon = loader->getIconPool(QStringLiteral("lumigrid/errBroken"), QSize(cell, cell),
                                           IconStyle(2), QStringLiteral("zq-icon-primary"));
    return icon.pixmap(QSize(cell, cell), QIcon::Normal, QIcon::Off).toImage();
}

void PvMultiPhotoArea::onLoaded(const QString &path, const QSharedPointer<QImage> &image,
                                const QSize &size, bool onCloud)
{
    Q_UNUSED(onCloud)
    QSharedPointer<QImage> shown = image;
    // A failed load may arrive as a null pointer or as an empty image; both are replaced by the
    // broken-picture icon.
    if (!shown || shown->isNull())
        shown = QSharedPointer<QImage>::create(brokenPictureImage());
    m_pool.showThumbnail(path, shown, size, m_selection.paths());
}

void PvMultiPhotoArea::onCheckBoxClicked(bool checked, const FuncGuidePictureInfo &info)
{
    m_selection.takeCheckBox(checked, info);
}

int PvMultiPhotoArea::entryIndexOf(const QString &path) const
{
    return m_list.indexOf(path);
}

void PvMultiPhotoArea::onSetChecked(const QString &path, bool shift)
{
    // The result is null when no pool cell shows the path. The selection still gets the click,
    // just without a cell.
    PvFilesListWidget *clicked = m_pool.showing(path).value(0);
    if (clicked)
        scrollCellIntoView(clicked);
    m_selection.click(clicked, path, shift);
}

// Scrolls by exactly the hidden part: a cell 150 high with 100 visible moves the bar by 50,
// upwards if its top is above the view and downwards otherwise.
void PvMultiPhotoArea::scrollCellIntoView(PvFilesListWidget *cell)
{
    const QRect shown = cell->visibleRegion().boundingRect();
    const int hidden = cell->height() - shown.height();
    if (hidden <= 0 || !isScrollBarShown())
        return;
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    bar->setValue(cell->y() < 0 ? bar->value() - hidden : bar->value() + hidden);
}

void PvMultiPhotoArea::rubberBandSelect(const QRect &rect, bool toggle)
{
    if (!rect.isValid())
        return;
    // Vanished pictures are removed after the band has gone through the cells, because a removal
    // sweeps and rearranges the pool.
    const QStringList vanished = m_selection.bandSelect(rect, toggle);
    for (const QString &path : vanished)
        removePicture(path);
}

void PvMultiPhotoArea::onCheckFileUploadedFinish(const QString &userId,
                                                 const QMap<QString, bool> &results)
{
    m_states.takeUploadedResults(userId, results);
}

void PvMultiPhotoArea::refreshUploadStates()
{
    m_states.refreshUploadStates();
}

void PvMultiPhotoArea::onFileUploadTaskState(const QString &tag, const QString &path, int state)
{
    m_states.takeUploadState(tag, path, state);
}

void PvMultiPhotoArea::onFileDownloadTaskState(const QString &tag, qint64 fileId, int state)
{
    m_states.takeDownloadState(tag, fileId, state);
}

void PvMultiPhotoArea::onPackageTaskState(const QString &tag, int state)
{
    m_states.takePackageState(tag, state);
}

void PvMultiPhotoArea::onPicSizeGet(const QString &path, const QSize &size)
{
    m_states.takePictureSize(path, size);
}

// The selection forgets the path even if the list has no such entry. The cells then close the gap
// at the current scroll position instead of jumping to the top.
void PvMultiPhotoArea::removePicture(const QString &path)
{
    const int index = entryIndexOf(path);
    if (index >= 0)
        m_list.entries().removeAt(index);
    m_selection.forget(path);
    if (m_pool.isEmpty())
        return;
    m_pool.sweep();
    m_layoutBusy = false;
    updateVisibleCells(m_lastScrollValue);
}

// Matches the pool with the entries again from its first slot: cells past the end are cleared,
// cells of local entries whose file is gone are dropped with their entry (the cells after them
// move up one slot), and cells that show another entry than their slot's take it.
void PvMultiPhotoArea::removeEntryAt(int index)
{
    // Just the entry goes here; cells and selection stay as they are, and the next layout binds
    // the cells to the entries that moved up.
    if (index >= 0 && index < m_list.entries().size())
        m_list.entries().removeAt(index);
}

void PvMultiPhotoArea::renameSelectedPicture(const QString &newPath)
{
    m_pool.markMoved();
    QString old;
    for (PvFilesListWidget *cell : m_pool.cells()) {
        if (cell->isSelected()) {
            // The old path is kept before the cell takes the new one, since the list and the
            // selection are both looked up by it. If no pool cell is selected nothing is renamed.
            old = cell->path();
            cell->setPath(newPath);
            break;
        }
    }
    if (old.isEmpty())
        return;
    const int index = entryIndexOf(old);
    if (index >= 0)
        m_list.entries()[index].path = newPath;
    m_selection.rename(old, newPath);
}

// A release on the grid's empty space clears the selection, unless it ends a rubber band; a
// right release also asks for the empty-area menu.
bool PvMultiPhotoArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentWidget && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // No child under the pointer means empty space, as cells are children of the content
        // widget.
        if (!m_contentWidget->childAt(mouse->pos()) && !m_services.cellHost.isRubberBandActive()) {
            setAllChecked(false);
            if (mouse->button() == Qt::RightButton) {
                emit rightClickEmpty();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PvMultiPhotoArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Without a key there is no folder to name as the target of the drop.
    if (!m_list.key().isEmpty() && DroppedPictures::offersPicture(event->mimeData()))
        event->acceptProposedAction();
}

void PvMultiPhotoArea::dropEvent(QDropEvent *event)
{
    const QStringList paths = DroppedPictures::picturePaths(event->mimeData());
    if (!paths.isEmpty()) {
        // The signal is queued so that the drop handler returns before the receivers start work.
        // Folder and paths are captured now, so opening another folder in between does not
        // redirect the drop.
        QMetaObject::invokeMethod(
            this, [this, folder = m_list.key(), paths] { emit filesDropped(folder, paths); },
            Qt::QueuedConnection);
        event->acceptProposedAction();
    }
    QWidget::dropEvent(event);
}

// Scrolls the picture the listing was asked to select into view and selects it.
void PvMultiPhotoArea::onQueryCurrentFile()
{
    const QString path = m_list.fileToSelect();
    if (path.isEmpty())
        return;
    for (int e = 0; e < m_list.entries().size(); ++e) {
        if (m_list.entries().at(e).path != path)
            continue;
        // The request is cleared only on a match; a file not listed yet stays wanted for a later
        // batch.
        m_list.clearFileToSelect();
        // The layout below marks the anchor's cell, so the anchor must be set before it.
        m_selection.setAnchor(path);
        QScrollBar *bar = m_scrollArea->verticalScrollBar();
        const int top = m_geometry.rowTop(slotOfEntry(e));
        // A row that is fully in view is not moved. With a grid height of 600, cells of 150 and
        // the bar at 300, row tops from 300 to 750 stay put and others are scrolled to the top.
        if (top + cellSize() > bar->value() + m_geometry.gridHeight() || top < bar->value())
            bar->setValue(top);
        m_layoutBusy = false;
        updateVisibleCells(bar->value());
        return;
    }
}

bool PvMultiPhotoArea::selectPath(const QString &path, bool notify)
{
    return m_selection.selectPath(path, notify);
}

void PvMultiPhotoArea::unselectPath(const QString &path)
{
    m_selection.unselectPath(path);
}

void PvMultiPhotoArea::clearSelection()
{
    m_selection.clear();
}

void PvMultiPhotoArea::setAllChecked(bool checked)
{
    m_selection.setAll(checked);
}

void PvMultiPhotoArea::paintDragStack(QPainter *painter, const QString &draggedPath)
{
    m_dragStack.paint(painter, draggedPath);
}

void PvMultiPhotoArea::finishDrag()
{
    m_dragStack.finish();
}

QList<QPair<qint64, QString>> PvMultiPhotoArea::selectedCloudFiles() const
{
    const int kind = currentKind();
    // Local kinds have no cloud ids, so they return an empty list whatever is selected.
    if (kind != kAllCloudKind && kind != kCloudAlbumKind)
        return {};
    return m_selection.cloudFiles();
}

bool PvMultiPhotoArea::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyScrollStyle();
        return true;
    }
    return QWidget::event(event);
}

void PvMultiPhotoArea::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && isScrollBarShown()) {
        QScrollBar *bar = m_scrollArea->verticalScrollBar();
        // Qt reports 120 for a usual wheel notch, positive when turned away from the user, so the
        // value is subtracted. The bar keeps the result within its range.
        bar->setValue(bar->value() - event->angleDelta().y());
    }
    // The event is accepted even when nothing scrolled, so it does not go on to the parent.
    event->accept();
}

void PvMultiPhotoArea::onValueChanged(int value)
{
    // A hidden bar can still change its value, and that must not shift a grid that fits its view.
    if (!isScrollBarShown())
        return;
    m_lastScrollValue = value;
    // Entries may have arrived since the last refresh point, so reaching the end extends the range
    // and lets the user scroll on.
    if (value == m_scrollArea->verticalScrollBar()->maximum())
        refreshContentHeight();
    m_layoutBusy = false;
    updateVisibleCells(value);
}

// The content widget takes the new size before the layout, so that the layout tells visible
// cells from off-screen ones by the grid's new height.
void PvMultiPhotoArea::resizeEvent(QResizeEvent *event)
{
    if (m_contentWidget)
        m_contentWidget->setFixedSize(qMax(0, width() - dpiScaled(20)), height());
    if (m_scrollArea) {
        m_scrollArea->setFixedWidth(qMax(0, width() - dpiScaled(3)));
        m_scrollArea->setFixedHeight(height());
        m_scrollArea->verticalScrollBar()->setMinimumHeight(height());
        // A hidden grid is not laid out here; showEvent does it once the grid appears.
        if (isVisible()) {
            m_layoutBusy = false;
            updateVisibleCells(m_lastScrollValue);
        }
    }
    QWidget::resizeEvent(event);
}

void PvMultiPhotoArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Uses the remembered scroll value, so the grid comes back at the place where it was left.
    if (!m_list.entries().isEmpty() && !m_pool.isEmpty())
        updateVisibleCells(m_lastScrollValue);
}
