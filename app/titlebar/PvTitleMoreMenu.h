#pragma once

#include "actions/PhotoMenu.h"
#include "app/titlebar/TitleMenuServices.h"

#include <QKeySequence>

class PAction;
class PCommand;
class PImageControl;
class PvChangeSkinMenu;
class PvPrintMenu;
class PvSetDesktopMenu;
class QAction;
class QActionGroup;

// The title bar's window menu: make this program the default picture tool, desktop shortcut,
// print, open a picture, slide show, wallpaper, open with, skin, settings and help with feedback
// and the version-changes panel. The items trigger the controller's and the main window's
// commands; the menu keeps their icons with the skin, places itself under the "more" button and
// posts which item was chosen.
class PvTitleMoreMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvTitleMoreMenu(const TitleMenuServices &services, PImageControl *control, QWidget *parent);
    ~PvTitleMoreMenu() override;

    QAction *defaultToolAction() const { return m_defaultTool; }
    QAction *desktopShortcutAction() const { return m_desktopShortcut; }
    PvPrintMenu *printMenu() const { return m_printMenu; }
    QAction *openPictureAction() const { return m_openPicture; }
    QAction *slideShowAction() const { return m_slideShow; }
    PvSetDesktopMenu *wallpaperMenu() const { return m_wallpaperMenu; }
    PhotoMenu *openWithMenu() const { return m_openWithMenu; }
    PvChangeSkinMenu *skinMenu() const { return m_skinMenu; }
    QAction *settingsAction() const { return m_settings; }
    PhotoMenu *helpMenu() const { return m_helpMenu; }
    QAction *versionChangesAction() const { return m_versionChanges; }

signals:
    void clickedVersionChanges();

public slots:
    void triggerChangeSkin();
    void triggerVersionChanges();
    void triggerAction(QAction *action);
    void triggerOpenWithOtherApp(QAction *action);
    void onShowLumigridMode(bool on);

protected:
    void showEvent(QShowEvent *event) override;

private:
    static PAction *commandItem(QWidget *menu, const QString &text, PCommand *command,
                                const QKeySequence &shortcut = QKeySequence());
    PCommand *controlCommand(int id) const;
    PCommand *windowCommand(int id) const;
    void buildItems();
    void buildHelpMenu();
    void connectItems();
    void enableByCommands();
    void placeUnderParent();

    TitleMenuServices m_services;
    QAction *m_openPicture = nullptr;
    PvPrintMenu *m_printMenu = nullptr;
    QAction *m_slideShow = nullptr;
    QAction *m_desktopShortcut = nullptr;
    PvSetDesktopMenu *m_wallpaperMenu = nullptr;
    PhotoMenu *m_openWithMenu = nullptr;
    QAction *m_selectProgram = nullptr;
    QAction *m_defaultTool = nullptr;
    PvChangeSkinMenu *m_skinMenu = nullptr;
    QAction *m_settings = nullptr;
    PhotoMenu *m_helpMenu = nullptr;
    QAction *m_useHelp = nullptr;
    QAction *m_feedback = nullptr;
    QAction *m_versionChanges = nullptr;
    PImageControl *m_control = nullptr;
    QActionGroup *m_group = nullptr;
};
