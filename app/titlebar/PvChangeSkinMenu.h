#pragma once

#include "actions/PhotoMenu.h"
#include "app/titlebar/TitleMenuServices.h"

class QAction;
class QActionGroup;

// The skin sub-menu: the dark and the light skin, through the main window's skin commands. The
// skin in force carries the check mark.
class PvChangeSkinMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvChangeSkinMenu(const TitleMenuServices &services, QWidget *parent);
    ~PvChangeSkinMenu() override;

    QAction *blackSkinAction() const { return m_black; }
    QAction *whiteSkinAction() const { return m_white; }

public slots:
    void SkinMenuCommand(QAction *action);

private:
    QIcon checkIcon() const;
    void markChecked(QAction *checked);

    TitleMenuServices m_services;
    QAction *m_black = nullptr;
    QAction *m_white = nullptr;
    QActionGroup *m_group = nullptr;
};
