/*
 * Joins the source pane, the middle pane and an optional guide panel into the browsing view, and
 * links them to the cloud, login and settings services. The constructor prepares services and
 * helpers, while initView builds the panes, so many methods test m_middle or m_sourcePane and give
 * a neutral answer until then. A source picked on the left goes straight to the middle pane, whose
 * signals come back here for uploads, tips, login and the panel. An upload may stop to wait for a
 * login or for the cloud client, and a signal then runs it again from the top. Dialogs shown here
 * run modally and are registered in m_openDialog, so a logout can close them.
 */
#include "browser/view/PvMultiPhotoView.h"

#include "actions/dialogs/PvLineEditTipsWidget.h"
#include "actions/dialogs/PvLumigridTipsWidget.h"
#include "actions/filter/PanelUsageEvents.h"
#include "actions/menus/FolderChooser.h"
#include "actions/panel/FuncGuidePictureInfo.h"
#include "actions/panel/FuncGuideServices.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvButtonTipsWidget.h"
#include "browser/overlays/PvLumigridTip.h"
#include "browser/pictures/SelectionRules.h"
#include "browser/recent/PvRecentArea.h"
#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/thumbnails/ThumbnailService.h"
#include "browser/toolbar/PvToolBarWidget.h"
#include "browser/view/AlbumAddPictureHost.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/CloudAlbumPrompts.h"
#include "browser/view/FuncGuideBridge.h"
#include "browser/view/PictureDropHandler.h"
#include "browser/view/PictureEditorLaunch.h"
#include "browser/view/PictureFileChooser.h"
#include "browser/view/PictureToolRunner.h"
#include "browser/view/PvMiddleWidget.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/SorrelClientControl.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/LocalFileServices.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/AlbumPrompts.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

namespace {
// The controller finishes its start once the view's panes exist.
constexpr int kControllerDelayInitMs = 100;
// The source kinds whose panel shows the folder rather than a count.
constexpr int kFolderKind = 1;
// Equal to the kind PvMiddleWidget starts with, so the panel treats the page before any pick like
// a folder page.
constexpr int kThePcKind = 101;
// The cloud takes at most this many pictures in one upload.
constexpr int kMaxUploadFiles = 1000;
// What a dialog left open at a logout answers: none of its buttons.
constexpr int kClosedByLogout = 65535;
// The tip type handed to the dialog in onFileBatchUploadSuccess.
constexpr int kUploadFinishedTip = 8;

// Handed to setLoginSource before an upload asks for a login; the plain requestLogin sets no
// source.
constexpr int kUploadLoginSource = 19;

// Goes through the shared helper services rather than the view's own LoginState, and does nothing
// when they hold no login.
void requestLogin()
{
    if (LoginState *login = HelperServices::current().login)
        login->login(0);
}

// The source is set before login() so that it is already in place when the login starts.
void requestLoginForUpload()
{
    if (LoginState *login = HelperServices::current().login) {
        login->setLoginSource(kUploadLoginSource);
        login->login(0);
    }
}
} // namespace

// Creates no panes; initView does that. Since withThumbnailService writes m_ownThumbnails while
// m_services is being initialised, m_ownThumbnails has to be declared ahead of m_services in the
// class: members are constructed in declaration order, whatever the order written here.
PvMultiPhotoView::PvMultiPhotoView(const BrowserServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(withThumbnailService(services))
{
    // Registered by name so that both types can travel as arguments of queued signals.
    qRegisterMetaType<FuncGuidePictureInfo>("FuncGuidePictureInfo");
    qRegisterMetaType<std::vector<FuncGuidePictureInfo>>("std::vector<FuncGuidePictureInfo>");
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Connected before the panes exist, so the slot has to cope with a null m_middle.
    connect(&m_services.cloud, &CloudAlbumService::fileBatchUploadSuccess, this,
            &PvMultiPhotoView::onFileBatchUploadSuccess);
    m_drops = new PictureDropHandler(*this, m_services);
    m_tools = std::make_unique<PictureToolRunner>(*this, m_services);
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
PvMultiPhotoView::~PvMultiPhotoView() = default;

// Works on its own copy of the services and fills in a thumbnail service when the caller brought
// none. The pointer put into the copy belongs to m_ownThumbnails, so it stays valid as long as the
// view keeps that member; a service supplied by the caller is left alone and not owned.
BrowserServices PvMultiPhotoView::withThumbnailService(BrowserServices services)
{
    if (!services.thumbnailService) {
        m_ownThumbnails = std::make_unique<ThumbnailService>(services.thumbnails, services.cloud);
        services.thumbnailService = m_ownThumbnails.get();
    }
    return services;
}

bool PvMultiPhotoView::initView()
{
    // A second call must stop here: it would otherwise build another set of panes and connect the
    // login signals twice, running each of their slots twice.
    if (m_built)
        return true;
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, dpiScaled(8), dpiScaled(8));
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_layout->setSpacing(0);
    // The fallback is kept out of m_services, where settings stays null. Code that tests
    // m_services.settings therefore still sees none: buildFuncGuideArea makes no panel, and
    // settingsObject turns to the menu services.
    if (!m_services.settings)
        m_defaultSettings = std::make_unique<PSettings>();
    PSettings &settings = m_services.settings ? *m_services.settings : *m_defaultSettings;
    m_sourcePane = new PvDirListWidget(*this, m_services.cloud, m_services.login, settings,
                                       m_services.formats, this);
    m_sourcePane->setProperty("qtspyName", QStringLiteral("PvDirListWidget"));
    m_sourcePane->setFixedWidth(m_sourcePane->listWidth());
    // The view itself serves as the grid's, the cells' and the menu's host, so calls from the
    // pages come back to the methods below.
    m_middle = new PvMiddleWidget(m_services, *this, *this, *this, this);
    // Needs the finished source pane, hence its place after both panes. The view owns the host and
    // the grid gets a bare pointer, so the host must not be replaced while the grid still uses it.
    m_addPictureHost
        = std::make_unique<AlbumAddPictureHost>(m_services, *this, *this, *this, *m_sourcePane);
    m_middle->grid()->setAddPictureHost(m_addPictureHost.get());
    m_middle->addRecentPage(*this, *this);
    m_middle->addToolbar(*this);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_middle);
    m_layout->addWidget(m_sourcePane, 0, Qt::AlignLeft);
    m_layout->addLayout(column, 1);
    // Comes after the recent page was added, because it connects that page's signals if there is
    // one, and before the minimum width is summed, because the panel's width is part of it.
    buildFuncGuideArea();
    // Room for the panes side by side plus the right margin; the left margin is 0 and adds
    // nothing. With a middle minimum of 600, a source pane of 200, a panel of 240 and a margin of
    // 8, the sum is 1048; without a panel it is 808.
    setMinimumWidth(m_middle->minimumWidth() + m_sourcePane->width()
                    + (m_funcGuide ? m_funcGuide->width() : 0)
                    + m_layout->contentsMargins().right());
    connect(&m_services.login, &LoginState::logined, this, &PvMultiPhotoView::onLogined);
    connect(&m_services.login, &LoginState::logouted, this, &PvMultiPhotoView::onLogouted);
    // Picking a source bypasses the view: the pane's signal drives the middle pane directly.
    connect(m_sourcePane, &PvDirListWidget::clicked, m_middle, &PvMiddleWidget::onClicked);
    connect(m_sourcePane, &PvDirListWidget::createCloudAlbum, this,
            &PvMultiPhotoView::onCreateCloudAlbum);
    // Without the menu services m_albumPrompts stays null, and onCreateCloudAlbum then returns
    // without a prompt.
    if (m_services.menus)
        m_albumPrompts = std::make_unique<CloudAlbumPrompts>(*this, m_services.cloud,
                                                             m_services.menus->settings);
    // The toolbar is missing when its services are, so its connections are made only here. A
    // rename in the source pane updates the toolbar's name, and a rename asked for on the toolbar
    // applies to the album the middle pane shows.
    if (PvToolBarWidget *toolbar = m_middle->toolbar()) {
        connect(m_sourcePane, &PvDirListWidget::albumRenamed, toolbar,
                &PvToolBarWidget::setAlbumName);
        connect(toolbar, &PvToolBarWidget::renameAlbumClicked, this,
                [this] { renameAlbum(m_middle->albumId(), QStringLiteral("photo_list")); });
    }
    connect(m_sourcePane, &PvDirListWidget::showCreatAlbumGuide, m_middle,
            &PvMiddleWidget::onShowCreatAlbumGuide);
    connect(m_middle, &PvMiddleWidget::uploadFilesToCloud, this,
            &PvMultiPhotoView::onUploadFilesToCloud);
    connect(m_middle, &PvMiddleWidget::addPhotoToCloud, this,
            &PvMultiPhotoView::onAddLocalPhotoToCloud);
    connect(m_middle, &PvMiddleWidget::loginRequested, this, [] { requestLogin(); });
    connect(m_middle, &PvMiddleWidget::showTip, this,
            [this](const QString &text) { showTip(text, true); });
    connect(m_middle->grid(), &PvMultiPhotoArea::filesDropped, this,
            &PvMultiPhotoView::accecptDragFiles);
    // With the view as context the call is dropped if the view is destroyed before the delay is
    // over.
    QTimer::singleShot(kControllerDelayInitMs, this,
                       [this] { m_services.controller.onDelayInit(); });
    m_built = true;
    return true;
}

// Makes the guide panel, which needs both the local file services and settings passed in by the
// caller. If either is missing, m_funcGuide stays null and none of the connections below exist,
// which is why its users test it first.
void PvMultiPhotoView::buildFuncGuideArea()
{
    if (!m_services.localFiles || !m_services.settings)
        return;
    // Held by the view because the panel's services refer to the bridge; it has to be there before
    // they are put together, and it fills two of their places.
    m_funcGuideBridge
        = std::make_unique<FuncGuideBridge>(*this, m_services.cloud, m_services.controller);
    const FuncGuideServices services { *m_funcGuideBridge, *m_funcGuideBridge,
                                       *m_services.localFiles, *m_services.settings };
    m_funcGuide = new PvFuncGuideArea(services, this);
    m_funcGuide->setFolder(QString());
    // Being in the layout is what counts as shown for isFuncGuideAreaShown, so the panel starts
    // out shown.
    m_layout->addWidget(m_funcGuide, 0, Qt::AlignTop);
    connect(m_middle, &PvMiddleWidget::showFuncGuideArea, this,
            &PvMultiPhotoView::onShowFuncGuideArea);
    connect(m_middle, &PvMiddleWidget::checkedAll, this, &PvMultiPhotoView::onCheckedAll);
    // An empty path is ignored, so the panel keeps what it was showing.
    connect(m_middle, &PvMiddleWidget::updateGuideArea, m_funcGuide, [this](const QString &path) {
        if (!path.isEmpty())
            m_funcGuide->setFolder(path);
    });
    PvMultiPhotoArea *grid = m_middle->grid();
    // Signal and slot both have two overloads, so qOverload has to name the one meant: this pair
    // carries a count and a kind, the next one the selected pictures.
    connect(grid, qOverload<int, int>(&PvMultiPhotoArea::updateFuncGuideArea), this,
            qOverload<int, int>(&PvMultiPhotoView::onUpdateGuideArea));
    connect(
        grid,
        qOverload<const std::vector<FuncGuidePictureInfo> &>(
            &PvMultiPhotoArea::updateFuncGuideArea),
        this,
        qOverload<const std::vector<FuncGuidePictureInfo> &>(&PvMultiPhotoView::onUpdateGuideArea));
    // The recent page feeds the same two slots as the grid, so the panel follows whichever page
    // reports.
    if (PvRecentArea *recent = m_middle->recentArea()) {
        connect(recent, qOverload<int, int>(&PvRecentArea::updateFuncGuideArea), this,
                qOverload<int, int>(&PvMultiPhotoView::onUpdateGuideArea));
        connect(recent,
                qOverload<const std::vector<FuncGuidePictureInfo> &>(
                    &PvRecentArea::updateFuncGuideArea),
                this,
                qOverload<const std::vector<FuncGuidePictureInfo> &>(
                    &PvMultiPhotoView::onUpdateGuideArea));
    }
}

// Caps the number given to the panel at the selection limit. With a limit of 500, checking all of
// 700 pictures reports 500 and shows the tip, while exactly 500 shows none. Unchecking passes the
// capped count too, but with checked false and no tip.
void PvMultiPhotoView::onCheckedAll(bool checked)
{
    const int count = pictureCount();
    if (m_funcGuide)
        m_funcGuide->setSelectedCount(checked, qMin(count, SelectionRules::kMaxSelection));
    if (checked && count > SelectionRules::kMaxSelection)
        showTip(tr("Up to 500 pictures can be selected"), true);
}

// Asks the layout rather than isVisible(), which would also be false whenever the view itself is
// hidden. indexOf gives -1 for a widget that is not in the layout.
bool PvMultiPhotoView::isFuncGuideAreaShown() const
{
    return m_funcGuide && m_layout->indexOf(m_funcGuide) >= 0;
}

// Returns -1 when neither the grid nor the recent page is up, which differs from 0 for a page
// without pictures. Both page checks include the null test for m_middle, so the calls on it need
// no further one.
int PvMultiPhotoView::pictureCount() const
{
    if (isGridPageShown())
        return m_middle->grid()->entryCount();
    if (isRecentPageShown())
        return m_middle->recentArea()->pictureCount();
    return -1;
}

// The outer page is tested as well, because the inner stack keeps its index while the outer stack
// shows another page.
bool PvMultiPhotoView::isRecentPageShown() const
{
    return m_middle && m_middle->recentArea() && m_middle->outerIndex() == PvMiddleWidget::TopPage
        && m_middle->innerIndex() == PvMiddleWidget::RecentPage;
}

int PvMultiPhotoView::sourcePaneWidth() const
{
    return m_sourcePane ? m_sourcePane->width() : 0;
}

// Index 0 means that a filter is not narrowing anything. Without a toolbar filterIndex also gives
// 0, so the answer is then false.
bool PvMultiPhotoView::hasActiveFilter() const
{
    return filterIndex(0) != 0 || filterIndex(1) != 0;
}

void PvMultiPhotoView::showSelectionLimitTip()
{
    showTip(tr("Up to 500 pictures can be selected"), true);
}

void PvMultiPhotoView::updateBackupState(const QString &folder, bool on)
{
    if (m_funcGuide)
        m_funcGuide->updateBackupState(folder, on);
}

void PvMultiPhotoView::onShowFuncGuideArea(bool show)
{
    // Asking for the state already in place does nothing, which keeps the panel from being added
    // to the layout twice.
    if (!m_funcGuide || show == isFuncGuideAreaShown())
        return;
    if (show) {
        m_funcGuide->setVisible(true);
        m_layout->addWidget(m_funcGuide, 0, Qt::AlignTop);
    } else {
        // Hidden as well as removed: removeWidget only takes the panel out of the layout, and as a
        // child of the view it would stay on screen at its old place.
        m_funcGuide->setVisible(false);
        m_layout->removeWidget(m_funcGuide);
    }
}

// For the two folder kinds the count is ignored and the current folder shown. With a count of 12,
// kind 1 leads to setFolder, while a kind other than 1 and 101 leads to setPictureCount(12).
void PvMultiPhotoView::onUpdateGuideArea(int count, int kind)
{
    if (!m_funcGuide)
        return;
    if (kind == kFolderKind || kind == kThePcKind)
        m_funcGuide->setFolder(currentFolder());
    else
        m_funcGuide->setPictureCount(count);
}

void PvMultiPhotoView::onUpdateGuideArea(const std::vector<FuncGuidePictureInfo> &pictures)
{
    if (!m_funcGuide)
        return;
    // Details are shown only while something is still selected, even if the signal brought
    // pictures. Otherwise the panel falls back to the current folder or, where the page has none,
    // to the number of pictures. The flag passed along is true for album ids above 0, so not for 0
    // or -1.
    if (!pictures.empty() && !selectedFiles().isEmpty()) {
        m_funcGuide->setPictures(pictures, m_middle->albumId() > 0);
        return;
    }
    const QString folder = currentFolder();
    if (!folder.isEmpty())
        m_funcGuide->setFolder(folder);
    else
        m_funcGuide->setPictureCount(pictureCount());
}

// Shows the folder holding the given picture, or the recent page when the path is empty, and keeps
// the source pane in step. With uploadNow the picture is also sent to the cloud, though its upload
// may have to wait for a login or the client.
void PvMultiPhotoView::showPath(const QString &path, bool uploadNow)
{
    // Drops a single picture still waiting from an earlier call, so that it cannot take the place
    // of the selection in a later upload.
    m_uploadFile.clear();
    if (!m_middle)
        return;
    const QString show = QStringLiteral("show");
    if (path.isEmpty()) {
        m_middle->showFolderPage(1, QString());
        m_sourcePane->locateFolder(QString());
        MultiHelper::reportAlbumActionEvent(show, QStringLiteral("whole"), QString());
        return;
    }
    // Qt's paths use forward slashes, so the folder is turned into the platform's form before the
    // panes get it: on Windows D:/Photos/a.jpg gives D:\Photos.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    m_middle->showFolderPage(0, folder);
    m_sourcePane->locateFolder(folder);
    if (uploadNow) {
        // Set before the call, because onUploadFilesToCloud takes this one picture instead of the
        // selection whenever it is not empty.
        m_uploadFile = QDir::toNativeSeparators(path);
        onUploadFilesToCloud();
    }
    if (m_funcGuide)
        m_funcGuide->setFolder(folder);
    MultiHelper::reportAlbumActionEvent(show, m_middle->sourceName(folder), QString());
}

// The main window marks the view's first showing after it opened.
void PvMultiPhotoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!property("show_in").toBool())
        return;
    // Cleared at the first showing, so hiding and showing the view again reports nothing until the
    // mark is set anew.
    setProperty("show_in", false);
    MultiHelper::reportAlbumActionEvent(QStringLiteral("show"), QStringLiteral("all"), QString());
}

// Passes three gates in turn: login, running client, agreement. When the first or second is not
// met the method returns and is later run again from the top, by onLogined or by the client's
// status signal, so it must be able to start over at any time. The single picture in m_uploadFile
// survives these waits because it is cleared only after the last gate.
void PvMultiPhotoView::onUploadFilesToCloud()
{
    const QStringList paths = m_uploadFile.isEmpty() ? selectedFiles() : QStringList(m_uploadFile);
    if (paths.isEmpty()) {
        showTip(tr("please you select the pictures"), true);
        return;
    }
    if (!m_services.login.isLogined()) {
        // Set before the login is requested, so a login that completes during the call already
        // finds it.
        m_uploadAfterLogin = true;
        requestLoginForUpload();
        return;
    }
    // Cleared once logged in, so that a later login does not start the same upload again.
    m_uploadAfterLogin = false;
    if (!cloudClientReady())
        return;
    if (!MultiHelper::ensureCloudAgreement(true, true, QString()))
        return;
    // The agreement dialog may have run: the selection is taken again.
    const QStringList files = m_uploadFile.isEmpty() ? selectedFiles() : QStringList(m_uploadFile);
    m_uploadFile.clear();
    // Too large a batch is refused whole, not cut down: 1000 files are uploaded, 1001 bring the
    // tip and none is sent.
    if (files.size() > kMaxUploadFiles)
        showTip(tr("More than 1000 images are not supported"), true);
    else if (!files.isEmpty())
        m_services.cloud.uploadLocalFiles(files);
}

// Returns true when there is no client to wait for or it is running. Otherwise it starts the
// client, arranges for the upload to be asked again and returns false, upon which the caller must
// give up for now.
bool PvMultiPhotoView::cloudClientReady()
{
    SorrelClientControl *client = m_services.cloudClient;
    if (!client)
        return true;
    if (!client->isRunning()) {
        // The client reports its login status once it is up; the upload is asked again then.
        client->start();
        // The unique connection keeps repeated attempts during the start from piling up, which
        // would run the upload once for each attempt.
        connect(&client->ipc(), &PSorrelIpcClient::sigSorrelLoginStatusChanged, this,
                &PvMultiPhotoView::onUploadFilesToCloud, Qt::UniqueConnection);
        return false;
    }
    // Without this, later login status changes would each start an upload of whatever is selected
    // then.
    disconnect(&client->ipc(), &PSorrelIpcClient::sigSorrelLoginStatusChanged, this,
               &PvMultiPhotoView::onUploadFilesToCloud);
    return true;
}

// Uploads files chosen in a dialog instead of the selection, since the empty cloud page that asks
// for this has no pictures to select. An empty choice uploads nothing.
void PvMultiPhotoView::onAddLocalPhotoToCloud()
{
    if (!MultiHelper::ensureCloudAgreement(true, false, QString()))
        return;
    if (!m_services.menus || !m_services.menus->pictureFiles)
        return;
    const QStringList files = m_services.menus->pictureFiles->openFileNames(
        window(), tr("Select File"), m_services.menus->folders.desktopFolder(),
        m_services.formats.openFileFilter());
    if (!files.isEmpty())
        m_services.cloud.uploadLocalFiles(files);
}

void PvMultiPhotoView::onFileBatchUploadSuccess(const QString &userId, int count)
{
    // A batch that ends after its user logged out, or after another one logged in, is ignored.
    if (!m_middle || count <= 0 || userId.isEmpty() || userId != m_services.login.userId())
        return;
    // With the cloud pictures on screen, listing them again already shows the result, so no dialog
    // follows.
    if (currentSourceKind() == ListCloudPicture) {
        m_middle->onUpdateArea();
        return;
    }
    // The dialog is left out when the user has switched it off or another dialog is open, which
    // keeps two modal dialogs from stacking up.
    if (!m_services.menus || !m_services.menus->settings.fileBatchUploadFinishTipShow()
        || isDialogOpen())
        return;
    PSettings &settings = m_services.menus->settings;
    PvLumigridTipsWidget dialog(this, kUploadFinishedTip, settings, m_services.menus->dialogEvents);
    dialog.setTitle(tr("Upload finished"));
    dialog.setContent(
        tr("%n pictures have been successfully uploaded to Redor Ivevuru", nullptr, count), count);
    dialog.setButtonTexts(tr("go to see"), tr("I know"));
    setOpenDialog(&dialog);
    const int result = dialog.exec();
    // The setting was on when the dialog opened, so finding it off now means it was switched off
    // meanwhile, and that is reported in addition to the answer.
    if (!settings.fileBatchUploadFinishTipShow())
        MultiHelper::reportAlbumAddEvent(QStringLiteral("never"), QStringLiteral("cloud"));
    const QString cloud = QStringLiteral("cloud");
    // 1 leads on to the cloud pictures, 2 just acknowledges and 0 counts as closing. The 65535
    // given at a logout matches none of them, so nothing is reported or opened.
    if (result == 1) {
        MultiHelper::reportAlbumAddEvent(QStringLiteral("scan"), cloud);
        if (m_sourcePane)
            m_sourcePane->gotoCloudPicture();
    } else if (result == 2) {
        MultiHelper::reportAlbumAddEvent(QStringLiteral("already"), cloud);
    } else if (result == 0) {
        MultiHelper::reportAlbumAddEvent(QStringLiteral("close"), cloud);
    }
}

void PvMultiPhotoView::onAlbumRename(qlonglong albumId)
{
    renameAlbum(albumId, QStringLiteral("menu"));
}

// eventType names where the rename was asked for in the usage event.
void PvMultiPhotoView::renameAlbum(qint64 albumId, const QString &eventType)
{
    if (!m_services.login.isLogined()) {
        requestLogin();
        return;
    }
    if (!m_services.menus || !m_sourcePane)
        return;
    PvAlbumListWidget *albums = m_sourcePane->albumList();
    PvLineEditTipsWidget dialog(this, m_services.menus->settings);
    dialog.setTitle(tr("Rename album"));
    dialog.setText(albums ? albums->albumName(albumId) : QString());
    setOpenDialog(&dialog);
    // Anything but 1 leaves the name alone, including the answer a logout gives the open dialog.
    if (dialog.exec() != 1)
        return;
    const QString name = dialog.text().trimmed();
    if (name.isEmpty())
        return;
    // The trimmed name is compared exactly, case included: " Trip " clashes with an album called
    // "Trip" but not with "trip". Without an album list there is nothing to compare and the rename
    // goes ahead.
    const bool taken = albums
        && std::any_of(albums->albums().cbegin(), albums->albums().cend(),
                       [&name](const Album_Lists_Item_Result &album) {
                           return album.name == name;
                       });
    if (taken) {
        showTip(tr("album name is exist, please rename"), true);
        return;
    }
    m_services.cloud.albumRename(albumId, name);
    MultiHelper::reportAlbumCloudAlbumEvent(eventType, QStringLiteral("rename"));
}

void PvMultiPhotoView::onLogined()
{
    const QString user = m_services.login.userId();
    if (!user.isEmpty() && user != m_userId) {
        // Remembered before the prompt, so that another login signal for the same user does not
        // prompt again. onLogouted clears it, so the same user logging in anew is asked once more.
        m_userId = user;
        MultiHelper::promptOldBackupPhotoMove(user);
    }
    // Takes up the upload that stopped for want of a login.
    if (m_uploadAfterLogin)
        onUploadFilesToCloud();
}

// What the dialog would have done for the user who left must not run.
void PvMultiPhotoView::onLogouted()
{
    m_userId.clear();
    // An upload waiting for the login must not go ahead for whoever logs in next.
    m_uploadAfterLogin = false;
    // Ends the dialog's exec() with a value that the callers here take neither for a yes nor for
    // one of the buttons. The cast gives null when no dialog is registered.
    if (auto *dialog = qobject_cast<QDialog *>(m_openDialog.data()))
        dialog->done(kClosedByLogout);
}

void PvMultiPhotoView::viewPicture(const QString &path)
{
    if (m_middle)
        m_middle->onDoubleClicked(path);
}

void PvMultiPhotoView::showTip(const QString &text, bool startTimer)
{
    // Kept even when no bubble can be made, so the last text is known without the skin.
    m_lastTip = text;
    if (!tipBubbleMade())
        return;
    if (m_tipBubble->isVisible())
        m_tipBubble->hide();
    m_tipBubble->showTextTip(text, startTimer, 1000, 2000);
}

void PvMultiPhotoView::showTimedTip(int kind, const QString &text, int time1Ms, int time2Ms)
{
    m_lastTip = text;
    if (tipBubbleMade())
        m_tipBubble->showTip(kind, text, true, time1Ms, time2Ms);
}

// Makes the bubble on first use and tells whether there is one. The tip methods must call it
// before they touch m_tipBubble, which stays null without the skin table and the pictures.
bool PvMultiPhotoView::tipBubbleMade()
{
    if (!m_services.skinTable || !m_services.pictures)
        return false;
    if (!m_tipBubble)
        m_tipBubble
            = new PvLumigridTip(this, window(), *m_services.skinTable, *m_services.pictures);
    return true;
}

void PvMultiPhotoView::refreshTip()
{
    if (m_tipBubble)
        m_tipBubble->clearTip();
}

bool PvMultiPhotoView::isRubberBandActive() const
{
    return m_middle && m_middle->isRubberBandActive();
}

void PvMultiPhotoView::reportRightClick(const QString &action, const QString &type,
                                        const QString &button)
{
    MultiHelper::reportAlbumRightClickEvent(action, type, button);
}

void PvMultiPhotoView::reportCloudAlbum(const QString &type, const QString &action)
{
    MultiHelper::reportAlbumCloudAlbumEvent(type, action);
}

bool PvMultiPhotoView::isDialogOpen() const
{
    return !m_openDialog.isNull();
}

void PvMultiPhotoView::setOpenDialog(QObject *dialog)
{
    m_openDialog = dialog;
}

void PvMultiPhotoView::focusVisiblePage()
{
    if (isGridPageShown())
        m_middle->grid()->setFocus(Qt::OtherFocusReason);
    else if (m_middle)
        m_middle->setFocus(Qt::OtherFocusReason);
}

QWidget *PvMultiPhotoView::dirListWidget() const
{
    return m_sourcePane;
}

DirListPaneAccess *PvMultiPhotoView::dirListPane() const
{
    return m_sourcePane;
}

QSize PvMultiPhotoView::mainWindowSize() const
{
    return window()->size();
}

int PvMultiPhotoView::currentSourceKind() const
{
    return m_sourcePane ? m_sourcePane->currentTitleType() : ListThePC;
}

void PvMultiPhotoView::onDragMove(PvFilesListWidget *cell, const QPoint &hotSpot)
{
    if (m_middle)
        m_middle->onDragMove(cell, hotSpot);
}

bool PvMultiPhotoView::isAllChecked() const
{
    const PvToolBarWidget *toolbar = m_middle ? m_middle->toolbar() : nullptr;
    return toolbar && toolbar->isAllChecked();
}

int PvMultiPhotoView::filterIndex(int which) const
{
    const PvToolBarWidget *toolbar = m_middle ? m_middle->toolbar() : nullptr;
    return toolbar ? toolbar->filterIndex(which) : 0;
}

void PvMultiPhotoView::reportClick(const QString &type, const QString &button)
{
    MultiHelper::reportAlbumActionEvent(QStringLiteral("click"), type, button);
}

QStringList PvMultiPhotoView::selectedFiles() const
{
    return m_middle ? m_middle->selectedFiles() : QStringList();
}

QStringList PvMultiPhotoView::selectedFiles()
{
    // Goes through a const reference to reach the const overload; a plain call would pick this
    // method again and never end.
    return qAsConst(*this).selectedFiles();
}

// Ids come only from the grid page; on the recent page or an empty page the list is empty,
// whatever the grid still has selected.
QList<qint64> PvMultiPhotoView::selectedCloudFileIds()
{
    QList<qint64> ids;
    if (!m_middle || !isGridPageShown())
        return ids;
    for (const auto &file : m_middle->grid()->selectedCloudFiles())
        ids << file.first;
    return ids;
}

QList<CloudDownloadEntry> PvMultiPhotoView::selectedCloudPictures()
{
    QList<CloudDownloadEntry> pictures;
    if (!m_middle || !isGridPageShown())
        return pictures;
    for (const auto &file : m_middle->grid()->selectedCloudFiles())
        pictures.append({ file.first, file.second });
    return pictures;
}

QString PvMultiPhotoView::currentFolder()
{
    return m_middle ? m_middle->currentFolder() : QString();
}

qint64 PvMultiPhotoView::currentAlbumId()
{
    return m_middle ? m_middle->albumId() : -1;
}

QString PvMultiPhotoView::sourceName(const QString &path)
{
    return m_middle ? m_middle->sourceName(path) : QString();
}

bool PvMultiPhotoView::isPictureMenuVisible() const
{
    return m_middle && m_middle->isPictureMenuVisible();
}

void PvMultiPhotoView::showPictureMenu(const QStringList &paths)
{
    if (m_middle)
        m_middle->showPictureMenu(paths);
}

void PvMultiPhotoView::runShortcutAction(int action)
{
    if (m_middle)
        m_middle->runShortcutAction(action);
}

void PvMultiPhotoView::triggerSaveAs(bool single)
{
    m_services.controller.triggerSaveAs(single);
}

// Where the text goes depends on the type: 3 makes it the title, other types the content, together
// with the count. Type 2 also gets a title in the singular or plural, so a count of 1 asks about
// "this file" and 3 about "these files". Returns the dialog's result, or 0 without the menu
// services, which callers cannot tell from a dialog that returned 0.
int PvMultiPhotoView::showTipDialog(const QString &text, int count, int tipType)
{
    if (!m_services.menus)
        return 0;
    PvLumigridTipsWidget dialog(this, tipType, m_services.menus->settings,
                                m_services.menus->dialogEvents);
    if (!text.isEmpty()) {
        if (tipType == 3)
            dialog.setTitle(text);
        else
            dialog.setContent(text, count);
    }
    if (tipType == 2)
        dialog.setTitle(count == 1 ? tr("Are you remove this file")
                                   : tr("Are you remove these files"));
    setOpenDialog(&dialog);
    return dialog.exec();
}

int PvMultiPhotoView::confirmDialog(const QString &text)
{
    return showTipDialog(text, 0, 3);
}

// Answers true without asking when the user has switched the question off. A count below 1 or
// missing menu services answer false, so nothing is deleted unasked in those cases.
bool PvMultiPhotoView::confirmDelete(int count, bool cloud)
{
    if (count < 1 || !m_services.menus)
        return false;
    if (!m_services.menus->settings.delTipShow())
        return true;
    const QString text = count == 1
        ? tr("Are you remove this file? it will be move to %1 recycle")
        : tr("Are you remove these files? these will be move to %1 recycle");
    // Only 1 counts as consent, so a dialog closed by a logout (65535) refuses the deletion.
    return showTipDialog(text.arg(cloud ? QStringLiteral("Ovra") : QString()), count, 2) == 1;
}

// Made on first use, which also makes the connections once. The tip has two cancel signals: the
// one with a bool runs the function stored by showWaitingTip, the one with a key is passed on to
// the tool runner.
PvButtonTipsWidget *PvMultiPhotoView::waitingTip()
{
    if (!m_waitingTip) {
        m_waitingTip = new PvButtonTipsWidget(this);
        // The cancel may end the worker, which hides the tip and drops the stored function.
        connect(m_waitingTip, qOverload<bool>(&PvButtonTipsWidget::cancel), this, [this](bool) {
            // Calling a copy keeps the function alive to its end even if hideWaitingTip empties
            // m_waitingCancel in the middle of it.
            const std::function<void()> cancel = m_waitingCancel;
            if (cancel)
                cancel();
        });
        connect(m_waitingTip, qOverload<const QString &>(&PvButtonTipsWidget::cancel), this,
                &PvMultiPhotoView::onWaitingTipCancel);
    }
    return m_waitingTip;
}

void PvMultiPhotoView::showWaitingTip(bool pasting, std::function<void()> cancel)
{
    // Stored before the tip appears, so a cancel finds the function of this operation and not that
    // of the one before.
    m_waitingCancel = std::move(cancel);
    waitingTip()->setOperation(pasting);
    m_waitingTip->show();
}

void PvMultiPhotoView::hideWaitingTip()
{
    // From here on a late cancel finds no function and does nothing.
    m_waitingCancel = nullptr;
    if (m_waitingTip)
        m_waitingTip->hide();
}

// Both stacks have to agree: with the iCloud guide on the outer stack the inner index may still be
// 0, yet the grid is not what the user sees.
bool PvMultiPhotoView::isGridPageShown() const
{
    return m_middle && m_middle->outerIndex() == PvMiddleWidget::TopPage
        && m_middle->innerIndex() == PvMiddleWidget::GridPage;
}

void PvMultiPhotoView::refreshPicInfo(const QString &path)
{
    m_services.controller.refreshPicInfo(path);
}

bool PvMultiPhotoView::ensureCloudAgreement()
{
    return MultiHelper::ensureCloudAgreement(true, true, QString());
}

// Prefers the view's settings, then those of the menu services. It may return null and does not
// offer the default settings made in initView, so callers must allow for null.
const PSettings *PvMultiPhotoView::settingsObject() const
{
    if (m_services.settings)
        return m_services.settings;
    return m_services.menus ? &m_services.menus->settings : nullptr;
}

void PvMultiPhotoView::accecptDragFiles(const QString &target, const QStringList &files)
{
    m_drops->accecptDragFiles(target, files);
}

void PvMultiPhotoView::openWithTool(const QString &tool, const QString &source)
{
    m_tools->openWithTool(tool, source);
}

void PvMultiPhotoView::openEditor(const QString &path, const QString &source)
{
    if (!PictureEditorLaunch::start(path, source, settingsObject()))
        showTimedTip(tr("The picture editor could not be started"));
}

void PvMultiPhotoView::onCloudFileOnLand(const QString &callId, bool ok, const QString &userId,
                                         const QList<CloudFileCacheInfo> &files)
{
    m_tools->onCloudFileOnLand(callId, ok, userId, files);
}

void PvMultiPhotoView::onWaitingTipCancel(const QString &key)
{
    m_tools->onWaitingTipCancel(key);
}

void PvMultiPhotoView::deleteAlbum(qint64 albumId)
{
    if (m_sourcePane)
        m_sourcePane->deleteAlbum(albumId);
}

void PvMultiPhotoView::onCreateCloudAlbum()
{
    if (!m_services.login.isLogined()) {
        requestLogin();
        return;
    }
    if (!m_albumPrompts || !m_sourcePane)
        return;
    // Asked before the album prompt opens, so a refusal ends here and no name is entered in vain.
    if (!MultiHelper::ensureCloudAgreement(true, true,
                                           tr("create album failed, please agree agreement")))
        return;
    // The usage event tells the source pane's signal from other origins by the sender: the pane
    // gives "menu", while another sender or a direct call gives "blank".
    m_albumPrompts->createAlbum(*m_sourcePane, true,
                                sender() == m_sourcePane ? QStringLiteral("menu")
                                                         : QStringLiteral("blank"));
}

// Unlike showTipDialog, fills title, content and both buttons whatever the type. Returns 0 without
// the menu services.
int PvMultiPhotoView::runNotice(int tipType, const QString &title, const QString &text,
                                const QString &leftButton, const QString &rightButton)
{
    if (!m_services.menus)
        return 0;
    PvLumigridTipsWidget dialog(this, tipType, m_services.menus->settings,
                                m_services.menus->dialogEvents);
    dialog.setTitle(title);
    dialog.setContent(text, 0);
    dialog.setButtonTexts(leftButton, rightButton);
    setOpenDialog(&dialog);
    return dialog.exec();
}

bool PvMultiPhotoView::isFolderBackupAllowed(const QString &folder) const
{
    return m_services.localFiles && m_services.localFiles->isFolderBackupAllowed(folder);
}

QWidget *PvMultiPhotoView::middlePane() const
{
    return m_middle;
}

void PvMultiPhotoView::updateArea()
{
    if (m_middle)
        m_middle->onUpdateArea();
}

// A cloud page has nothing to show once logged out; after a login the cloud pages list again.
void PvMultiPhotoView::refreshForLoginState()
{
    if (!m_middle)
        return;
    const bool logined = m_services.login.isLogined();
    const bool albumsKind = m_middle->kind() == ListCloudAlbums;
    if (logined && m_funcGuide)
        m_funcGuide->refresh();
    // An id of -1 stands for no cloud album, so a logout empties the page for any other id and for
    // the album list. An open album 7 is emptied at a logout, but at a login it goes past both
    // branches and only has its upload states refreshed.
    if (!logined && (m_middle->albumId() != -1 || albumsKind)) {
        m_middle->onNoImage();
    } else if (logined && (m_middle->albumId() == 0 || albumsKind)) {
        m_middle->onUpdateArea();
        // The page is being listed again, so the separate refresh of the upload states is skipped.
        return;
    }
    // Reached by local pages after a login as well as a logout, since their pictures stay listed
    // while their upload states depend on the user.
    m_middle->grid()->refreshUploadStates();
}
