/*
 * Shows the pictures of the source the user picked, on two nested page stacks. The outer stack
 * switches between the top page, a full empty page and the iCloud guide; the inner one, inside the
 * top page, between grid, recent pictures, another empty page and a loading page. onClicked
 * records kind, folder and album id, which the refresh, empty-page, menu and paste code read
 * later, so the three have to change together. Mouse events that reach the pane itself go through
 * its own event filter and become a rubber-band selection.
 */
#include "browser/view/PvMiddleWidget.h"

#include "actions/menus/PvCommonMenu.h"
#include "actions/menus/PvMultiMenuWidget.h"
#include "actions/menus/PvPasteMenu.h"
#include "actions/panel/PvICloudGuideWidget.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "browser/overlays/PvPaintRectWidget.h"
#include "browser/recent/PvRecentArea.h"
#include "browser/recent/RecentPageServices.h"
#include "browser/recent/RecentServices.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/DragCursorPixmap.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/GridMetrics.h"
#include "image/model/ImageWrapper.h"
#include "platform/files/LocalAvailability.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/PLoadingWidget.h"
#include "system/icloud/ICloudMgr.h"

#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Kinds of source as onClicked receives them and m_kind keeps them. The same numbers go on to the
// toolbar and the grid.
constexpr int kAllPictures = 0;
constexpr int kThePc = 1;
constexpr int kAllCloud = 2;
constexpr int kICloud = 3;
constexpr int kCloudAlbums = 4;
constexpr int kCloudAlbum = 5;
constexpr int kFolder = 101;
constexpr int kTopMargin = 16;
constexpr int kLeftMargin = 20;
constexpr int kToolbarSpacing = 10;
// The toolbar's time filter index at which "all pictures" means the recent page instead of the
// grid.
constexpr int kRecentTimeFilter = 1;
// The dragged picture sits this far inside the drag cursor's frame.
constexpr int kDragInset = 16;
// A band smaller than this both ways is a shaky click, not a selection.
constexpr int kBandThreshold = 5;
// The empty page's modes.
constexpr int kNoPicture = 0;
constexpr int kNoPictureTakesDrops = 1;
constexpr int kNoCloudAlbum = 2;
constexpr int kNoCloudPicture = 3;
constexpr int kNetworkFailed = 4;

} // namespace

PvMiddleWidget::PvMiddleWidget(const BrowserServices &services, GridHost &gridHost,
                               CellHost &cellHost, TopMenuHost &menuHost, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_menuHost(menuHost)
{
    m_outerStack = new QStackedLayout(this);
    // Pages are addressed by index, so the order of the addWidget calls has to match TopPage,
    // OuterEmptyPage and BottomPage.
    m_outerStack->addWidget(buildTopPage(services, gridHost, cellHost));
    m_outerEmptyPage = new PvNoImageLabel(nullptr, this);
    m_outerEmptyPage->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_NoImageWidget"));
    m_outerStack->addWidget(m_outerEmptyPage);
    connect(m_outerEmptyPage, &PvNoImageLabel::addPhotoToCloud, this,
            &PvMiddleWidget::addPhotoToCloud);
    auto *bottom = new QWidget;
    bottom->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_BottomWidget"));
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setAlignment(Qt::AlignCenter);
    bottomLayout->setSpacing(0);
    m_iCloudGuide = new PvICloudGuideWidget(bottom);
    bottomLayout->addWidget(m_iCloudGuide);
    m_outerStack->addWidget(bottom);
    // Connected once the pages are in: a QStackedLayout makes its first page current and signals
    // it, which would otherwise emit showFuncGuideArea from the constructor.
    connect(m_outerStack, &QStackedLayout::currentChanged, this, &PvMiddleWidget::onCurrentChanged);
    // Without a skin table there is no band: onBandPress then starts no selection, and every use
    // of m_rubberBand has to allow for null.
    if (services.skinTable) {
        m_rubberBand = new PvPaintRectWidget(*services.skinTable, this);
        m_rubberBand->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_RubberBand"));
    }
    // The pane watches itself, so eventFilter sees its mouse events before the ordinary handlers
    // do.
    installEventFilter(this);
}

// Builds the top page with its inner stack. The toolbar and the recent page are left out here and
// put in later by addToolbar and addRecentPage, through m_topColumn and m_innerStack.
QWidget *PvMiddleWidget::buildTopPage(const BrowserServices &services, GridHost &gridHost,
                                      CellHost &cellHost)
{
    auto *top = new QWidget;
    top->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_TopWidget"));
    auto *column = new QVBoxLayout(top);
    m_topColumn = column;
    column->setContentsMargins(dpiScaled(kLeftMargin), dpiScaled(kTopMargin), 0, 0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->setSpacing(0);
    // This gap ends up below the toolbar, which addToolbar inserts at index 0.
    column->addSpacing(dpiScaled(kToolbarSpacing));
    m_innerStack = new QStackedLayout;
    column->addLayout(m_innerStack);
    GridServices gridServices { services.formats, services.cloud, services.login,
                                gridHost,         cellHost,       services.thumbnails };
    gridServices.search = services.search;
    gridServices.thumbnailService = services.thumbnailService;
    if (services.recent) {
        gridServices.classifier = &services.recent->classifier;
        gridServices.uploads = &services.recent->uploads;
    }
    m_grid = new PvMultiPhotoArea(gridServices, nullptr, false);
    m_innerStack->addWidget(m_grid);
    // Holds the RecentPage index until addRecentPage puts the real page there. Without it the
    // empty and loading pages would sit one index too low.
    m_innerStack->addWidget(new QWidget);
    m_innerEmptyPage = new PvNoImageLabel;
    m_innerEmptyPage->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_InnerNoImageWidget"));
    m_innerEmptyPage->setMode(kNoPicture);
    m_innerStack->addWidget(m_innerEmptyPage);
    m_innerStack->addWidget(buildLoadingPage());
    connect(m_grid, &PvMultiPhotoArea::doubleClicked, this, &PvMiddleWidget::onDoubleClicked);
    connect(m_grid, &PvMultiPhotoArea::sigNoImage, this, &PvMiddleWidget::onNoImage);
    connect(m_grid, &PvMultiPhotoArea::sigImagesArrived, this, &PvMiddleWidget::onImagesArrived);
    connect(m_grid, &PvMultiPhotoArea::sigNetWorkFailed, this,
            &PvMiddleWidget::onShowNetworkFaildPage);
    connect(m_grid, &PvMultiPhotoArea::loadingVisible, this, &PvMiddleWidget::onSetLoadingVisible);
    connect(m_grid, &PvMultiPhotoArea::rightClickEmpty, this, &PvMiddleWidget::onRightClickEmpty);
    connect(m_grid, &PvMultiPhotoArea::checkedChanged, this, &PvMiddleWidget::onCheckedChanged);
    return top;
}

// Adds the toolbar once; a second call, or one without toolbar services, does nothing. The end of
// the method asks the recent page whether it has pictures, so addRecentPage has to run earlier for
// the time filter to be left alone.
void PvMiddleWidget::addToolbar(ToolbarHost &host)
{
    if (m_toolbar || !m_services.toolbar)
        return;
    m_toolbar = new PvToolBarWidget(*m_services.toolbar, host, *this, m_services.formats, this);
    m_topColumn->insertWidget(0, m_toolbar);
    // A toolbar that needs 600 makes the pane ask for 600 + 20 + 5 + 20 = 645 at 100% scaling.
    setMinimumWidth(m_toolbar->minimumWidth() + dpiScaled(kLeftMargin) + dpiScaled(5)
                    + dpiScaled(kLeftMargin));
    connect(m_toolbar, &PvToolBarWidget::checkedAll, this, &PvMiddleWidget::onCheckedAll);
    connect(m_toolbar, &PvToolBarWidget::scaledChanged, this, &PvMiddleWidget::onSlider);
    connect(m_toolbar, &PvToolBarWidget::filterStatusChanged, this,
            &PvMiddleWidget::onFilterStatusChanged);
    // Without recent pictures all pictures open on "all time".
    if (!m_recent || m_recent->isEmpty())
        m_toolbar->resetTimeFilter();
}

// Swaps the placeholder for the recent page, once. Taking the old widget out before inserting at
// the same index leaves the pages behind it where they were.
void PvMiddleWidget::addRecentPage(RecentHost &host, CellHost &cellHost)
{
    if (m_recent || !m_services.recent)
        return;
    const RecentPageServices &page = *m_services.recent;
    const RecentServices services {
        m_services.cloud, m_services.login, m_services.thumbnails,      cellHost, host, page.store,
        page.classifier,  page.uploads,     m_services.thumbnailService
    };
    m_recent = new PvRecentArea(services, nullptr);
    QWidget *slot = m_innerStack->widget(RecentPage);
    m_innerStack->removeWidget(slot);
    // removeWidget only takes the widget out of the layout, so it has to be deleted by hand.
    delete slot;
    m_innerStack->insertWidget(RecentPage, m_recent);
    connect(m_recent, &PvRecentArea::doubleClicked, this, &PvMiddleWidget::onDoubleClicked);
    connect(m_recent, &PvRecentArea::checkedChanged, this, &PvMiddleWidget::onCheckedChanged);
    connect(m_recent, &PvRecentArea::showNoImageWidget, this, &PvMiddleWidget::onNoImage);
    connect(m_recent, &PvRecentArea::rightClickEmpty, this, &PvMiddleWidget::onRightClickEmpty);
}

QWidget *PvMiddleWidget::buildLoadingPage()
{
    auto *page = new QWidget;
    page->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_LoadingWidget"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(0);
    m_loading = new PLoadingWidget(page, tr("loading..."));
    layout->addWidget(m_loading);
    return page;
}

int PvMiddleWidget::outerIndex() const
{
    return m_outerStack->currentIndex();
}

int PvMiddleWidget::innerIndex() const
{
    return m_innerStack->currentIndex();
}

void PvMiddleWidget::setOuterPage(int index)
{
    if (m_outerStack->currentIndex() != index)
        m_outerStack->setCurrentIndex(index);
}

// The selection of the page in view. Empty and loading pages give an empty list, so a selection
// left on a hidden page is not acted on.
QStringList PvMiddleWidget::selectedFiles() const
{
    if (innerIndex() == RecentPage && m_recent)
        return m_recent->selectedFiles();
    return innerIndex() == GridPage ? m_grid->selectedFiles() : QStringList();
}

// Switches the pane to a source. The state is recorded first, then the old page is emptied, and
// only then is a new page chosen and filled. For a cloud album the path carries its id in decimal.
void PvMiddleWidget::onClicked(const QString &path, const QString &name, int kind)
{
    m_kind = kind;
    m_folder = kind == kThePc || kind == kFolder ? path : QString();
    // The iCloud folder is looked up on every click instead of taken from path, and may come back
    // empty.
    if (kind == kICloud)
        m_folder = ICloudMgr::instance()->iCloudPhotosFolder();
    // 0 means all cloud pictures, a positive id one album, -1 no album at all. For a cloud album
    // the path "42" gives 42, and text that is no number falls back to -1.
    m_albumId = kind == kAllCloud ? 0 : -1;
    if (kind == kCloudAlbum) {
        bool ok = false;
        const qint64 id = path.toLongLong(&ok, 10);
        m_albumId = ok ? id : -1;
    }
    // sourceName reads m_kind and m_albumId, so both have to be set by now.
    MultiHelper::reportAlbumActionEvent(QStringLiteral("show"), sourceName(path), QString());
    // Done while the old page is still current: dropSelection finds the page to uncheck by
    // innerIndex.
    m_grid->stopListing();
    dropSelection();
    if (m_toolbar)
        m_toolbar->setSourceKind(kind, name);
    // Without its folder on this system the iCloud Photos source can only tell how to get it.
    if (kind == kICloud && m_folder.isEmpty()) {
        setOuterPage(BottomPage);
        return;
    }
    // Shown before the branches below, because they work on the inner stack; onNoImage or
    // showOuterEmptyPage may still move on to the outer empty page.
    setOuterPage(TopPage);
    if (kind == kAllPictures) {
        showAllPictures(false);
        return;
    }
    if (kind == kCloudAlbums) {
        // Logged out, the pane asks for a login and stays on the top page.
        if (!m_services.login.isLogined()) {
            emit loginRequested();
            return;
        }
        showOuterEmptyPage(kNoCloudAlbum);
        return;
    }
    m_innerStack->setCurrentIndex(GridPage);
    if (kind == kAllCloud || kind == kCloudAlbum) {
        m_grid->showCloudPhotos(m_albumId);
        return;
    }
    // For iCloud the folder looked up above replaces the path, which onUpdateArea passes empty.
    m_grid->loadLocalFolder(kind == kICloud ? m_folder : path, kind, false);
    if (kind == kFolder)
        emit updateGuideArea(path);
}

// Shows all pictures on the grid, or the recent page when the time filter stands on recent. Only
// the grid uses refresh; the recent page is refreshed either way.
void PvMiddleWidget::showAllPictures(bool refresh)
{
    if (!m_toolbar || m_toolbar->filterIndex(PvToolBarWidget::TimeFilter) != kRecentTimeFilter) {
        m_innerStack->setCurrentIndex(GridPage);
        m_grid->loadLocalFolder(QString(), kAllPictures, refresh);
        return;
    }
    // onNoImage goes by m_kind, which for all pictures gives the inner empty page and leaves the
    // toolbar in view.
    if (!m_recent || m_recent->isEmpty()) {
        onNoImage();
        return;
    }
    m_grid->stopListing();
    // The panel counts the pictures of the current page when the refresh and the unchecking
    // tell it to update: the recent page has to be that page by then.
    m_innerStack->setCurrentIndex(RecentPage);
    m_recent->refresh();
    m_recent->setAllChecked(false);
    // fitPagesToPane skips an empty recent page, so one that was empty at the last resize still
    // has an old size. It is fitted here, before relayout places the cells by it.
    fitPagesToPane();
    m_recent->relayout();
}

void PvMiddleWidget::onFilterStatusChanged()
{
    showAllPictures(false);
}

// Applies the select-all box to the page in view, then passes the state on even if that page has
// no pictures.
void PvMiddleWidget::onCheckedAll(bool checked)
{
    if (innerIndex() == RecentPage && m_recent)
        m_recent->setAllChecked(checked);
    else if (innerIndex() == GridPage)
        m_grid->setAllChecked(checked);
    emit checkedAll(checked);
}

// Carries a rename or removal of a picture over to the page in view without listing the source
// again. Other kinds of change are ignored, and so is everything while the outer empty page is up.
void PvMiddleWidget::onImageInfoChanged(QSharedPointer<ImageWrapper> picture, ImageChangeType type)
{
    if (!picture || outerIndex() == OuterEmptyPage)
        return;
    const QString path = QDir::toNativeSeparators(picture->filePath());
    const bool recentShown = m_recent && innerIndex() == RecentPage;
    // For /p/b.jpg with the previous name a.jpg, the recent page is told to turn /p/a.jpg into
    // /p/b.jpg. The grid gets the new path alone and applies it to its selected picture.
    if (type == ImageRenamed) {
        // The picture keeps only the name it had before, in the same folder.
        const QString previous = QDir::toNativeSeparators(
            QFileInfo(picture->filePath()).dir().filePath(picture->previousFileName()));
        if (recentShown)
            m_recent->renamePicture(previous, path);
        else
            m_grid->renameSelectedPicture(path);
    } else if (type == ImageRemoved) {
        if (recentShown)
            m_recent->removePicture(path, 0);
        else
            m_grid->removePicture(path);
    } else {
        return;
    }
    update();
}

void PvMiddleWidget::onCheckedChanged(int count)
{
    if (m_toolbar)
        m_toolbar->setCheckedCount(count);
}

// Another source starts with nothing selected; the select-all box must not carry the last
// source's state over to pictures the user has not seen yet.
void PvMiddleWidget::dropSelection()
{
    if (innerIndex() == RecentPage && m_recent)
        m_recent->setAllChecked(false);
    else if (innerIndex() == GridPage)
        m_grid->setAllChecked(false);
    emit checkedAll(false);
    if (m_toolbar)
        m_toolbar->updateSelectState(true);
}

// Opens a folder, or all pictures when folder is empty, on an inner page the caller picks. Unlike
// onClicked it neither reports usage nor tells the toolbar about a new source.
void PvMiddleWidget::showFolderPage(int innerIndex, const QString &folder)
{
    // Has to come before the inner page changes, since it unchecks the page that is current.
    dropSelection();
    // The page is no album's any more, as when its row is clicked: menus and the panel treat
    // its pictures as local.
    m_kind = folder.isEmpty() ? kAllPictures : kFolder;
    m_albumId = -1;
    setOuterPage(TopPage);
    m_innerStack->setCurrentIndex(innerIndex);
    m_folder = folder;
    if (!folder.isEmpty()) {
        m_grid->loadLocalFolder(folder, kThePc, false);
        return;
    }
    if (!m_recent)
        return;
    m_recent->refresh();
    // An empty recent page is neither fitted nor laid out; the page the caller picked simply
    // stays.
    if (!m_recent->isEmpty()) {
        m_recent->setAllChecked(false);
        fitPagesToPane();
        m_recent->relayout();
    }
}

// Opens a picture in the viewer, at once or after its download. A path that is no existing file
// ends in a tip.
void PvMiddleWidget::onDoubleClicked(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        emit showTip(tr("this picture isn't exist"));
        return;
    }
    // A file whose content a sync client has not brought to the disk yet opens once the client
    // reports it downloaded; the viewer would block reading it otherwise.
    if (!platform::isFileLocallyAvailable(path)) {
        // One file waits at a time: a second double-click on another undownloaded picture replaces
        // the first, which then no longer opens by itself.
        m_pendingICloudFile = path;
        // The answer comes back by method name, so this string has to keep the method's exact
        // spelling.
        ICloudMgr::instance()->checkFilesDownloadedAsync({ path }, this,
                                                         QStringLiteral("onLoaclFileDownloaded"));
        return;
    }
    m_services.controller.openPicture(path);
}

void PvMiddleWidget::onImageFilePathChanged(const QString &path)
{
    onDoubleClicked(path);
}

// Reports about other files are ignored and leave the waiting file in place.
void PvMiddleWidget::onLoaclFileDownloaded(const QString &, const QStringList &downloaded,
                                           const QStringList &)
{
    if (m_pendingICloudFile.isEmpty() || !downloaded.contains(m_pendingICloudFile))
        return;
    const QString path = m_pendingICloudFile;
    // Cleared before opening, so that a repeated report does not open the picture twice.
    m_pendingICloudFile.clear();
    m_services.controller.openPicture(path);
}

void PvMiddleWidget::showOuterEmptyPage(int mode)
{
    m_outerEmptyPage->setMode(mode);
    setOuterPage(OuterEmptyPage);
}

// Picks the empty page for the current source, going by m_kind alone. Callers therefore have to
// set m_kind before a listing can report that it found nothing.
void PvMiddleWidget::onNoImage()
{
    switch (m_kind) {
    case kAllPictures:
        // The outer stack stays on the top page here, so onCurrentChanged does not fire and the
        // guide area has to be hidden explicitly.
        m_innerStack->setCurrentIndex(InnerEmptyPage);
        emit showFuncGuideArea(false);
        return;
    case kAllCloud:
        showOuterEmptyPage(kNoCloudPicture);
        return;
    case kThePc:
    case kICloud:
    case kFolder:
        showOuterEmptyPage(kNoPictureTakesDrops);
        return;
    // Reached by the cloud albums, whose empty page is the plain one.
    default:
        showOuterEmptyPage(kNoPicture);
    }
}

// Only while the empty page stands for the folder the grid watches: another source may have
// taken the page since.
void PvMiddleWidget::onImagesArrived()
{
    // Both sides are compared with native separators, so that the same folder written with other
    // slashes still matches.
    if (outerIndex() != OuterEmptyPage || m_folder.isEmpty()
        || QDir::toNativeSeparators(m_folder) != m_grid->folderKey())
        return;
    setOuterPage(TopPage);
    m_innerStack->setCurrentIndex(GridPage);
}

void PvMiddleWidget::onShowCreatAlbumGuide()
{
    if (!m_services.login.isLogined()) {
        emit loginRequested();
        return;
    }
    showOuterEmptyPage(kNoCloudAlbum);
}

// A failed request while logged out leads to the login, not to the network page.
void PvMiddleWidget::onShowNetworkFaildPage()
{
    if (!m_services.login.isLogined()) {
        emit loginRequested();
        return;
    }
    showOuterEmptyPage(kNetworkFailed);
}

// Hiding acts only while the loading page is still current. If another page was chosen during the
// load, the end of the load does not push it aside.
void PvMiddleWidget::onSetLoadingVisible(bool on)
{
    if (on && m_innerStack->currentIndex() != LoadingPage)
        m_innerStack->setCurrentIndex(LoadingPage);
    else if (!on && m_innerStack->currentIndex() == LoadingPage)
        m_innerStack->setCurrentIndex(GridPage);
}

// Every outer page except the top one hides the guide area.
void PvMiddleWidget::onCurrentChanged(int index)
{
    emit showFuncGuideArea(index == TopPage);
}

// Applies a slider step as cell size. A mode out of range is clamped: -1 gives 88 and 7 gives 221.
void PvMiddleWidget::onSlider(int mode)
{
    static constexpr int kSizes[] = { 88, 128, 221 };
    // The rows change with the size: the picture first in view is what the user keeps looking at.
    const int firstShown = m_grid->firstVisibleEntry();
    // The size is a shared setting that the layouts read, so it has to change before either page
    // is laid out again.
    MultiHelper::setCachedThumbnailCellSize(kSizes[qBound(0, mode, 2)]);
    if (innerIndex() == RecentPage && m_recent)
        m_recent->relayout();
    if (innerIndex() != GridPage)
        return;
    // The grid is laid out anew first; only then does the remembered picture have a new row to
    // scroll to.
    emit m_grid->sigUpdateWidget(false);
    m_grid->showEntryAtTop(firstShown);
}

// Runs a whole drag of the selection, from building the file URLs to refreshing the page after the
// drop. It returns only when the drag is over.
void PvMiddleWidget::onDragMove(PvFilesListWidget *cell, const QPoint &hotSpot)
{
    if (!cell)
        return;
    m_reloadAfterDrag = true;
    // Taken before the drag, because the check after it needs the paths as they were.
    const QStringList paths = selectedFiles();
    const QImage image
        = cell->thumbnailScaled(MultiHelper::smallThumbnailSize() - dpiScaled(kDragInset));
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // setMimeData hands this object to the drag, which deletes it.
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    QDrag drag(this);
    drag.setMimeData(mime);
    drag.setHotSpot(hotSpot);
    drag.setPixmap(dragPixmap(cell->path(), image, paths.size()));
    drag.exec(Qt::MoveAction);
    // A drop target that moved pictures away leaves the page out of date; a move that this
    // program's own drop started reloads when its thread ends.
    const bool moved = std::any_of(paths.cbegin(), paths.cend(),
                                   [](const QString &path) { return !QFileInfo::exists(path); });
    // Nothing left the disk, as after a cancelled drag or a copy, so the listing is kept and only
    // the drag state ends.
    if (!moved) {
        m_grid->finishDrag();
        emit dragFinished();
    } else if (m_reloadAfterDrag) {
        m_reloadAfterDrag = false;
        onUpdateArea();
    }
}

// The grid is passed along only when it is the page in view; a drag from the recent page gets
// null.
QPixmap PvMiddleWidget::dragPixmap(const QString &path, const QImage &image, int count)
{
    PvMultiPhotoArea *stackGrid = innerIndex() == GridPage ? m_grid : nullptr;
    return DragCursorPixmap(m_services.skinTable).paint(path, image, count, stackGrid);
}

// Usage records name the kind of place a picture came from. Linux paths carry no drive letter,
// so a folder outside the three known places is "other" rather than its whole path.
QString PvMiddleWidget::sourceName(const QString &path) const
{
    // The album id is tested before the kind and the path, since a cloud source has no folder to
    // compare. An album whose id could not be read is -1 and falls through to the path tests.
    if (m_albumId == 0)
        return QStringLiteral("cloud");
    if (m_albumId > 0 || (m_albumId < 0 && m_kind == kCloudAlbums))
        return QStringLiteral("cloud album");
    if (m_kind == kAllPictures)
        return QStringLiteral("whole");
    if (m_kind == kICloud)
        return QStringLiteral("iCloud");
    // Without a path of its own the source is named by the folder the grid holds.
    const QString p = path.isEmpty() ? m_grid->folderKey() : path;
    if (p.isEmpty())
        return QString();
    const auto contains = [&p](QStandardPaths::StandardLocation location) {
        const QString root = QStandardPaths::writableLocation(location);
        return !root.isEmpty() && p.contains(root);
    };
    if (contains(QStandardPaths::DesktopLocation))
        return QStringLiteral("desktop");
    if (contains(QStandardPaths::PicturesLocation))
        return QStringLiteral("picture");
    if (contains(QStandardPaths::DownloadLocation))
        return QStringLiteral("download");
    return QStringLiteral("other");
}

// The grid keeps a fixed size of its own (it lays its cells out by it), so it follows the page
// it sits on by hand.
void PvMiddleWidget::fitGridToPage()
{
    // At 100% scaling a pane of 1020 x 654 gives a grid of 1000 x 600: 20 off the width, 26 + 28
    // off the height.
    const int width = this->width() - dpiScaled(kLeftMargin);
    const int height = this->height() - dpiScaled(26) - dpiScaled(28);
    // A pane smaller than its margins would give a zero or negative size; the grid then keeps its
    // last one.
    if (width > 0 && height > 0)
        m_grid->setFixedSize(width, height);
    fitPagesToPane();
}

// An empty recent page keeps its size: it is not shown.
void PvMiddleWidget::fitPagesToPane()
{
    const int width = this->width() - dpiScaled(kLeftMargin);
    const int height = this->height() - dpiScaled(26) - dpiScaled(28);
    if (m_recent && width > 0 && height > 0 && !m_recent->isEmpty())
        m_recent->setFixedSize(width, height);
}

void PvMiddleWidget::resizeEvent(QResizeEvent *event)
{
    if (event->size() != event->oldSize()) {
        fitGridToPage();
        // The guide fills the whole outer page, so it takes the pane's full size without margins.
        m_iCloudGuide->setFixedSize(event->size());
    }
    QWidget::resizeEvent(event);
}

// Reloads the current source after pictures were changed by a menu, a paste or a drag, using the
// state onClicked or showFolderPage left behind.
void PvMiddleWidget::onUpdateArea()
{
    // These two may have to show something other than the grid, such as the iCloud guide or the
    // login, so the full path through onClicked decides again.
    if (m_kind == kICloud || m_kind == kCloudAlbums) {
        onClicked(QString(), QString(), m_kind);
        return;
    }
    // Neither a folder nor an album means all pictures, where the time filter still has to choose
    // between grid and recent page.
    if (m_folder.isEmpty() && m_albumId < 0) {
        onClicked(QString(), QString(), kAllPictures);
        return;
    }
    // The outer page may be the empty one from before the change, so both stacks are set back to
    // the grid before it loads.
    m_innerStack->setCurrentIndex(GridPage);
    setOuterPage(TopPage);
    if (m_folder.isEmpty())
        m_grid->showCloudPhotos(m_albumId);
    else
        m_grid->loadLocalFolder(m_folder, kThePc, false);
    if (m_toolbar)
        m_toolbar->updateSelectState(true);
}

// One local picture, several, one cloud picture or several: the four menus are made together
// the first time any is needed.
PvCommonMenu *PvMiddleWidget::choosePictureMenu(int count)
{
    // Without menu services there are no menus, and callers have to expect null.
    if (!m_services.menus)
        return nullptr;
    const BrowserMenuServices &menus = *m_services.menus;
    if (!m_menuWidget) {
        const PictureMenuServices services { TopMenuServices { m_menuHost, menus.cloud, menus.trash,
                                                               menus.clipboard, menus.folders,
                                                               menus.settings },
                                             menus.pictureHost };
        m_menuWidget = new PvMultiMenuWidget(services, this);
        m_menuWidget->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_menuWidget"));
        // The menus are walked by number, so the values from MenuLocalSingle to MenuCloudMultiple
        // have to stay consecutive.
        for (int type = MenuLocalSingle; type <= MenuCloudMultiple; ++type)
            m_menuWidget->menu(type)->setEntryControl(&menus.entries);
        connect(m_menuWidget, &PvMultiMenuWidget::updateArea, this, &PvMiddleWidget::onUpdateArea);
        connect(m_menuWidget, &PvMultiMenuWidget::uploadFilesToCloud, this,
                &PvMiddleWidget::uploadFilesToCloud);
    }
    // Three pictures with m_albumId 7 give MenuCloudMultiple; one picture with m_albumId -1 gives
    // MenuLocalSingle. A count of zero takes a multiple menu.
    int type = count == 1 ? MenuLocalSingle : MenuLocalMultiple;
    if (m_albumId != -1)
        type = count == 1 ? MenuCloudSingle : MenuCloudMultiple;
    // Remembered beyond this call: isPictureMenuVisible and the paste menu go by the menu chosen
    // last.
    m_pictureMenu = m_menuWidget->menu(type);
    return m_pictureMenu;
}

void PvMiddleWidget::showPictureMenu(const QStringList &paths)
{
    PvCommonMenu *menu = choosePictureMenu(paths.size());
    // A menu that is already open is left alone, with the files it was opened for.
    if (!menu || menu->isVisible())
        return;
    // The paths have to be on the menu before it pops up, as they tell it what it was opened on.
    menu->setProperty("files", paths);
    menu->popup(QCursor::pos());
}

// Runs a menu action from the keyboard without showing the menu, which is chosen by the current
// selection just as for a right click.
void PvMiddleWidget::runShortcutAction(int action)
{
    if (PvCommonMenu *menu = choosePictureMenu(selectedFiles().size()))
        menu->triggerTopAction(action);
}

bool PvMiddleWidget::isPictureMenuVisible() const
{
    return m_pictureMenu && m_pictureMenu->isVisible();
}

// Opens the menu for empty space. It is made at the first use and kept; what it offers is worked
// out again each time.
void PvMiddleWidget::onRightClickEmpty()
{
    if (!m_services.menus)
        return;
    if (!m_pasteMenu) {
        m_pasteMenu = new PvPasteMenu(m_menuHost, this);
        m_pasteMenu->setProperty("qtspyName", QStringLiteral("PvMiddleWidget_pasteMenu"));
        m_pasteMenu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        m_pasteMenu->setEntryControl(&m_services.menus->entries);
        connect(m_pasteMenu, &PvPasteMenu::updateArea, this, &PvMiddleWidget::onUpdateArea);
    }
    // The picture menu does the pasting, so the connection waits until one has been chosen. The
    // flag keeps it to a single connection; one more per right click would paste several times for
    // one click.
    if (!m_pasteConnected && m_pictureMenu) {
        connect(m_pasteMenu, &PvPasteMenu::clicked, m_pictureMenu, &PvCommonMenu::onPasteClicked);
        m_pasteConnected = true;
    }
    // Pasting needs a local folder as its target, so it is hidden for cloud sources and for all
    // pictures, where m_folder is empty.
    const bool pasteVisible = m_albumId == -1 && !m_folder.isEmpty();
    m_pasteMenu->setPasteVisible(pasteVisible);
    // Until a picture menu has been chosen there is nothing to answer canPaste, and the entry
    // stays disabled.
    m_pasteMenu->setPasteEnabled(pasteVisible && m_pictureMenu && m_pictureMenu->canPaste());
    m_pasteMenu->popup(QCursor::pos());
}

// Becomes false again through endBand, which clears the points and with them the rectangle.
bool PvMiddleWidget::isRubberBandActive() const
{
    return m_rubberBand && m_rubberBand->selectionRect().isValid();
}

// The part of the pane where a band may start and to which it is held. It is empty on the outer
// empty page and while a picture menu is open, which keeps a press from starting a band.
QRect PvMiddleWidget::selectionArea() const
{
    if (outerIndex() == OuterEmptyPage || isPictureMenuVisible())
        return QRect();
    const QWidget *page = m_innerStack->currentWidget();
    // The shift takes in the left margin: a page that starts at x = 20 gives an area from x = 0,
    // so a band can begin beside the first column.
    return QRect(page->mapTo(this, QPoint(0, 0)), page->size()).translated(-dpiScaled(20), 0);
}

// The band starts on the pages' empty space: presses on cells are taken by the cells, the rest
// reaches the pane.
bool PvMiddleWidget::eventFilter(QObject *watched, QEvent *event)
{
    // An event the band uses is swallowed by returning true; the others go on to the normal
    // handling.
    if (watched == this) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (onBandPress(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (onBandRelease(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::MouseMove:
            if (onBandMove(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Starts a band on a left press inside the selection area. A right press ends a running band
// instead and may open the menu for empty space.
bool PvMiddleWidget::onBandPress(QMouseEvent *event)
{
    if (event->buttons() & Qt::RightButton) {
        endBand();
        // The grid and the recent page report right clicks themselves through rightClickEmpty. The
        // outer empty page has no such signal connected, so the menu is opened from here.
        if (outerIndex() != OuterEmptyPage)
            return false;
        onRightClickEmpty();
        return true;
    }
    if (event->button() != Qt::LeftButton || m_selecting || !m_rubberBand
        || !selectionArea().contains(event->pos()))
        return false;
    m_selecting = true;
    m_rubberBand->clearPoints();
    m_rubberBand->addPoint(event->pos());
    // Both pages are told that a band begins, and the grid gets the selection it starts from. The
    // moves that follow go only to the page in view.
    m_grid->setBandStartSelection(m_grid->selectedFiles());
    if (m_recent)
        m_recent->beginRubberBand();
    return true;
}

// Other buttons, and releases without a running band, go on to normal handling.
bool PvMiddleWidget::onBandRelease(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return false;
    endBand();
    return true;
}

// The band ends with the press that started it; a right press ends it too, so that no frame is
// left standing over the grid.
void PvMiddleWidget::endBand()
{
    m_selecting = false;
    // Without a band widget resetting the flag is all there is to do.
    if (!m_rubberBand)
        return;
    m_rubberBand->clearPoints();
    m_rubberBand->hide();
}

// Stretches the band to the mouse and selects what it covers. While a band runs every move is
// consumed, even one that selects nothing.
bool PvMiddleWidget::onBandMove(QMouseEvent *event)
{
    if (!m_selecting || !m_rubberBand)
        return false;
    const QRect area = selectionArea();
    // The area can become empty during a band, for example when the empty page comes up; the band
    // then stands still.
    if (area.isEmpty())
        return true;
    // A mouse outside the area counts as on its edge: with an area from 0 to 999, x = 1200 becomes
    // 999.
    const QPoint pos(qBound(area.left(), event->pos().x(), area.right()),
                     qBound(area.top(), event->pos().y(), area.bottom()));
    m_rubberBand->addPoint(pos);
    QRect band = m_rubberBand->selectionRect();
    if (!band.isValid())
        return true;
    m_rubberBand->move(mapToGlobal(band.topLeft()));
    m_rubberBand->show();
    // Into the coordinates of the page under the band: its place in the pane.
    QWidget *page = m_innerStack->currentWidget();
    // With the page at (20, 60) in the pane, a band starting at (120, 100) starts at (100, 40) on
    // the page.
    band.translate(-page->mapTo(this, QPoint(0, 0)));
    const int threshold = dpiScaled(kBandThreshold);
    // Both sides have to be short to be ignored: at 100% scaling 3 x 4 selects nothing, while 3 x
    // 40 does.
    if (band.width() < threshold && band.height() < threshold)
        return true;
    // Ctrl has to be the only modifier; Ctrl with Shift counts as a plain band.
    const bool toggle = event->modifiers() == Qt::ControlModifier;
    // Only the grid and the recent page can be selected on; over the inner empty or loading page
    // the band is drawn without effect.
    if (page == m_grid)
        m_grid->rubberBandSelect(band, toggle);
    else if (m_recent && page == m_recent)
        m_recent->selectInRect(band, toggle);
    return true;
}
