#pragma once

#include "actions/menus/MenuType.h"
#include "actions/menus/PictureMenuServices.h"

#include <QObject>
#include <QPointer>

class PvCommonMenu;
class QWidget;

// Makes the grid's four right-click menus once and hands out the one for a selection.
class PvMultiMenuWidget : public QObject
{
    Q_OBJECT

public:
    PvMultiMenuWidget(const PictureMenuServices &services, QWidget *owner);
    ~PvMultiMenuWidget() override;

    // Null for a value that names no menu.
    PvCommonMenu *menu(int type) const;

signals:
    void uploadFilesToCloud();
    void updateArea();

private:
    // The owner may have taken its child menus down already.
    QPointer<PvCommonMenu> m_menus[4];
};
