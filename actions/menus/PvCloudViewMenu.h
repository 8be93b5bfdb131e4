#pragma once

#include "actions/menus/PvCommonMenu.h"

class PAction;
class PvMultiActionWidget;
class QAction;
class QActionGroup;
class QWidgetAction;

// The right-click menu of cloud pictures: the top bar (Delete only), download ("batch
// download" for several), view and open folder for one picture, edit.
class PvCloudViewMenu : public PvCommonMenu
{
    Q_OBJECT

public:
    // At most this many pictures go to one download.
    static constexpr int kMaxDownload = 2000;

    // type is MenuCloudSingle or MenuCloudMultiple.
    PvCloudViewMenu(MenuType type, const PictureMenuServices &services, QWidget *parent = nullptr);

    void prepareShow();
    void updateSkin() override;
    PvMultiActionWidget *downloadRow() const { return m_downloadRow; }

public slots:
    void onTriggered(QAction *action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void download();
    bool view();

    QActionGroup *m_group = nullptr;
    PvMultiActionWidget *m_downloadRow = nullptr;
    QWidgetAction *m_downloadAction = nullptr;
    PAction *m_viewAction = nullptr;
    PAction *m_editAction = nullptr;
    PAction *m_appCenterAction = nullptr;
    PAction *m_openFolderAction = nullptr;
    QString m_downloadsFolder;
};
