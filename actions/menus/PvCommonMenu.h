#pragma once

#include "actions/PhotoMenu.h"
#include "actions/menus/MenuType.h"
#include "actions/menus/PictureMenuServices.h"

class PAction;
class PvMultiTopMenuWidget;
class QActionGroup;
class QKeySequence;
class QWidgetAction;

// The base of the pictures' right-click menus: a menu whose first entry is the top action bar.
// The grid's keyboard shortcuts reach the bar's actions through triggerTopAction.
class PvCommonMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvCommonMenu(MenuType type, const PictureMenuServices &services, QWidget *parent);
    ~PvCommonMenu() override;

    bool canPaste() const;
    void triggerTopAction(int actionId);
    PvMultiTopMenuWidget *topBar() const { return m_topBar; }
    MenuType menuType() const { return m_type; }

    QSize sizeHint() const override;

signals:
    void updateArea();

public slots:
    void onPasteClicked();

protected:
    void addTopBar();
    // A command entry in group; commandId below 0 leaves it without a command.
    PAction *addGroupAction(QActionGroup *group, const QString &text, int commandId,
                            const QKeySequence &shortcut, const QString &objectName);

    PictureMenuServices m_services;

private:
    MenuType m_type;
    PvMultiTopMenuWidget *m_topBar = nullptr;
    QWidgetAction *m_topBarAction = nullptr;
};
