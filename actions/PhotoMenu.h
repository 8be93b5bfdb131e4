#pragma once

#include "skin/application/SkinWidgetHandle.h"
#include "skin/widgets/KMenu.h"

class QGraphicsDropShadowEffect;

namespace skin {
class KSkinOptionMenuItem;
}

// The base of every menu of the program. It does not paint its items itself: the application
// style draws the panel, the frame and each item from the menu's item option, reading the flags
// below and the action properties the menu copies onto itself before each item.
class PhotoMenu : public skin::KMenu
{
    Q_OBJECT
    // Read by the style, which cannot see this class: separators span the whole item width.
    Q_PROPERTY(bool styleFlag READ styleFlag)

public:
    explicit PhotoMenu(QWidget *parent = nullptr);
    ~PhotoMenu() override;

    // The item colours: the root option of that name when it is a menu-item option, else ZqMenu.
    void setMenuItemOption(const QString &name);
    skin::KSkinOptionMenuItem *menuItemOption() const { return m_itemOption; }
    bool styleFlag() const { return m_styleFlag; }

    // Fetches the skin's sub-menu arrow into the "arrowIcon" property.
    virtual void updateSkin();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintItems(QPainter &painter, QRegion &emptyArea);
    void paintTearOff(QPainter &painter, QRegion &emptyArea);

    skin::KSkinOptionMenuItem *m_itemOption = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    bool m_styleFlag = false;
    SkinWidgetHandle m_skinRegistration;
};
