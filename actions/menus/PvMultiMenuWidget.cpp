/*
 * Builds the four picture menus up front, keeps each at the array index given by its MenuType
 * value, and passes their upload and area signals on as its own.
 */
#include "actions/menus/PvMultiMenuWidget.h"

#include "actions/menus/PvCloudViewMenu.h"
#include "actions/menus/PvLumigridMenu.h"

#include <QWidget>

PvMultiMenuWidget::PvMultiMenuWidget(const PictureMenuServices &services, QWidget *owner)
    : QObject(owner)
{
    const char *names[]
        = { "PvMultiMenuWidget_PvLumigridMenu_A", "PvMultiMenuWidget_PvLumigridMenu_B",
            "PvMultiMenuWidget_PvCloudViewMenu_C", "PvMultiMenuWidget_PvCloudViewMenu_D" };
    for (int type = 0; type < 4; ++type) {
        PvCommonMenu *menu = nullptr;
        // Relies on the enum's order: 0 and 1 are local menus, 2 and 3 cloud menus. The names
        // above follow the same order.
        if (type < MenuCloudSingle) {
            auto *local = new PvLumigridMenu(MenuType(type), services, owner);
            connect(local, &PvLumigridMenu::uploadFilesToCloud, this,
                    &PvMultiMenuWidget::uploadFilesToCloud);
            menu = local;
        } else {
            menu = new PvCloudViewMenu(MenuType(type), services, owner);
        }
        menu->setProperty("qtspyName", QString::fromLatin1(names[type]));
        menu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        if (owner)
            menu->installEventFilter(owner);
        connect(menu, &PvCommonMenu::updateArea, this, &PvMultiMenuWidget::updateArea);
        m_menus[type] = menu;
    }
}

PvMultiMenuWidget::~PvMultiMenuWidget()
{
    // A menu already destroyed with its owner reads as null, and deleting null does nothing.
    for (PvCommonMenu *menu : m_menus)
        delete menu;
}

PvCommonMenu *PvMultiMenuWidget::menu(int type) const
{
    // Can also be null for a valid type once that menu has been destroyed.
    return type >= 0 && type < 4 ? m_menus[type] : nullptr;
}
