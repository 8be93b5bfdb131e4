#pragma once

#include "actions/menus/TopMenuHost.h"
#include "actions/panel/FuncGuidePictureInfo.h"
#include "browser/cell/CellHost.h"
#include "browser/grid/GridHost.h"
#include "browser/recent/RecentHost.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "browser/toolbar/ToolbarHost.h"
#include "browser/view/BrowserServices.h"
#include "cloud/http/CloudFileCacheInfo.h"
#include "foundation/services/PhotoViewAccess.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class AlbumAddPictureHost;
class CloudAlbumPrompts;
class FuncGuideBridge;
class PictureDropHandler;
class PictureToolRunner;
class PvButtonTipsWidget;
class PvFuncGuideArea;
class PvLumigridTip;
class PvDirListWidget;
class PvMiddleWidget;
class PSettings;
class QHBoxLayout;
class ThumbnailService;

// The browser page of the main window: the source pane on the left, the middle pane with the
// thumbnail grid in the centre and the function panel on the right. The rest of the program
// reaches the browser through it. A pick in the source pane fills the middle pane.
class PvMultiPhotoView : public QWidget,
                         public PhotoViewAccess,
                         public GridHost,
                         public CellHost,
                         public SourcePaneHost,
                         public TopMenuHost,
                         public ToolbarHost,
                         public RecentHost
{
    Q_OBJECT

public:
    PvMultiPhotoView(const BrowserServices &services, QWidget *parent);
    ~PvMultiPhotoView() override;

    bool initView();
    PvMiddleWidget *middleWidget() const { return m_middle; }
    PvDirListWidget *sourcePane() const { return m_sourcePane; }
    void showPath(const QString &path, bool uploadNow);
    void viewPicture(const QString &path);
    void showTip(const QString &text, bool startTimer) override;
    // A hint of the given kind (5: a confirmation such as "Desktop shortcut added") that holds
    // for time1Ms and then fades for time2Ms.
    void showTimedTip(int kind, const QString &text, int time1Ms, int time2Ms);
    // The last hint shown, also without a tip bubble to show it in.
    QString lastTip() const { return m_lastTip; }
    void refreshTip();
    // The keyboard on the visible page: the grid, or the middle pane around the other pages.
    void focusVisiblePage();
    // Null until the first hint, and without the skin it paints with.
    PvLumigridTip *tipBubble() const { return m_tipBubble; }
    // The source pane as the window sees it: it asks the pane for the beginner guide.
    QWidget *dirListWidget() const;

    bool isDialogOpen() const override;
    void setOpenDialog(QObject *dialog) override;
    DirListPaneAccess *dirListPane() const override;

    QSize mainWindowSize() const override;
    int currentSourceKind() const override;
    bool isAllChecked() const override;
    int filterIndex(int which) const override;
    void ensureFunctionPanelShown() override { onShowFuncGuideArea(true); }
    // Null without the services the panel needs.
    PvFuncGuideArea *funcGuideArea() const { return m_funcGuide; }
    bool isFuncGuideAreaShown() const override;
    // What the recent page asks beyond the grid's questions.
    int sourcePaneWidth() const override;
    bool hasActiveFilter() const override;
    void showSelectionLimitTip() override;
    void showFuncGuideArea() override { onShowFuncGuideArea(true); }
    // The pictures of the visible page; -1 when the page has no picture list.
    int pictureCount() const override;
    bool isRecentPageShown() const;
    void updateBackupState(const QString &folder, bool on) override;

    QStringList selectedFiles() const override;
    void reportClick(const QString &type, const QString &button) override;
    void showTimedTip(const QString &text) override { showTip(text, true); }
    bool isGridPageShown() const override;
    bool isRubberBandActive() const override;
    bool isPictureMenuVisible() const override;
    void showPictureMenu(const QStringList &paths) override;
    void runShortcutAction(int action);
    void refreshPicInfo(const QString &path) override;
    bool ensureCloudAgreement() override;
    CloudAlbumService &cloudManager() override { return m_services.cloud; }
    void onDragMove(PvFilesListWidget *cell, const QPoint &hotSpot) override;
    void reportCellClick(const QString &button) override
    {
        reportClick(sourceName(QString()), button);
    }

    // What the right-click menus' top bar asks of the view.
    QWidget *mainWindow() override { return window(); }
    QStringList selectedFiles() override;
    QList<qint64> selectedCloudFileIds() override;
    QList<CloudDownloadEntry> selectedCloudPictures() override;
    QString currentFolder() override;
    qint64 currentAlbumId() override;
    bool confirmDelete(int count, bool cloud) override;
    int confirmDialog(const QString &text) override;
    // Asks first; nothing without a source pane.
    void deleteAlbum(qint64 albumId) override;
    QString sourceName(const QString &path) override;
    void triggerSaveAs(bool single) override;
    void showWaitingTip(bool pasting, std::function<void()> cancel) override;
    void hideWaitingTip() override;
    void reportRightClick(const QString &action, const QString &type,
                          const QString &button) override;
    void reportCloudAlbum(const QString &type, const QString &action) override;

    int showTipDialog(const QString &text, int count, int tipType);

    // Pictures dropped on a folder, the cloud pictures ("0") or a cloud album (its id).
    Q_INVOKABLE void accecptDragFiles(const QString &target, const QStringList &files);
    PictureDropHandler *dropHandler() const { return m_drops; }
    // Runs the app list's tool (or the editor for "Crop") on the selection.
    void openWithTool(const QString &tool, const QString &source);
    // The waiting tip of long operations, made on first use.
    PvButtonTipsWidget *waitingTip();
    // The settings the view's dialogs and tools follow; null without any.
    const PSettings *settingsObject() const;
    // What the source pane asks of the view.
    int runNotice(int tipType, const QString &title, const QString &text, const QString &leftButton,
                  const QString &rightButton) override;
    QWidget *middlePane() const override;
    QObject *pictureDropView() override { return this; }
    bool isFolderBackupAllowed(const QString &folder) const override;
    void updateArea() override;
    void refreshForLoginState() override;

public slots:
    void openEditor(const QString &path, const QString &source);
    void onCloudFileOnLand(const QString &callId, bool ok, const QString &userId,
                           const QList<CloudFileCacheInfo> &files);
    void onWaitingTipCancel(const QString &key);
    // Uploads the picture showPath named, else the selection; asks for a login first.
    void onUploadFilesToCloud();
    // Offers the user's local pictures for the cloud, from the desktop folder.
    void onAddLocalPhotoToCloud();
    // Tells the user a batch has arrived, unless told not to, or shows the cloud pictures again.
    void onFileBatchUploadSuccess(const QString &userId, int count);
    void onAlbumRename(qlonglong albumId) override;
    // The login's logined() and logouted() come here.
    void onLogined();
    void onLogouted();
    void onCheckedAll(bool checked);
    void onShowFuncGuideArea(bool show);
    void onCreateCloudAlbum();
    void onUpdateGuideArea(int count, int kind);
    void onUpdateGuideArea(const std::vector<FuncGuidePictureInfo> &pictures);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The tip bubble, made on first use; false without the skin it paints with.
    bool tipBubbleMade();
    void buildFuncGuideArea();
    void renameAlbum(qint64 albumId, const QString &eventType);
    // Whether the upload may go on now; when the cloud client is down it is started and the
    // upload waits for its login-status event.
    bool cloudClientReady();

    BrowserServices withThumbnailService(BrowserServices services);

    // Only for a view built without the window's thumbnail service.
    std::unique_ptr<ThumbnailService> m_ownThumbnails;
    const BrowserServices m_services;
    // Views built without the application's settings read the settings store's defaults.
    std::unique_ptr<PSettings> m_defaultSettings;
    QHBoxLayout *m_layout = nullptr;
    PvDirListWidget *m_sourcePane = nullptr;
    PvMiddleWidget *m_middle = nullptr;
    std::unique_ptr<FuncGuideBridge> m_funcGuideBridge;
    std::unique_ptr<CloudAlbumPrompts> m_albumPrompts;
    std::unique_ptr<AlbumAddPictureHost> m_addPictureHost;
    PvFuncGuideArea *m_funcGuide = nullptr;
    bool m_built = false;
    QString m_uploadFile;
    QString m_userId;
    // An upload asked for while nobody was logged in runs once after the next login.
    bool m_uploadAfterLogin = false;
    PvLumigridTip *m_tipBubble = nullptr;
    QString m_lastTip;
    QPointer<QObject> m_openDialog;
    PvButtonTipsWidget *m_waitingTip = nullptr;
    std::function<void()> m_waitingCancel;
    PictureDropHandler *m_drops = nullptr;
    std::unique_ptr<PictureToolRunner> m_tools;
};
