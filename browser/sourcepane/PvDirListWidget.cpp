#include "browser/sourcepane/PvDirListWidget.h"

#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvMainTitleLabel.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "cloud/placeholders/PvCloudMgr.h"
#include "foundation/services/LoginState.h"
#include "image/folder/ImageDirectory.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PScrollArea.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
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
constexpr int kFallbackWidth = 130;
constexpr int kAlbumPageSize = 500;

bool isLocalDiskMount(const QStorageInfo &volume)
{
    static const QSet<QByteArray> virtualTypes = { "squashfs", "tmpfs", "overlay" };
    return volume.isValid() && volume.isReady() && volume.device().startsWith("/dev/")
        && !virtualTypes.contains(volume.fileSystemType()) && !volume.isRoot();
}

bool isCloudKind(int kind)
{
    return kind == ListCloudPicture || kind == ListCloudAlbums || kind == ListCloudAlbum;
}
} // namespace

PvDirListWidget::PvDirListWidget(SourcePaneHost &host, PvCloudMgr &cloud, const LoginState &login,
                                 const PSettings &settings, const ImageFormats &formats,
                                 QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_cloud(cloud)
    , m_login(login)
    , m_roots(localRoots())
    , m_directory(QSharedPointer<ImageDirectory>::create(formats))
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    initView(settings);
}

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
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (isLocalDiskMount(volume) && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    return roots;
}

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
    m_cloudAlbumsTitle->setMinimumWidth(m_cloudAlbumsTitle->sizeHint().width());
    m_albumList = new PvAlbumListWidget(m_host, content);
    connect(m_albumList, &PvAlbumListWidget::showCreatAlbumGuide, this,
            &PvDirListWidget::showCreatAlbumGuide);
    connect(m_albumList, &PvAlbumListWidget::albumClicked, this, &PvDirListWidget::onAlbumClicked);
    cloud->addWidget(m_albumList);

    QVBoxLayout *local = newGroup();
    m_localLabel = new PvMainTitleLabel(1, content);
    local->addWidget(m_localLabel);
    m_allTitle = addTitle(local, ListAll);
    m_folderSection
        = new PvSubTitleWidget(m_host, m_cloud, settings, m_directory, ListThePC, m_roots, content);
    connect(m_folderSection, &PvSubTitleWidget::subDirClicked, this,
            &PvDirListWidget::onSubDirClicked);
    connect(m_folderSection, &PvSubTitleWidget::checkedInfo, this, &PvDirListWidget::onSetVisible);
    connect(m_folderSection, &PvSubTitleWidget::updateScrollValue, this,
            &PvDirListWidget::onUpdateScrollValue);
    local->addWidget(m_folderSection);
    m_directory->init(m_roots.first(), true, true);

    m_scrollArea->setWidget(content);
    m_scrollArea->verticalScrollBar()->setValue(0);
    setMinimumWidth(listWidth());
    connect(&m_cloud, &PvCloudMgr::albumListGet, this, &PvDirListWidget::onAlbumList);
    connect(&m_cloud, &PvCloudMgr::albumCreated, this, &PvDirListWidget::onAlbumCreated);
    connect(&m_cloud, &PvCloudMgr::albumDeleted, this, &PvDirListWidget::onAlbumDeleted);
    connect(&m_cloud, &PvCloudMgr::albumRenamed, this, &PvDirListWidget::onAlbumRenamed);
}

QVBoxLayout *PvDirListWidget::newGroup()
{
    auto *group = new QVBoxLayout;
    group->setContentsMargins(0, 0, 0, 0);
    group->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    group->setSpacing(dpiScaled(kRowSpacing));
    m_contentLayout->addLayout(group);
    return group;
}

PvSubLabelTitle *PvDirListWidget::addTitle(QVBoxLayout *group, ListCommonTitleType kind)
{
    auto *title = new PvSubLabelTitle(kind, m_contentLayout->parentWidget());
    connect(title, &PvSubLabelTitle::titleClicked, this, &PvDirListWidget::onTitleClicked);
    group->addWidget(title);
    return title;
}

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
    default:
        return nullptr;
    }
}

QScrollArea *PvDirListWidget::scrollArea() const
{
    return m_scrollArea;
}

QString PvDirListWidget::currentFolderPath() const
{
    return m_currentKind == ListThePC || m_currentKind == ListFolder ? m_currentPath : QString();
}

void PvDirListWidget::clearCurrentSelection()
{
    deselectSection(m_currentKind);
}

int PvDirListWidget::listWidth() const
{
    if (!m_contentLayout || !m_cloudAlbumsTitle)
        return dpiScaled(kFallbackWidth);
    const QMargins margins = m_contentLayout->contentsMargins();
    return margins.left() + margins.right() + m_cloudAlbumsTitle->minimumWidth();
}

void PvDirListWidget::deselectSection(int kind)
{
    switch (kind) {
    case ListAll:
    case ListCloudPicture:
        title(static_cast<ListCommonTitleType>(kind))->setSelected(false);
        break;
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

void PvDirListWidget::onTitleClicked(ListCommonTitleType kind)
{
    if (kind == m_currentKind)
        return;
    if (isCloudKind(kind) && !m_host.ensureCloudAgreement()) {
        deselectSection(kind);
        return;
    }
    // The albums title stands for its first album, which reports itself once opened.
    if (kind == ListCloudAlbums && !m_albumList->albums().empty()) {
        deselectSection(ListCloudAlbums);
        QMetaObject::invokeMethod(m_albumList, &PvAlbumListWidget::goToFirstAlbum,
                                  Qt::QueuedConnection);
        return;
    }
    deselectSection(m_currentKind);
    m_currentKind = kind;
    m_currentPath.clear();
    emit clicked(QString(), QString(), kind);
}

void PvDirListWidget::onSubDirClicked(const QString &path, const QString &name)
{
    if (path != m_currentPath) {
        m_currentPath = path;
        m_lastClickedKind = ListFolder;
    }
    emit clicked(path, name, ListFolder);
}

void PvDirListWidget::onSetVisible(ListCommonTitleType kind)
{
    if (kind == m_currentKind)
        return;
    deselectSection(m_currentKind);
    m_currentKind = kind;
}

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
    m_currentPath = folder;
    if (m_currentKind == ListThePC && m_folderSection->selectAncestor(folder))
        return;
    m_folderSection->goToLocation(folder);
    if (m_currentKind != ListThePC) {
        deselectSection(m_currentKind);
        m_currentKind = ListThePC;
    }
}

void PvDirListWidget::onUpdateScrollValue(int delta, bool)
{
    // Rows placed a moment ago may lie beyond the scroll range the area knows of.
    QEvent request(QEvent::LayoutRequest);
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
    if (id == m_currentPath && m_currentKind == ListCloudAlbum)
        return;
    if (m_currentKind != ListCloudAlbum) {
        deselectSection(m_currentKind);
        m_currentKind = ListCloudAlbum;
    }
    m_currentPath = id;
    emit clicked(m_currentPath, album.name, ListCloudAlbum);
}

bool PvDirListWidget::isForCurrentUser(const HttpRespBaseInfo &info) const
{
    return !info.userId.isEmpty() && info.userId == m_login.userId();
}

void PvDirListWidget::onAlbumList(const HttpRespBaseInfo &info, int,
                                  const Album_Lists_ResultPtr &result)
{
    if (!info.success || !result || result->total <= 0 || result->items.isEmpty())
        return;
    m_albumList->addAlbums(result->items, m_pendingAlbumName);
    m_pendingAlbumName.clear();
}

void PvDirListWidget::onAlbumCreated(const HttpRespBaseInfo &info, const QString &name)
{
    if (!isForCurrentUser(info))
        return;
    if (info.success) {
        m_pendingAlbumName = name;
        m_cloud.albumLists(0, kAlbumPageSize);
    } else if (info.errorCode == QLatin1String("ALBUM_NAME_DUPLICATE")) {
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
        m_host.showTimedTip(info.errorCode == QLatin1String("ALBUM_NAME_DUPLICATE")
                                ? tr("album name is exist, please rename")
                                : tr("album rename fail"));
        return;
    }
    m_albumList->renameAlbum(albumId, name);
    // Ids are whole numbers beyond a double's exact range; compare them as integers.
    bool ok = false;
    const qint64 shown = m_currentPath.toLongLong(&ok, 10);
    if (m_currentKind == ListCloudAlbum && ok && shown == albumId)
        emit albumRenamed(name);
}

bool PvDirListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PvDirListWidget::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (event->modifiers() == Qt::NoModifier && bar->maximum() > 0)
        bar->setValue(bar->value() - event->angleDelta().y());
    event->accept();
}
