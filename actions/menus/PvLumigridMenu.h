#pragma once

#include "actions/menus/PvCommonMenu.h"

class PAction;
class QAction;
class QActionGroup;

// The right-click menu of local pictures: the top bar, upload to the cloud, then for one picture
// view, the tools of the app list's single-picture list, the wallpaper sub-menu, the picture's
// folder and its details; for several pictures the tools of the other list. The owner puts the
// selected files into the property "files" before each popup; every triggered entry empties it.
class PvLumigridMenu : public PvCommonMenu
{
    Q_OBJECT

public:
    // type is MenuLocalSingle or MenuLocalMultiple.
    PvLumigridMenu(MenuType type, const PictureMenuServices &services, QWidget *parent = nullptr);

    void updateSkin() override;

signals:
    void uploadFilesToCloud();

public slots:
    void onTriggered(QAction *action);
    void onSetBgFinished();

private:
    void addSingleEntries();
    void addAppEntries(bool multiple);
    QString actOn(QAction *action, const QStringList &files);
    void reportClick(const QString &label);

    QActionGroup *m_group = nullptr;
    PAction *m_uploadAction = nullptr;
    PAction *m_viewAction = nullptr;
    PAction *m_openFolderAction = nullptr;
    PAction *m_infoAction = nullptr;
    PhotoMenu *m_wallpaperMenu = nullptr;
};
