#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"
#include "browser/cell/CellHost.h"
#include "browser/grid/GridHost.h"
#include "browser/view/BrowserServices.h"
#include "foundation/services/PhotoViewAccess.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class FuncGuideBridge;
class PvFuncGuideArea;
class PvMiddleWidget;
class QHBoxLayout;

// The browser page of the main window: the source pane on the left, the middle pane with the
// thumbnail grid in the centre and the function panel on the right. The rest of the program
// reaches the browser through it. The source pane is still a stand-in: it holds no rows (it
// counts as "The PC"), so only folders shown by path fill the grid.
class PvMultiPhotoView : public QWidget, public PhotoViewAccess, public GridHost, public CellHost
{
    Q_OBJECT

public:
    PvMultiPhotoView(const BrowserServices &services, QWidget *parent);
    ~PvMultiPhotoView() override;

    bool initView();
    PvMiddleWidget *middleWidget() const { return m_middle; }
    // Null without the services the panel needs.
    PvFuncGuideArea *funcGuideArea() const { return m_funcGuide; }
    bool isFuncGuideAreaShown() const;
    // The pictures of the visible page; -1 when the page has no picture list.
    int pictureCount() const;
    void updateBackupState(const QString &folder, bool on);
    void showPath(const QString &path, bool uploadNow);
    void viewPicture(const QString &path);
    void showTip(const QString &text, bool startTimer);
    // The last hint shown; the tip bubble that would show it is still a stand-in.
    QString lastTip() const { return m_lastTip; }
    void refreshTip();
    // The source pane as other code sees it: none while it is a stand-in, which has no rows,
    // no beginner guide and the fallback width.
    QWidget *dirListWidget() const { return nullptr; }

    bool isDialogOpen() const override;
    void setOpenDialog(QObject *dialog) override;
    DirListPaneAccess *dirListPane() const override;

    QSize mainWindowSize() const override;
    // The stand-in source pane has no rows to pick, so its kind stays "The PC".
    int currentSourceKind() const override;
    bool isAllChecked() const override { return false; }
    int filterIndex(int) const override { return 0; }
    void ensureFunctionPanelShown() override { onShowFuncGuideArea(true); }

    QStringList selectedFiles() const override;
    void showTimedTip(const QString &text) override { showTip(text, true); }
    bool isGridPageShown() const override;
    bool isRubberBandActive() const override { return false; }
    bool isPictureMenuVisible() const override { return false; }
    void showPictureMenu(const QStringList &) override { }
    void refreshPicInfo(const QString &path) override;
    bool ensureCloudAgreement() override;
    PvCloudMgr &cloudManager() override { return m_services.cloud; }
    void onDragMove(PvFilesListWidget *, const QPoint &) override { }

public slots:
    void onShowFuncGuideArea(bool show);
    void onUpdateGuideArea(int count, int kind);
    void onUpdateGuideArea(const std::vector<FuncGuidePictureInfo> &pictures);

private:
    void buildFuncGuideArea();
    // The local folder the grid lists; empty on other pages.
    QString currentFolder() const;

    const BrowserServices m_services;
    QHBoxLayout *m_layout = nullptr;
    QWidget *m_sourcePane = nullptr;
    PvMiddleWidget *m_middle = nullptr;
    std::unique_ptr<FuncGuideBridge> m_funcGuideBridge;
    PvFuncGuideArea *m_funcGuide = nullptr;
    bool m_built = false;
    QString m_uploadFile;
    QString m_lastTip;
    QPointer<QObject> m_openDialog;
};
