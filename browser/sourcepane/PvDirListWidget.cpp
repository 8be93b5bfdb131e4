/*
 * Builds the navigation pane, a cloud group of picture and album rows above a local group with the
 * folder tree, and keeps one place in it current. m_currentKind names the current section, and
 * m_currentPath holds a folder path or an album id written in decimal, depending on that kind. A
 * change of place turns the old section's light off while m_currentKind still names it, and then
 * stores the new kind. Title and album clicks end in clicked(), which carries the new place to the
 * listeners. Cloud answers arrive later as signals and update the album list, the host's tips or
 * its picture area. Wheel turns and drags of the right edge are also handled here.
 */
#include "browser/sourcepane/PvDirListWidget.h"

#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvMainTitleLabel.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/AlbumPrompts.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/SkinStyleSheets.h"
#include "system/icloud/ICloudMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVariant>
#include <QWheelEvent>

namespace {
constexpr int kTopMargin = 4;
constexpr int kRightMargin = 2;
constexpr int kContentSideMargin = 12;
constexpr int kGroupSpacing = 14;
constexpr int kRowSpacing = 4;
// Stands in for the content's width when listWidth() is asked before the layout and the albums
// title exist.
constexpr int kFallbackWidth = 130;
constexpr int kAlbumPageSize = 500;
constexpr int kResizeEdgeTolerance = 3;
constexpr int kWindowMinimumHeight = 400;
constexpr int kAlbumAddedNotice = 9;

// The root volume is left out because localRoots() adds it itself. The type check matters for
// images mounted from a device: a squashfs on /dev/loop0 passes the "/dev/" test and is refused by
// its type alone.
bool isLocalDiskMount(const QStorageInfo &volume)
{
    static const QSet<QByteArray> virtualTypes = { "squashfs", "tmpfs", "overlay" };
    return volume.isValid() && volume.isReady() && volume.device().startsWith("/dev/")
        && !virtualTypes.contains(volume.fileSystemType()) && !volume.isRoot();
}

// These kinds need the cloud agreement before they open. ListCloudAlbum is among them although it
// has no title row, so title() gives null for it.
bool isCloudKind(int kind)
{
    return kind == ListCloudPicture || kind == ListCloudAlbums || kind == ListCloudAlbum;
}
} // namespace

// m_roots and m_directory are set in the initialiser list because initView() hands both to the
// folder section. The skin registration comes last, when the scroll area that event() restyles on
// a skin change exists.
PvDirListWidget::PvDirListWidget(SourcePaneHost &host, CloudAlbumService &cloud,
                                 const LoginState &login, PSettings &settings,
                                 const ImageFormats &formats, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_cloud(cloud)
    , m_login(login)
    , m_settings(settings)
    , m_roots(localRoots())
    , m_directory(QSharedPointer<ImageDirectory>::create(formats))
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events arrive only while a button is held, and the resize cursor
    // could not appear on mere hovering.
    setMouseTracking(true);
    initView(settings);
    registerSkinWidget(m_skinHandle, this);
}

PvDirListWidget::~PvDirListWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

// The order is the order of the tree: the user's places, the disk root, then other local volumes.
// The root path is appended unconditionally, so the list has at least one entry and initView() may
// take first(). With a stick mounted at /media/usb the list ends in "/", "/media/usb".
QStringList PvDirListWidget::localRoots()
{
    QStringList roots;
    for (auto location : { QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation,
                           QStandardPaths::PicturesLocation }) {
        const QString place = QStandardPaths::writableLocation(location);
        if (!place.isEmpty())
            roots.append(QDir::fromNativeSeparators(place));
    }
    roots.append(QDir::rootPath());
    // A volume mounted on a folder that is already a root is skipped, so it does not get a second
    // entry.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (isLocalDiskMount(volume) && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    return roots;
}

// Runs once, from the constructor. The content widget and its layout come before the groups, since
// newGroup() and addTitle() both work through m_contentLayout.
void PvDirListWidget::initView(const PSettings &settings)
{
    auto *mainLayout = new QHBoxLayout(this);
    mainLayout->setContentsMargins(0, dpiScaled(kTopMargin), dpiScaled(kRightMargin), 0);
    mainLayout->setSpacing(0);
    mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea = new PScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setWidgetResizable(true);
    // The pane decides what a wheel turn does; the scroll area must not act on its own.
    m_scrollArea->viewport()->installEventFilter(this);
    mainLayout->addWidget(m_scrollArea);

    auto *content = new QWidget;
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(dpiScaled(kContentSideMargin), 0,
                                        dpiScaled(kContentSideMargin), 0);
    m_contentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLayout->setSpacing(dpiScaled(kGroupSpacing));

    QVBoxLayout *cloud = newGroup();
    m_cloudLabel = new PvMainTitleLabel(0, content);
    cloud->addWidget(m_cloudLabel);
    m_cloudPictureTitle = addTitle(cloud, ListCloudPicture);
    m_cloudAlbumsTitle = addTitle(cloud, ListCloudAlbums);
    // listWidth() reads this minimum back, so it has to be set before the pane's own minimum width
    // is derived from listWidth() further down.
    m_cloudAlbumsTitle->setMinimumWidth(m_cloudAlbumsTitle->sizeHint().width());
    connect(m_cloudAlbumsTitle, &PvSubLabelTitle::createCloudAlbum, this,
            &PvDirListWidget::createCloudAlbum);
    m_albumList = new PvAlbumListWidget(m_host, m_cloud, m_login, m_settings, content);
    connect(m_albumList, &PvAlbumListWidget::showCreatAlbumGuide, this,
            &PvDirListWidget::showCreatAlbumGuide);
    connect(m_albumList, &PvAlbumListWidget::albumClicked, this, &PvDirListWidget::onAlbumClicked);
    cloud->addWidget(m_albumList);

    QVBoxLayout *local = newGroup();
    m_localLabel = new PvMainTitleLabel(1, content);
    local->addWidget(m_localLabel);
    m_allTitle = addTitle(local, ListAll);
    // The section shares m_directory with the pane through the shared pointer, so both work on the
    // same directory object, which is started on the first root once the section is connected.
    m_folderSection
        = new PvSubTitleWidget(m_host, m_cloud, settings, m_directory, ListThePC, m_roots, content);
    connect(m_folderSection, &PvSubTitleWidget::subDirClicked, this,
            &PvDirListWidget::onSubDirClicked);
    connect(m_folderSection, &PvSubTitleWidget::checkedInfo, this, &PvDirListWidget::onSetVisible);
    connect(m_folderSection, &PvSubTitleWidget::updateScrollValue, this,
            &PvDirListWidget::onUpdateScrollValue);
    // Only the user's own moves of the bar: the pane's scrolls into view set its value directly.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::actionTriggered, m_folderSection,
            &PvSubTitleWidget::onUserScrolled);
    local->addWidget(m_folderSection);
    m_directory->init(m_roots.first(), true, true);
    m_iCloudTitle = addTitle(local, ListICloudPhotos);
    m_iCloudTitle->setVisible(ICloudMgr::instance()->isICloudInstalled());
    connect(ICloudMgr::instance(), &ICloudMgr::changed, this, &PvDirListWidget::onICloudChanged);

    m_scrollArea->setWidget(content);
    m_scrollArea->verticalScrollBar()->setValue(0);
    setMinimumWidth(listWidth());
    applyScrollStyle();
    using PhotosAnswer
        = void (CloudAlbumService::*)(const HttpRespBaseInfo &, qlonglong, const QList<qint64> &);
    connect(&m_cloud, &CloudAlbumService::albumListGet, this, &PvDirListWidget::onAlbumList);
    connect(&m_cloud, &CloudAlbumService::albumCreated, this, &PvDirListWidget::onAlbumCreated);
    connect(&m_cloud, &CloudAlbumService::albumDeleted, this, &PvDirListWidget::onAlbumDeleted);
    connect(&m_cloud, &CloudAlbumService::albumRenamed, this, &PvDirListWidget::onAlbumRenamed);
    // The cast spells out the signature with album id and photo ids, so connect() has one definite
    // signal to bind and need not choose between overloads.
    connect(&m_cloud, PhotosAnswer(&CloudAlbumService::albumAddPhoto), this,
            &PvDirListWidget::onAlbumAddPhoto);
    connect(&m_cloud, PhotosAnswer(&CloudAlbumService::albumRemovePhoto), this,
            &PvDirListWidget::onAlbumRemovePhoto);
    connect(&m_login, &LoginState::logined, this, &PvDirListWidget::onLogined);
    connect(&m_login, &LoginState::logouted, this, &PvDirListWidget::onLogouted);
}

void PvDirListWidget::applyScrollStyle()
{
    m_scrollArea->setStyleSheet(paneScrollAreaStyleSheet(SkinTileHost::isDarkSkin(), 1));
}

// addLayout() makes the group a child of the content layout, which then owns it. Groups appear
// from top to bottom in the order of the calls.
QVBoxLayout *PvDirListWidget::newGroup()
{
    auto *group = new QVBoxLayout;
    group->setContentsMargins(0, 0, 0, 0);
    group->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    group->setSpacing(dpiScaled(kRowSpacing));
    m_contentLayout->addLayout(group);
    return group;
}

// The content widget is fetched through the layout it carries and becomes the title's parent.
// Titles made here report to onTitleClicked(); the folder section brings its own title and reports
// through onSetVisible() instead.
PvSubLabelTitle *PvDirListWidget::addTitle(QVBoxLayout *group, ListCommonTitleType kind)
{
    auto *title = new PvSubLabelTitle(kind, m_contentLayout->parentWidget());
    connect(title, &PvSubLabelTitle::titleClicked, this, &PvDirListWidget::onTitleClicked);
    group->addWidget(title);
    return title;
}

// Gives null for kinds without a title of their own, such as ListFolder and ListCloudAlbum. A
// caller with an arbitrary kind must check the result, as onTitleClicked() does.
PvSubLabelTitle *PvDirListWidget::title(ListCommonTitleType kind) const
{
    switch (kind) {
    case ListAll:
        return m_allTitle;
    case ListThePC:
        return m_folderSection->title();
    case ListCloudPicture:
        return m_cloudPictureTitle;
    case ListCloudAlbums:
        return m_cloudAlbumsTitle;
    case ListICloudPhotos:
        return m_iCloudTitle;
    default:
        return nullptr;
    }
}

QScrollArea *PvDirListWidget::scrollArea() const
{
    return m_scrollArea;
}

// The kind is tested because m_currentPath is not necessarily a folder: with album 42 open it
// holds "42", and the answer must then be empty.
QString PvDirListWidget::currentFolderPath() const
{
    if (m_currentKind == ListICloudPhotos)
        return ICloudMgr::instance()->iCloudPhotosFolder();
    return m_currentKind == ListThePC || m_currentKind == ListFolder ? m_currentPath : QString();
}

// The row stands for the sync client: it comes and goes with it.
void PvDirListWidget::onICloudChanged()
{
    m_iCloudTitle->setVisible(ICloudMgr::instance()->isICloudInstalled());
}

// Only the light goes out; m_currentKind and m_currentPath keep naming the same place.
void PvDirListWidget::clearCurrentSelection()
{
    deselectSection(m_currentKind);
}

// The narrowest width that still fits the albums title between the side margins. Unscaled, with a
// title minimum of 150, that is 12 + 12 + 150 = 174. dragWidthTo() uses it as its lower limit.
int PvDirListWidget::listWidth() const
{
    if (!m_contentLayout || !m_cloudAlbumsTitle)
        return dpiScaled(kFallbackWidth);
    const QMargins margins = m_contentLayout->contentsMargins();
    return margins.left() + margins.right() + m_cloudAlbumsTitle->minimumWidth();
}

// Emits the title's own signal, so the jump takes the same path as a click, including the
// agreement check in onTitleClicked().
void PvDirListWidget::gotoCloudPicture()
{
    if (m_currentKind == ListCloudPicture)
        return;
    m_cloudPictureTitle->setSelected(true);
    emit m_cloudPictureTitle->titleClicked(ListCloudPicture);
}

void PvDirListWidget::scrollToTop()
{
    if (m_scrollArea)
        m_scrollArea->verticalScrollBar()->setValue(0);
}

void PvDirListWidget::tryToShowBeginnerGuide()
{
    if (m_cloudPictureTitle && m_cloudAlbumsTitle)
        MultiHelper::showBeginnerGuideTip(m_cloudPictureTitle, m_cloudAlbumsTitle);
}

// Changes lights, not state. Callers that switch places must call it before they overwrite
// m_currentKind, or the old section would stay lit.
void PvDirListWidget::deselectSection(int kind)
{
    switch (kind) {
    case ListAll:
    case ListCloudPicture:
    case ListICloudPhotos:
        title(static_cast<ListCommonTitleType>(kind))->setSelected(false);
        break;
    // With the albums title as the current kind an album row may be lit as well, so both are
    // cleared.
    case ListCloudAlbums:
        m_cloudAlbumsTitle->setSelected(false);
        m_albumList->clearSelection();
        break;
    case ListCloudAlbum:
        m_albumList->clearSelection();
        break;
    case ListThePC:
        m_folderSection->clearSelection();
        break;
    default:
        break;
    }
}

// A click on the current title does nothing. A cloud title has to pass the agreement first, and a
// refusal returns before any state has changed, so the old place stays current.
void PvDirListWidget::onTitleClicked(ListCommonTitleType kind)
{
    if (kind == m_currentKind)
        return;
    if (isCloudKind(kind)) {
        // The row lit itself at the press; it stays dark while a dialog asks for the login or
        // the agreement, so that only the current place is lit meanwhile and after a refusal.
        deselectSection(kind);
        if (!m_host.ensureCloudAgreement())
            return;
        if (PvSubLabelTitle *row = title(kind))
            row->setSelected(true);
    }
    // The albums title stands for its first album, which reports itself once opened.
    if (kind == ListCloudAlbums && !m_albumList->albums().empty()) {
        deselectSection(ListCloudAlbums);
        // Queued, so the album opens after this click has been handled. Until then the old section
        // stays current; onAlbumClicked() makes the switch once the album reports itself.
        QMetaObject::invokeMethod(m_albumList, &PvAlbumListWidget::goToFirstAlbum,
                                  Qt::QueuedConnection);
        return;
    }
    deselectSection(m_currentKind);
    m_currentKind = kind;
    // Cleared before the signal, so a listener asking for the current place does not get the
    // former path. It also lets goToFolder() open that same folder again later instead of taking
    // it for current.
    m_currentPath.clear();
    emit clicked(QString(), QString(), kind);
}

// Passes the click on even when the path is unchanged. The kind is not touched here: the folder
// section announces that it became current through checkedInfo, which ends in onSetVisible().
void PvDirListWidget::onSubDirClicked(const QString &path, const QString &name)
{
    if (path != m_currentPath) {
        m_currentPath = path;
        m_lastClickedKind = ListFolder;
    }
    emit clicked(path, name, ListFolder);
}

// Switches the kind without emitting clicked() and without touching m_currentPath; the path comes
// separately, from onSubDirClicked() or goToFolder().
void PvDirListWidget::onSetVisible(ListCommonTitleType kind)
{
    if (kind == m_currentKind)
        return;
    deselectSection(m_currentKind);
    m_currentKind = kind;
}

// An empty path means the desktop folder. If the wanted row is already selected it is just
// scrolled into view; otherwise the section is first activated as by a click on its title, and
// goToFolder() then leads on to the folder.
void PvDirListWidget::locateFolder(const QString &path)
{
    const QString folder
        = path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : path;
    PvDirListSubLabel *selected = m_folderSection->selectedRow();
    if (selected && selected->path() == QDir::cleanPath(folder))
        m_folderSection->scrollIntoView(selected);
    else
        m_folderSection->onTitleClicked(ListThePC);
    goToFolder(folder);
}

void PvDirListWidget::onGoToLocation(const QString &path, const QString &)
{
    goToFolder(path);
}

void PvDirListWidget::goToFolder(const QString &path)
{
    // A trailing separator names the same folder.
    const QString folder = QDir::cleanPath(path);
    if (folder == m_currentPath)
        return;
    // Stored before the section is asked to move, so that a subDirClicked it may send for this
    // folder finds the path already current.
    m_currentPath = folder;
    // Tried only while the tree is the current section. If it succeeds the move is done; otherwise
    // goToLocation() takes over.
    if (m_currentKind == ListThePC && m_folderSection->selectAncestor(folder))
        return;
    m_folderSection->goToLocation(folder);
    // If the section has meanwhile reported itself through onSetVisible(), the kind is already
    // ListThePC and nothing is left to switch.
    if (m_currentKind != ListThePC) {
        deselectSection(m_currentKind);
        m_currentKind = ListThePC;
    }
}

void PvDirListWidget::onUpdateScrollValue(int delta, bool)
{
    // Rows placed a moment ago may lie beyond the scroll range the area knows of.
    QEvent request(QEvent::LayoutRequest);
    // Sent rather than posted, so the range is up to date before maximum() is read on the lines
    // below. setValue() clamps to that range: from 180, a delta of 50 with a maximum of 200 ends
    // at 200.
    QCoreApplication::sendEvent(m_scrollArea, &request);
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (bar->maximum() > 0)
        bar->setValue(bar->value() + delta);
}

void PvDirListWidget::onAlbumClicked(const Album_Lists_Item_Result &album)
{
    // The agreement the row asked for already offered the login; without one nothing opens.
    if (!m_login.isLogined()) {
        m_albumList->clearSelection();
        return;
    }
    const QString id = QString::number(album.albumid);
    // The kind is compared too, because the path text alone does not say whether it names an
    // album.
    if (id == m_currentPath && m_currentKind == ListCloudAlbum)
        return;
    // Skipped when moving from one album to another: deselecting ListCloudAlbum clears the album
    // list's selection, which would include the row just clicked.
    if (m_currentKind != ListCloudAlbum) {
        deselectSection(m_currentKind);
        m_currentKind = ListCloudAlbum;
    }
    m_currentPath = id;
    emit clicked(m_currentPath, album.name, ListCloudAlbum);
}

// Drops answers that belong to another user, for instance one asked for by A that arrives after B
// has logged in. The test for an empty id keeps an answer without a user from matching a
// logged-out state whose id is empty too.
bool PvDirListWidget::isForCurrentUser(const HttpRespBaseInfo &info) const
{
    return !info.userId.isEmpty() && info.userId == m_login.userId();
}

void PvDirListWidget::onAlbumList(const HttpRespBaseInfo &info, int,
                                  const Album_Lists_ResultPtr &result)
{
    if (!info.success || !result || result->total <= 0 || result->items.empty())
        return;
    // The pending name goes along with the rows and is cleared right after, so it serves one list.
    // An answer that fails or has no rows returns earlier and leaves the name waiting.
    m_albumList->addAlbums(result->items, m_pendingAlbumName);
    m_pendingAlbumName.clear();
}

void PvDirListWidget::onAlbumCreated(const HttpRespBaseInfo &info, const QString &name)
{
    if (!isForCurrentUser(info))
        return;
    if (info.success) {
        // The answer tells the new album's name but not its id, so the list is fetched again. The
        // name must be stored before the request, as onAlbumList() picks it up from there.
        m_pendingAlbumName = name;
        m_cloud.albumLists(0, kAlbumPageSize);
    } else if (info.msg == QLatin1String("ALBUM_NAME_DUPLICATE")) {
        m_host.showTimedTip(tr("album name is exist, please rename"));
    } else {
        m_host.showTimedTip(tr("album create fail"));
    }
}

void PvDirListWidget::onAlbumDeleted(const HttpRespBaseInfo &info, qlonglong albumId)
{
    if (!isForCurrentUser(info))
        return;
    if (info.success)
        m_albumList->removeAlbum(albumId);
    else
        m_host.showTimedTip(tr("album delete fail"));
}

void PvDirListWidget::onAlbumRenamed(const HttpRespBaseInfo &info, qlonglong albumId,
                                     const QString &name)
{
    if (!isForCurrentUser(info))
        return;
    if (!info.success) {
        m_host.showTimedTip(info.msg == QLatin1String("ALBUM_NAME_DUPLICATE")
                                ? tr("album name is exist, please rename")
                                : tr("album rename fail"));
        return;
    }
    m_albumList->renameAlbum(albumId, name);
    // Ids are whole numbers beyond a double's exact range; compare them as integers.
    bool ok = false;
    // For example, 9007199254740993 turned into a double becomes 9007199254740992 and would match
    // a different album. A folder path fails to parse and leaves ok false.
    const qint64 shown = m_currentPath.toLongLong(&ok, 10);
    if (m_currentKind == ListCloudAlbum && ok && shown == albumId)
        emit albumRenamed(name);
}

// Returning true ends the event here, so the scroll area does not scroll a second time for the
// same turn.
bool PvDirListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// One notch of a usual wheel is 120 units, so turning it up takes the bar from 300 to 180. The
// section is told by hand because setValue() does not raise actionTriggered. Turns with a modifier
// key do not scroll, yet they are accepted as well and so do not travel on to the parent.
void PvDirListWidget::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (event->modifiers() == Qt::NoModifier && bar->maximum() > 0) {
        bar->setValue(bar->value() - event->angleDelta().y());
        m_folderSection->onUserScrolled();
    }
    event->accept();
}

void PvDirListWidget::onAlbumAddPhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                                      const QList<qint64> &fileIds)
{
    if (!isForCurrentUser(info))
        return;
    if (!info.success) {
        m_host.showTimedTip(tr("album add photos fail"));
        return;
    }
    if (albumId <= 0 || fileIds.isEmpty())
        return;
    // tr() fills in %n and chooses the plural form, then arg() fills %1: three photos and an album
    // "Trip" give "3 pictures have been added to the Trip album".
    const QString text = tr("%n pictures have been added to the %1 album", "", int(fileIds.size()))
                             .arg(albumName(albumId));
    // With the album on screen, a tip and a refresh suffice. For any other album the notice offers
    // to go there.
    if (m_host.currentAlbumId() == albumId) {
        m_host.showTimedTip(text);
        m_host.updateArea();
        return;
    }
    showAddedNotice(albumId, text);
}

// Does nothing when the user has switched the notice off or another dialog is open.
void PvDirListWidget::showAddedNotice(qlonglong albumId, const QString &text)
{
    if (!m_settings.addPhoto2AlbumTipsShow() || m_host.isDialogOpen())
        return;
    const int result = m_host.runNotice(kAlbumAddedNotice, tr("Add Finished"), text,
                                        tr("go to see"), tr("I know"));
    const QString album = QStringLiteral("album");
    // The setting was on when the notice opened, so finding it off now means it was switched off
    // in between. This is reported in addition to the answer: switching it off and choosing to go
    // there reports both "never" and "scan".
    if (!m_settings.addPhoto2AlbumTipsShow())
        MultiHelper::reportAlbumAddEvent(album, QStringLiteral("never"));
    if (result == 1) {
        MultiHelper::reportAlbumAddEvent(album, QStringLiteral("scan"));
        m_albumList->selectAlbumById(albumId);
    } else if (result == 2) {
        MultiHelper::reportAlbumAddEvent(album, QStringLiteral("already"));
    } else if (result == 0) {
        MultiHelper::reportAlbumAddEvent(album, QStringLiteral("close"));
    }
}

void PvDirListWidget::onAlbumRemovePhoto(const HttpRespBaseInfo &info, qlonglong albumId,
                                         const QList<qint64> &fileIds)
{
    // Unlike adding, a removal gives no tip; it matters here only when the album on screen has
    // lost pictures.
    if (info.success && albumId > 0 && !fileIds.isEmpty() && m_host.currentAlbumId() == albumId)
        m_host.updateArea();
}

void PvDirListWidget::onLogined()
{
    refreshForLogin();
}

void PvDirListWidget::onLogouted()
{
    refreshForLogin();
}

// The albums belong to the user: the old rows go and the new user's list is asked for.
void PvDirListWidget::refreshForLogin()
{
    m_cloudLabel->show();
    m_cloudPictureTitle->show();
    m_cloudAlbumsTitle->show();
    m_albumList->show();
    // The rows are cleared before the host refreshes, so albums which that refresh may bring in
    // are not wiped again.
    m_albumList->clearAlbums();
    m_host.refreshForLoginState();
}

void PvDirListWidget::deleteAlbum(const qint64 &id)
{
    m_albumList->onAlbumDelete(id);
}

std::vector<Album_Lists_Item_Result> PvDirListWidget::albums() const
{
    return m_albumList->albums();
}

QString PvDirListWidget::albumName(const qint64 &id) const
{
    return m_albumList->albumName(id);
}

// Compares exactly, including case, and only against the albums now in the list: "Trip" and "trip"
// count as different names.
bool PvDirListWidget::albumNameExists(const QString &name) const
{
    for (const Album_Lists_Item_Result &album : m_albumList->albums())
        if (album.name == name)
            return true;
    return false;
}

QString PvDirListWidget::selectedAlbumName() const
{
    return m_albumList->selectedAlbumName();
}

void PvDirListWidget::setOpenNewAlbum(bool open)
{
    m_albumList->setOpenNewAlbum(open);
}

// The method is looked up by its name at run time, so the string must match the view's method
// letter for letter; a mismatch shows up as false, not as a build error. The direct connection
// runs it before this returns. True means that it was called, not that it took the files.
bool PvDirListWidget::takeDroppedPictures(const QString &target, const QStringList &files)
{
    QObject *view = m_host.pictureDropView();
    return view
        && QMetaObject::invokeMethod(view, "accecptDragFiles", Qt::DirectConnection,
                                     Q_ARG(QString, target), Q_ARG(QStringList, files));
}

bool PvDirListWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyScrollStyle();
        // The new sheet polishes the rows again, which takes back the colour a row gave its
        // name; the rows restyle after it, whichever of them heard of the skin first.
        for (PvCommonDirWidget *row : findChildren<PvCommonDirWidget *>())
            row->onChangeSkin();
        return true;
    }
    return QWidget::event(event);
}

// Works in global coordinates and looks at the horizontal distance alone. Unscaled, with the edge
// at x = 250, positions from 247 to 253 count.
bool PvDirListWidget::isOnResizeEdge(const QPoint &globalPos) const
{
    const int edge = mapToGlobal(rect().topRight()).x();
    return qAbs(globalPos.x() - edge) <= dpiScaled(kResizeEdgeTolerance);
}

void PvDirListWidget::mousePressEvent(QMouseEvent *event)
{
    if (isOnResizeEdge(event->globalPos()))
        m_resizing = true;
    QWidget::mousePressEvent(event);
}

void PvDirListWidget::mouseMoveEvent(QMouseEvent *event)
{
    // While no drag runs, a move merely updates the cursor. During a drag the width follows as
    // long as the left button is held.
    if (!m_resizing)
        setCursor(isOnResizeEdge(event->globalPos()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    else if (event->buttons() & Qt::LeftButton)
        dragWidthTo(event->pos().x());
    QWidget::mouseMoveEvent(event);
}

void PvDirListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_resizing = false;
    setCursor(Qt::ArrowCursor);
    QWidget::mouseReleaseEvent(event);
}

// The pane grows to at most a third of the window and only while the middle pane keeps its
// minimum; it never gets narrower than its content needs.
void PvDirListWidget::dragWidthTo(int x)
{
    QWidget *middle = m_host.middlePane();
    QWidget *view = parentWidget();
    if (!middle || !view)
        return;
    // The distance the edge has to travel: in a pane 240 wide, right() is 239, so a pointer at 269
    // gives 30 and a wanted width of 270.
    const int dx = x - rect().right();
    if (middle->width() - dx < middle->minimumWidth())
        return;
    const int minimum = listWidth();
    // The minimum is applied last and so beats the third of the window: in a window 450 wide the
    // third is 150, but with a minimum of 174 the pane stays at 174.
    const int wanted = qMax(qMin(window()->width() / 3, width() + dx), minimum);
    setFixedWidth(wanted);
    // The window's minimum grows by what the pane takes beyond its own minimum. With a view
    // minimum of 800, a pane of 270 and a pane minimum of 174 it becomes 896.
    window()->setMinimumSize(view->minimumWidth() + wanted - minimum,
                             dpiScaled(kWindowMinimumHeight));
}

void PvDirListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A change of height alone ends here, so the width is stored and the content resized only when
    // the width really differs.
    if (event->oldSize().width() == event->size().width())
        return;
    m_settings.setListWidth(width());
    m_scrollArea->widget()->setFixedWidth(width());
}

void PvDirListWidget::onManageSpace()
{
    m_cloud.openCloudSpace();
}
