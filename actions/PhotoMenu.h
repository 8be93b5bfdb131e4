#pragma once

#include "skin/application/SkinWidgetHandle.h"
#include "skin/widgets/KMenu.h"

#include <QList>
#include <QPair>
#include <QPointer>

class QAction;
class QGraphicsDropShadowEffect;

namespace platform {
class EntryControl;
}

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
    // Without an entry control the menu hides nothing. The control must outlive the menu.
    void setEntryControl(const platform::EntryControl *control) { m_entryControl = control; }
    // Moves the menu a little right and down when shown, and up to keep it above the bottom of
    // the screen's available area.
    void setAdjustOnShow(bool adjust) { m_adjustOnShow = adjust; }
    // Whether a press outside the menu came while it was shown; cleared at every show.
    bool pressedOutside() const { return m_pressedOutside; }

    // Fetches the skin's sub-menu arrow into the "arrowIcon" property.
    virtual void updateSkin();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void hideControlledEntries();
    void restoreHiddenEntries();
    void adjustPlacement();
    void paintItems(QPainter &painter, QRegion &emptyArea);
    void paintTearOff(QPainter &painter, QRegion &emptyArea);

    skin::KSkinOptionMenuItem *m_itemOption = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    bool m_styleFlag = false;
    bool m_adjustOnShow = false;
    bool m_pressedOutside = false;
    const platform::EntryControl *m_entryControl = nullptr;
    // (the entry that followed it, the hidden entry), in the order they were taken out.
    QList<QPair<QPointer<QAction>, QPointer<QAction>>> m_hiddenEntries;
    SkinWidgetHandle m_skinRegistration;
};
