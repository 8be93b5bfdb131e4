/*
 * Sets up a pop-up menu with a shadow that spreads evenly on all sides, as its offset is zero.
 */
#include "skin/widgets/KMenu.h"

#include <QGraphicsDropShadowEffect>
#include <QStyle>

namespace skin {

KMenu::KMenu(const bool &option, QWidget *parent)
    : QMenu(parent)
    , m_option(option)
{
    setProperty("winClassName", QStringLiteral("skin::KMenu"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(style()->pixelMetric(QStyle::PM_MenuPanelWidth));
    shadow->setColor(QColor(0, 0, 0, 80));
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
}

QAction *KMenu::addMenu(QMenu *menu)
{
    // Declaring addMenu in this class hides QMenu's overloads that take a title, so callers
    // through KMenu pass a ready menu.
    return QMenu::addMenu(menu);
}

} // namespace skin
