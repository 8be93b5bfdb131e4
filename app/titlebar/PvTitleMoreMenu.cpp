#include "app/titlebar/PvTitleMoreMenu.h"

#include <QPushButton>

PvTitleMoreMenu::PvTitleMoreMenu(QObject *, QPushButton *button)
    : QMenu(button)
{
}
