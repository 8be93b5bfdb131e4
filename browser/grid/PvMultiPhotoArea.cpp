#include "browser/grid/PvMultiPhotoArea.h"

#include "actions/panel/PhotoSizeGetMgr.h"
#include "browser/cell/CellHost.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/dragdrop/DroppedPictures.h"
#include "browser/grid/GridHost.h"
#include "browser/grid/PvSelectFileWidget.h"
#include "browser/pictures/CloudFileId.h"
#include "browser/pictures/RubberBandRule.h"
#include "browser/pictures/SelectionRules.h"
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
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>

namespace {
constexpr int kPickerCell = 76;
constexpr int kCloudAlbumKind = 5;
constexpr int kAllCloudKind = 2;
constexpr int kAllPicturesKind = 0;
constexpr int kBackupFilter = 0;
constexpr int kTypeFilter = 1;
constexpr int kTimeFilter = 2;
} // namespace

struct PvMultiPhotoArea::SlotLists
{
    QList<ThumbnailRequest> visibleUnchecked;
    QList<ThumbnailRequest> visibleChecked;
    QList<ThumbnailRequest> offscreenUnchecked;
    QList<ThumbnailRequest> offscreenChecked;
    QStringList uploadCheck;
};

PvMultiPhotoArea::PvMultiPhotoArea(const GridServices &services, QWidget *parent, bool cloudPicker)
    : QWidget(parent)
    , m_services(services)
    , m_list(services, cloudPicker)
    , m_cloudPicker(cloudPicker)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    const QSize window = m_services.host.mainWindowSize();
    m_gridWidth = int(qreal(window.width()) - MultiHelper::dirListPaneWidth() - dpiScaled(20)
                      - dpiScaled(202));
    m_gridHeight = int(qreal(window.height()) - dpiScaled(52) - dpiScaled(34) - dpiScaled(28));
    setFixedSize(qMax(0, m_gridWidth), qMax(0, m_gridHeight));
    buildScrollArea();
    m_contentWidget = new QWidget(this);
    m_contentWidget->setProperty("qtspyName", QStringLiteral("PvMultiPhotoView_MainWidget"));
    m_contentWidget->setFixedSize(qMax(0, m_gridWidth - dpiScaled(20)), height());
    m_contentWidget->move(0, 0);
    m_contentWidget->installEventFilter(this);
    applyScrollStyle();
    connectCloudStates();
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
    m_scrollArea->setFixedWidth(qMax(0, m_gridWidth - dpiScaled(3)));
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setAlignment(Qt::AlignRight);
    m_scrollArea->verticalScrollBar()->setValue(0);
    m_scrollArea->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PvMultiPhotoArea::onValueChanged);
    m_scrollArea->setWidget(m_scrollContent);
}

void PvMultiPhotoArea::applyScrollStyle()
{
    m_scrollArea->setStyleSheet(paneScrollAreaStyleSheet(SkinTileHost::isDarkSkin(), 2));
}

int PvMultiPhotoArea::cellSize() const
{
    return m_cloudPicker ? dpiScaled(kPickerCell) : MultiHelper::thumbnailCellSize();
}

qreal PvMultiPhotoArea::gap() const
{
    return 6 * dpiScaleFactor();
}

qreal PvMultiPhotoArea::pitch() const
{
    return cellSize() + gap();
}

int PvMultiPhotoArea::poolLimit() const
{
    return 3 * m_columns * m_visibleRows;
}

int PvMultiPhotoArea::currentKind() const
{
    return m_list.currentKind();
}

bool PvMultiPhotoArea::inAlbum() const
{
    return !m_cloudPicker && currentKind() == kCloudAlbumKind;
}

// Columns, rows and spacing for the grid's size now; the content height is left alone, so the
// cells of a batch are placed for the size the grid has when they arrive, not the one it had
// when the listing began (a hidden grid gets no resize event to tell it).
void PvMultiPhotoArea::updateShape()
{
    m_gridWidth = width();
    m_gridHeight = height();
    const int cell = cellSize();
    const int usable = m_gridWidth - dpiScaled(20);
    m_columns = MultiHelper::gridColumnCount(usable, cell);
    m_visibleRows = MultiHelper::gridCellsForLength(m_gridHeight, cell);
    m_spacing = MultiHelper::gridColumnSpacing(usable, cell);
}

void PvMultiPhotoArea::updateMetrics()
{
    updateShape();
    refreshContentHeight();
}

void PvMultiPhotoArea::refreshContentHeight()
{
    m_totalRows = m_itemCount == 0 ? 0 : MultiHelper::ceilDivide(m_columns, m_itemCount);
    setContentHeight(0, int(pitch() * m_totalRows));
}

void PvMultiPhotoArea::setContentHeight(int extra, int height)
{
    if (height + cellSize() > m_gridHeight) {
        if (!isScrollBarShown())
            setScrollBarShown(true);
        m_scrollArea->setFixedWidth(qMax(0, m_gridWidth - dpiScaled(3)));
        m_scrollArea->setFixedHeight(m_gridHeight);
        m_scrollArea->verticalScrollBar()->setMinimumHeight(m_gridHeight);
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

bool PvMultiPhotoArea::isScrollBarShown() const
{
    return m_scrollArea->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

QPoint PvMultiPhotoArea::slotPosition(int slot, int scroll) const
{
    const int cell = cellSize();
    const int row = slot / m_columns;
    const int x = m_columns == 1 ? int((m_gridWidth - cell - dpiScaled(20)) * 0.5)
                                 : (m_spacing + cell) * (slot % m_columns);
    return QPoint(x, int(pitch() * row - scroll));
}

void PvMultiPhotoArea::resetContent()
{
    m_itemCount = 0;
    m_anchorPath.clear();
    clearEntries();
    m_list.reset();
}

void PvMultiPhotoArea::clearEntries()
{
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        cell->reset();
        cell->hide();
        cell->deleteLater();
    }
    m_cells.clear();
    m_cellsByPathStale = true;
    if (m_thumbnails)
        m_thumbnails->clear();
    m_list.entries().clear();
    m_selection.clear();
    m_selectedInfos.clear();
}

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
    if (kind != kCloudAlbumKind || m_cloudPicker || !m_addPictureHost) {
        if (m_addCell)
            m_addCell->hide();
        return;
    }
    if (!m_addCell) {
        m_addCell = new PvSelectFileWidget(*m_addPictureHost, m_services.cloud, m_services.formats,
                                           m_contentWidget);
        connect(this, &PvMultiPhotoArea::sigUpdateWidget, m_addCell,
                &PvSelectFileWidget::onUpdateWidget);
    }
    if (m_addCell->isHidden())
        m_addCell->show();
    m_addCell->move(addCellX(), 0);
    qint64 albumId = 0;
    parseCloudFileId(m_list.key(), &albumId);
    m_addCell->setAlbumId(albumId);
    emit updateFuncGuideArea(0, kCloudAlbumKind);
}

int PvMultiPhotoArea::addCellX() const
{
    return m_columns == 1 ? int((m_gridWidth - cellSize() - dpiScaled(20)) * 0.5) : 0;
}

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
    if (first == 0)
        emit loadingVisible(false);
    updateShape();
    const QString fileToSelect = m_list.fileToSelect();
    bool metFileToSelect = false;
    QList<ThumbnailRequest> requests;
    for (int e = first; e < m_list.entries().size(); ++e) {
        const PictureEntry &entry = m_list.entries().at(e);
        if (!metFileToSelect && !fileToSelect.isEmpty())
            metFileToSelect = entry.path == fileToSelect;
        placeEntry(e, &requests);
    }
    ensureThumbnailWorkers()->push(m_services.login.userId(), requests);
    m_services.host.ensureFunctionPanelShown();
    if (metFileToSelect)
        QMetaObject::invokeMethod(this, &PvMultiPhotoArea::onQueryCurrentFile,
                                  Qt::QueuedConnection);
}

// Entries came in between the ones the cells show: every cell whose slot now holds another
// picture shows that one, from a fresh thumbnail, then the pool is laid out where the user is.
void PvMultiPhotoArea::onPicturesInserted()
{
    if (m_cells.isEmpty()) {
        // Nothing was shown: the pictures arrive as a listing's would.
        onPicturesAppended(0);
        finishListing();
        emit sigImagesArrived();
        return;
    }
    const QList<PictureEntry> &entries = m_list.entries();
    m_itemCount = slotOfEntry(entries.size() - 1) + 1;
    m_cellsByPathStale = true;
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        const int e = entryOfSlot(cell->index());
        if (e < 0 || e >= entries.size() || cell->path() == entries.at(e).path)
            continue;
        ensureThumbnailWorkers()->remove(cell->path());
        cell->setFileInfo(entries.at(e), false, false);
        cell->reset();
        cell->setSelected(m_selection.contains(cell->path()));
    }
    m_layoutBusy = false;
    updateVisibleCells(m_lastScrollValue);
}

void PvMultiPhotoArea::placeEntry(int e, QList<ThumbnailRequest> *requests)
{
    const PictureEntry &entry = m_list.entries().at(e);
    const int slot = slotOfEntry(e);
    m_itemCount = slot + 1;
    if (slot < poolLimit()) {
        PvFilesListWidget *cell = makeCell(entry.path, slot);
        connect(this, &PvMultiPhotoArea::sigUpdateWidget, cell, &PvFilesListWidget::onUpdateWidget);
        if (isCloudFileId(entry.path))
            cell->setFileInfo(entry, true, false);
        const QPoint at = slotPosition(slot, 0);
        cell->setCellPos(at.x(), at.y());
        requests->append({ entry.path, entry.modifiedTime });
    }
    atRefreshPoint(slot);
}

// While entries arrive the content height follows every two screens of slots, not every entry.
void PvMultiPhotoArea::atRefreshPoint(int slot)
{
    const int twoScreens = 2 * m_columns * m_visibleRows;
    if (twoScreens <= 0 || slot % twoScreens != 0)
        return;
    refreshContentHeight();
    const bool selectAll = !m_cloudPicker && m_services.host.isAllChecked();
    if (selectAll) {
        m_selection.clear();
        const int last = entryOfSlot(slot);
        for (int e = 0; e <= last && e < m_list.entries().size(); ++e)
            m_selection.append(m_list.entries().at(e).path);
        emit checkedChanged(m_selection.size());
    }
}

PvFilesListWidget *PvMultiPhotoArea::makeCell(const QString &path, int slot)
{
    m_cellsByPathStale = true;
    auto *cell = new PvFilesListWidget(m_services.cellHost, path, m_contentWidget, m_cloudPicker);
    connectCell(cell);
    cell->setIndex(slot);
    m_cells.append(cell);
    return cell;
}

void PvMultiPhotoArea::connectCell(PvFilesListWidget *cell)
{
    connect(cell, &PvFilesListWidget::checkBoxClicked, this, &PvMultiPhotoArea::onCheckBoxClicked);
    connect(cell, &PvFilesListWidget::sigDoubleClicked, this, &PvMultiPhotoArea::doubleClicked);
    connect(cell, &PvFilesListWidget::sigClicked, this, &PvMultiPhotoArea::onSetChecked);
}

void PvMultiPhotoArea::dropCell(PvFilesListWidget *cell)
{
    m_cellsByPathStale = true;
    ensureThumbnailWorkers()->remove(cell->path());
    cell->reset();
    cell->hide();
    cell->deleteLater();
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
    m_itemCount = inAlbum() ? n + 1 : n;
    refreshContentHeight();
    if (!m_cloudPicker && m_services.host.isAllChecked()) {
        m_selection.clear();
        for (const PictureEntry &entry : qAsConst(m_list.entries())) {
            if (m_selection.size() >= 500)
                break;
            m_selection.append(entry.path);
        }
        emit checkedChanged(m_selection.size());
    }
    if (m_selection.isEmpty())
        emit updateFuncGuideArea(n, currentKind());
}

void PvMultiPhotoArea::updateVisibleCells(int scrollValue)
{
    if (m_cells.isEmpty() || m_layoutBusy)
        return;
    m_layoutBusy = true;
    updateMetrics();
    adjustCellPool();
    if (m_cells.isEmpty()) {
        m_layoutBusy = false;
        return;
    }
    int scroll = scrollValue;
    if (pitch() * m_totalRows <= m_gridHeight)
        scroll = 0;
    const int firstRow = int(scroll / pitch());
    int first = qMax(0, (firstRow - m_visibleRows) * m_columns);
    if (inAlbum()) {
        first = qMax(1, (firstRow - m_visibleRows) * m_columns + 1);
        if (m_addCell)
            m_addCell->move(addCellX(), -scroll);
    }
    // A notch moves every cell of the pool; with updates held the content is repainted once
    // instead of each move working out what it uncovered among hundreds of siblings.
    m_contentWidget->setUpdatesEnabled(false);
    recycleCells(first);
    if (m_layoutBusy)
        queueCellsForLayout(first, scroll);
    m_contentWidget->setUpdatesEnabled(true);
}

int PvMultiPhotoArea::firstVisibleEntry() const
{
    const int slot = int(m_lastScrollValue / pitch()) * m_columns;
    return qBound(0, entryOfSlot(slot), qMax(0, entryCount() - 1));
}

void PvMultiPhotoArea::showEntryAtTop(int entry)
{
    updateMetrics();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    const int top = int(pitch() * (slotOfEntry(entry) / m_columns));
    bar->setValue(qMin(top, bar->maximum()));
    m_lastScrollValue = isScrollBarShown() ? bar->value() : 0;
    m_layoutBusy = false;
    updateVisibleCells(m_lastScrollValue);
}

void PvMultiPhotoArea::adjustCellPool()
{
    const int n = m_list.entries().size();
    const int limit = poolLimit();
    if (m_list.isFinished()) {
        if (n == 0) {
            if (!inAlbum())
                emit sigNoImage();
            return;
        }
        while (m_cells.size() > n)
            dropCell(m_cells.takeLast());
    }
    if (m_cells.size() == n || m_cells.size() == limit)
        return;
    const int firstSlot = m_cells.isEmpty() ? slotOfEntry(0) : m_cells.first()->index();
    const int slotsToEnd = slotOfEntry(n - 1) - firstSlot + 1;
    const int target = qMin(n, qMin(limit, slotsToEnd));
    if (target < 0)
        return;
    while (m_cells.size() < target) {
        const int slot = m_cells.isEmpty() ? firstSlot : m_cells.last()->index() + 1;
        makeCell(QString(), slot);
    }
    while (m_cells.size() > target)
        dropCell(m_cells.takeLast());
}

// Moves cells from one end of the pool to the other so that the pool starts at slot first. A
// jump longer than the pool re-binds each cell once, which ends in the same state as moving
// every cell once per slot crossed.
void PvMultiPhotoArea::recycleCells(int first)
{
    const int f = m_cells.first()->index();
    const int poolSize = m_cells.size();
    if (qAbs(first - f) >= poolSize) {
        const QList<PvFilesListWidget *> pool = m_cells;
        m_cells.clear();
        for (int i = 0; i < pool.size() && m_layoutBusy; ++i) {
            m_cells.append(pool.at(i));
            rebindCell(pool.at(i), first + i, false);
        }
        return;
    }
    for (int k = 1; k <= f - first && m_layoutBusy; ++k)
        rebindCell(m_cells.takeLast(), f - k, true);
    const int l = m_cells.last()->index();
    for (int k = 1; k <= first - f && m_layoutBusy; ++k)
        rebindCell(m_cells.takeFirst(), l + k, false);
}

void PvMultiPhotoArea::rebindCell(PvFilesListWidget *cell, int slot, bool toFront)
{
    m_cellsByPathStale = true;
    ensureThumbnailWorkers()->remove(cell->path());
    cell->setIndex(slot);
    cell->hide();
    const int e = entryOfSlot(slot);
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

void PvMultiPhotoArea::queueCellsForLayout(int first, int scroll)
{
    m_cellsByPathStale = true;
    ThumbnailClient *queue = ensureThumbnailWorkers();
    queue->clear();
    SlotLists lists;
    const QRect visibleArea = m_contentWidget->rect();
    const int cell = cellSize();
    for (int i = 0; i < m_cells.size() && m_layoutBusy; ++i) {
        PvFilesListWidget *widget = m_cells.at(i);
        const QPoint at = slotPosition(first + i, scroll);
        widget->setCellPos(at.x(), at.y());
        const int e = entryOfSlot(first + i);
        const bool hasEntry = e >= 0 && e < m_list.entries().size();
        if (hasEntry && widget->path() != m_list.entries().at(e).path)
            widget->setFileInfo(m_list.entries().at(e), false, false);
        const bool checked
            = hasEntry ? m_list.entries().at(e).uploadStateKnown : widget->isUploaded();
        const qint64 mtime = hasEntry ? m_list.entries().at(e).modifiedTime : 0;
        if (widget->isLoaded()) {
            widget->onUpdateWidget(false);
            if (!checked && !widget->isCloud())
                lists.uploadCheck.append(widget->path());
            continue;
        }
        if (widget->path().isEmpty())
            continue;
        const ThumbnailRequest request { widget->path(), mtime };
        const bool visible = QRect(at, QSize(cell, cell)).intersects(visibleArea);
        QList<ThumbnailRequest> &list = visible
            ? (checked ? lists.visibleChecked : lists.visibleUnchecked)
            : (checked ? lists.offscreenChecked : lists.offscreenUnchecked);
        list.append(request);
    }
    if (!m_anchorPath.isEmpty()) {
        for (PvFilesListWidget *widget : qAsConst(m_cells)) {
            if (widget->path() == m_anchorPath && !widget->isSelected())
                widget->setSelected(true);
        }
    }
    const QString tag = m_services.login.userId();
    if (!lists.uploadCheck.isEmpty())
        m_services.cloud.queueCheckFileUploaded(tag, lists.uploadCheck);
    queue->push(tag, lists.visibleUnchecked, lists.visibleChecked, lists.offscreenUnchecked,
                lists.offscreenChecked);
    m_layoutBusy = false;
}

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

QList<PvFilesListWidget *> PvMultiPhotoArea::cellsShowing(const QString &path)
{
    if (m_cellsByPathStale) {
        m_cellsByPath.clear();
        for (PvFilesListWidget *cell : qAsConst(m_cells))
            m_cellsByPath.insert(cell->path(), cell);
        m_cellsByPathStale = false;
    }
    return m_cellsByPath.values(path);
}

QImage PvMultiPhotoArea::brokenPictureImage() const
{
    const int cell = cellSize();
    const auto *style = qobject_cast<const PhotoStyle *>(QApplication::style());
    PhotoSkinResourceLoader *loader = style ? style->resourceLoader() : nullptr;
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
    if (!shown || shown->isNull())
        shown = QSharedPointer<QImage>::create(brokenPictureImage());
    const bool selectedOnlyOne = m_selection.size() == 1;
    for (PvFilesListWidget *cell : cellsShowing(path)) {
        const bool selected = m_selection.contains(path);
        const int e = entryOfSlot(cell->index());
        const bool hasEntry
            = e >= 0 && e < m_list.entries().size() && m_list.entries().at(e).path == path;
        QSize pictureSize = size;
        if (pictureSize.isEmpty() && hasEntry && m_list.entries().at(e).width > 0
            && m_list.entries().at(e).height > 0)
            pictureSize = QSize(m_list.entries().at(e).width, m_list.entries().at(e).height);
        cell->setUploaded(hasEntry ? m_list.entries().at(e).uploaded : cell->isUploaded());
        cell->setSelected(selected);
        cell->setThumbnail(shown, pictureSize, selected && selectedOnlyOne);
    }
}

void PvMultiPhotoArea::onCheckBoxClicked(bool checked, const FuncGuidePictureInfo &info)
{
    // A cell reports its own path in the record.
    const QString path = info.path;
    if (path.isEmpty())
        return;
    if (!checked) {
        unselectPath(path);
        forgetInfo(path);
        if (m_selectedInfos.empty() && m_selection.isEmpty())
            emit updateFuncGuideArea(m_selectedInfos);
    } else {
        selectPath(path, true);
        const auto known = std::find_if(
            m_selectedInfos.begin(), m_selectedInfos.end(),
            [&path](const FuncGuidePictureInfo &selected) { return selected.path == path; });
        if (known == m_selectedInfos.end()) {
            if (int(m_selectedInfos.size()) < kMaxSelected) {
                FuncGuidePictureInfo added = info;
                added.path = path;
                m_selectedInfos.push_back(added);
            }
        } else {
            if (known->image.isNull())
                known->image = info.image;
            known->uploaded = info.uploaded;
        }
    }
    if (m_selection.isEmpty())
        m_selectedInfos.clear();
    m_anchorPath = m_selection.isEmpty() ? QString() : m_selection.first();
    emit updateFuncGuideArea(m_selectedInfos);
}

void PvMultiPhotoArea::forgetInfo(const QString &path)
{
    m_selectedInfos.erase(std::remove_if(m_selectedInfos.begin(), m_selectedInfos.end(),
                                         [&path](const FuncGuidePictureInfo &selected) {
                                             return selected.path == path;
                                         }),
                          m_selectedInfos.end());
}

int PvMultiPhotoArea::entryIndexOf(const QString &path) const
{
    return m_list.indexOf(path);
}

// A click on a cell's body: a plain click selects that picture alone and starts a range, a
// shift-click selects the entries from the range's start to it, in list order.
void PvMultiPhotoArea::onSetChecked(const QString &path, bool shift)
{
    PvFilesListWidget *clicked = cellsShowing(path).value(0);
    if (clicked)
        scrollCellIntoView(clicked);
    if (!shift) {
        m_anchorPath = path;
        m_rangeEndPath.clear();
    }
    if (m_anchorPath.isEmpty() || entryIndexOf(m_anchorPath) < 0)
        return;
    if (shift) {
        if (clicked)
            clicked->setSelected(false);
        m_rangeEndPath = path;
        m_selection.clear();
        const int a = entryIndexOf(m_anchorPath);
        const int b = entryIndexOf(path);
        if (b >= 0) {
            for (int e = qMin(a, b); e <= qMax(a, b); ++e) {
                if (!selectPath(m_list.entries().at(e).path, false))
                    break;
            }
        }
        emit checkedChanged(m_selection.size());
        applyRangeSelection();
        return;
    }
    clearSelection();
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (cell != clicked && cell->isSelected())
            cell->setSelected(false);
    }
    if (clicked && !clicked->isSelected())
        clicked->setSelected(true);
    selectPath(path, false);
    // The toolbar's box must leave "all" here, or cells drawn again would select themselves.
    emit checkedChanged(m_selection.size());
}

void PvMultiPhotoArea::scrollCellIntoView(PvFilesListWidget *cell)
{
    const QRect shown = cell->visibleRegion().boundingRect();
    const int hidden = cell->height() - shown.height();
    if (hidden <= 0 || !isScrollBarShown())
        return;
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    bar->setValue(cell->y() < 0 ? bar->value() - hidden : bar->value() + hidden);
}

void PvMultiPhotoArea::applyRangeSelection()
{
    if (m_anchorPath.isEmpty() || m_rangeEndPath.isEmpty())
        return;
    const int a = entryIndexOf(m_anchorPath);
    const int b = entryIndexOf(m_rangeEndPath);
    const int lo = qMin(a, b);
    const int hi = qMax(a, b);
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        const int e = entryOfSlot(cell->index());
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

void PvMultiPhotoArea::rubberBandSelect(const QRect &rect, bool toggle)
{
    if (!rect.isValid())
        return;
    QStringList vanished;
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (!cell->isValidFile()) {
            if (!cell->path().isEmpty())
                vanished.append(cell->path());
            continue;
        }
        const RubberBandEffect effect = rubberBandEffect(
            rect, cell->geometry(), toggle, m_bandStartSelection.contains(cell->path()));
        if (effect != RubberBandEffect::Unchanged)
            cell->setSelected(effect == RubberBandEffect::Select);
    }
    for (const QString &path : qAsConst(vanished))
        removePicture(path);
}

bool PvMultiPhotoArea::isCurrentUser(const QString &userId) const
{
    return !userId.isEmpty() && userId == m_services.login.userId();
}

void PvMultiPhotoArea::onCheckFileUploadedFinish(const QString &userId,
                                                 const QMap<QString, bool> &results)
{
    if (!isCurrentUser(userId))
        return;
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        const auto found = results.constFind(cell->path());
        if (found != results.constEnd())
            cell->setUploaded(found.value());
    }
    for (PictureEntry &entry : m_list.entries()) {
        const auto found = results.constFind(entry.path);
        if (found == results.constEnd())
            continue;
        entry.uploaded = found.value();
        entry.uploadStateKnown = true;
    }
}

void PvMultiPhotoArea::refreshUploadStates()
{
    bool isNumber = false;
    const qint64 number = m_list.key().toLongLong(&isNumber, 10);
    if (isNumber && number >= 0)
        return;
    for (PictureEntry &entry : m_list.entries()) {
        entry.uploaded = false;
        entry.uploadStateKnown = false;
    }
    QStringList paths;
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        cell->setUploaded(false);
        paths.append(cell->path());
    }
    if (m_services.login.isLogined())
        m_services.cloud.queueCheckFileUploaded(m_services.login.userId(), paths);
}

void PvMultiPhotoArea::onFileUploadTaskState(const QString &tag, const QString &path, int state)
{
    if (!isCurrentUser(tag))
        return;
    const QString nativePath = QDir::toNativeSeparators(path);
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->updateUploadTaskState(tag, nativePath, state);
}

void PvMultiPhotoArea::onFileDownloadTaskState(const QString &tag, qint64 fileId, int state)
{
    if (!isCurrentUser(tag))
        return;
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->updateDownloadTaskState(tag, fileId, state);
}

void PvMultiPhotoArea::onPackageTaskState(const QString &tag, int state)
{
    if (!isCurrentUser(tag))
        return;
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->updatePackageTaskState(tag, state);
}

void PvMultiPhotoArea::onPicSizeGet(const QString &path, const QSize &size)
{
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (cell->path() == path)
            cell->setPictureSize(size);
    }
    for (PictureEntry &entry : m_list.entries()) {
        if (entry.path == path) {
            entry.width = size.width();
            entry.height = size.height();
        }
    }
}

void PvMultiPhotoArea::removePicture(const QString &path)
{
    const int index = entryIndexOf(path);
    if (index >= 0)
        m_list.entries().removeAt(index);
    unselectPath(path);
    forgetInfo(path);
    if (m_cells.isEmpty())
        return;
    sweepCells();
    m_layoutBusy = false;
    updateVisibleCells(m_lastScrollValue);
}

// Matches the pool with the entries again from its first slot: cells past the end are cleared,
// cells of local entries whose file is gone are dropped with their entry (the cells after them
// move up one slot), and cells that show another entry than their slot's take it.
void PvMultiPhotoArea::sweepCells()
{
    m_cellsByPathStale = true;
    ThumbnailClient *queue = ensureThumbnailWorkers();
    const int firstSlot = m_cells.first()->index();
    int slot = firstSlot;
    for (int i = 0; i < m_cells.size();) {
        PvFilesListWidget *cell = m_cells.at(i);
        const int e = entryOfSlot(slot);
        if (e >= m_list.entries().size()) {
            queue->remove(cell->path());
            cell->reset();
            cell->hide();
        } else if (e >= 0) {
            const QString entryPath = m_list.entries().at(e).path;
            if (!isCloudFileId(entryPath) && !QFileInfo(entryPath).isFile()) {
                m_list.entries().removeAt(e);
                queue->remove(cell->path());
                cell->reset();
                cell->hide();
                m_cells.removeAt(i);
                cell->deleteLater();
                continue;
            }
            if (cell->path() != entryPath) {
                queue->remove(cell->path());
                cell->reset();
                cell->setPath(entryPath);
            }
        }
        cell->setIndex(slot);
        ++i;
        ++slot;
    }
}

void PvMultiPhotoArea::removeEntryAt(int index)
{
    if (index >= 0 && index < m_list.entries().size())
        m_list.entries().removeAt(index);
}

void PvMultiPhotoArea::renameSelectedPicture(const QString &newPath)
{
    m_cellsByPathStale = true;
    QString old;
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (cell->isSelected()) {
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
    const int selected = m_selection.indexOf(old);
    if (selected >= 0)
        m_selection[selected] = newPath;
    bool infoChanged = false;
    for (FuncGuidePictureInfo &info : m_selectedInfos) {
        if (info.path == old) {
            info.path = newPath;
            info.name = QFileInfo(newPath).fileName();
            infoChanged = true;
        }
    }
    if (infoChanged)
        emit updateFuncGuideArea(m_selectedInfos);
}

// A release on the grid's empty space clears the selection, unless it ends a rubber band; a
// right release also asks for the empty-area menu.
bool PvMultiPhotoArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentWidget && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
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
    if (!m_list.key().isEmpty() && DroppedPictures::offersPicture(event->mimeData()))
        event->acceptProposedAction();
}

void PvMultiPhotoArea::dropEvent(QDropEvent *event)
{
    const QStringList paths = DroppedPictures::picturePaths(event->mimeData());
    if (!paths.isEmpty()) {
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
        m_list.clearFileToSelect();
        m_anchorPath = path;
        const int row = slotOfEntry(e) / m_columns;
        QScrollBar *bar = m_scrollArea->verticalScrollBar();
        const int top = int(pitch() * row);
        if (top + cellSize() > bar->value() + m_gridHeight || top < bar->value())
            bar->setValue(top);
        m_layoutBusy = false;
        updateVisibleCells(bar->value());
        return;
    }
}

bool PvMultiPhotoArea::selectPath(const QString &path, bool notify)
{
    const int before = m_selection.size();
    const SelectionRules::CapResult result = SelectionRules::addWithinCap(m_selection, path);
    if (result == SelectionRules::CapResult::RefusedNew)
        m_services.cellHost.showTimedTip(
            QCoreApplication::translate("PvMultiPhotoView", "Up to 500 pictures can be selected"));
    if (result != SelectionRules::CapResult::Added)
        return false;
    if (notify && m_selection.size() != before)
        emit checkedChanged(m_selection.size());
    return true;
}

void PvMultiPhotoArea::unselectPath(const QString &path)
{
    if (!m_selection.removeOne(path))
        return;
    emit checkedChanged(m_selection.size());
}

void PvMultiPhotoArea::clearSelection()
{
    m_selection.clear();
    m_selectedInfos.clear();
}

void PvMultiPhotoArea::setAllChecked(bool checked)
{
    clearSelection();
    if (checked) {
        for (const PictureEntry &entry : qAsConst(m_list.entries())) {
            if (!selectPath(entry.path, false))
                break;
        }
    }
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->setSelected(checked && m_selection.contains(cell->path()));
    emit checkedChanged(m_selection.size());
    m_rangeEndPath.clear();
    m_anchorPath.clear();
}

// The flights start in one pass; an animation group would take the cells' animations from them.
void PvMultiPhotoArea::paintDragStack(QPainter *painter, const QString &draggedPath)
{
    const int stackEdge = MultiHelper::smallThumbnailSize();
    const int thumbnailEdge = int(stackEdge - dpiScaled(16));
    qreal angle = -5;
    QList<QPropertyAnimation *> flights;
    for (PvFilesListWidget *cell : qAsConst(m_cells)) {
        if (!cell->isSelected() || cell->path() == draggedPath)
            continue;
        const QImage thumbnail = cell->thumbnailScaled(thumbnailEdge);
        if (!thumbnail.isNull()) {
            const QImage tilted
                = thumbnail.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
            painter->drawImage(
                QPoint((stackEdge - tilted.width()) / 2, (stackEdge - tilted.height()) / 2),
                tilted);
            angle = -angle;
        }
        flights.append(cell->prepareDrag());
    }
    for (QPropertyAnimation *flight : qAsConst(flights))
        flight->start();
}

void PvMultiPhotoArea::finishDrag()
{
    for (PvFilesListWidget *cell : qAsConst(m_cells))
        cell->onDragFinished();
}

QList<QPair<qint64, QString>> PvMultiPhotoArea::selectedCloudFiles() const
{
    QList<QPair<qint64, QString>> files;
    const int kind = currentKind();
    if (kind != kAllCloudKind && kind != kCloudAlbumKind)
        return files;
    for (const QString &path : m_selection) {
        qint64 id = 0;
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
        bar->setValue(bar->value() - event->angleDelta().y());
    }
    event->accept();
}

void PvMultiPhotoArea::onValueChanged(int value)
{
    if (!isScrollBarShown())
        return;
    m_lastScrollValue = value;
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
    if (!m_list.entries().isEmpty() && !m_cells.isEmpty())
        updateVisibleCells(m_lastScrollValue);
}
