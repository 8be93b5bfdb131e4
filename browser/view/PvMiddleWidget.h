#pragma once

#include "browser/view/BrowserServices.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class CellHost;
class GridHost;
class PLoadingWidget;
class PvCommonMenu;
class PvMultiMenuWidget;
class PvPasteMenu;
class TopMenuHost;
class PvMultiPhotoArea;
class QLabel;
class QStackedLayout;

// The centre of the browsing view: an outer stack (the grid's page, the empty page, the iCloud
// guide) and inside the first an inner stack (the grid, recent pictures, the empty page, the
// loading page). It turns a source picked in the source pane into a listing and opens pictures.
class PvMiddleWidget : public QWidget
{
    Q_OBJECT

public:
    enum OuterPage { TopPage = 0, OuterEmptyPage = 1, BottomPage = 2 };
    enum InnerPage { GridPage = 0, RecentPage = 1, InnerEmptyPage = 2, LoadingPage = 3 };

    PvMiddleWidget(const BrowserServices &services, GridHost &gridHost, CellHost &cellHost,
                   TopMenuHost &menuHost, QWidget *parent);

    PvMultiPhotoArea *grid() const { return m_grid; }
    int kind() const { return m_kind; }
    qint64 albumId() const { return m_albumId; }
    int outerIndex() const;
    int innerIndex() const;
    QStringList selectedFiles() const;
    void showFolderPage(int innerIndex, const QString &folder);
    QString sourceName(const QString &path) const;
    // The local folder listed last; empty on other pages.
    QString currentFolder() const { return m_folder; }
    void showPictureMenu(const QStringList &paths);
    void runShortcutAction(int action);
    bool isPictureMenuVisible() const;
    PvCommonMenu *pictureMenu() const { return m_pictureMenu; }
    PvPasteMenu *pasteMenu() const { return m_pasteMenu; }
    // Set while pictures dragged from here may be moved away, so the page is listed again once
    // they are gone.
    bool reloadAfterDrag() const { return m_reloadAfterDrag; }
    void setReloadAfterDrag(bool on) { m_reloadAfterDrag = on; }

signals:
    void uploadFilesToCloud();
    void showFuncGuideArea(bool show);
    void updateGuideArea(const QString &path);
    void showTip(const QString &text);

public slots:
    void onClicked(const QString &path, const QString &name, int kind);
    void onDoubleClicked(const QString &path);
    void onNoImage();
    void onShowNetworkFaildPage();
    void onSetLoadingVisible(bool on);
    void onCurrentChanged(int index);
    void onSlider(int mode);
    void onUpdateArea();
    void onRightClickEmpty();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopPage(const BrowserServices &services, GridHost &gridHost, CellHost &cellHost);
    QWidget *buildLoadingPage();
    void setOuterPage(int index);
    void setEmptyText(const QString &text);
    void fitGridToPage();
    PvCommonMenu *choosePictureMenu(int count);

    const BrowserServices m_services;
    TopMenuHost &m_menuHost;
    QStackedLayout *m_outerStack = nullptr;
    QStackedLayout *m_innerStack = nullptr;
    PvMultiPhotoArea *m_grid = nullptr;
    QLabel *m_outerEmptyPage = nullptr;
    QLabel *m_innerEmptyPage = nullptr;
    PLoadingWidget *m_loading = nullptr;
    int m_kind = 101;
    qint64 m_albumId = -1;
    QString m_folder;
    PvMultiMenuWidget *m_menuWidget = nullptr;
    PvCommonMenu *m_pictureMenu = nullptr;
    PvPasteMenu *m_pasteMenu = nullptr;
    // The paste entry pastes through the first picture menu chosen, once one exists.
    bool m_pasteConnected = false;
    bool m_reloadAfterDrag = true;
};
