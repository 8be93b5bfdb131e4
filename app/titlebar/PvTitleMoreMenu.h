#pragma once

#include <QMenu>

class QPushButton;

// Placeholder for the title bar's "more" menu until the menu itself is built: it holds no items,
// so opening it offers nothing, and it never reports a click on the version-changes item.
class PvTitleMoreMenu : public QMenu
{
    Q_OBJECT

public:
    PvTitleMoreMenu(QObject *owner, QPushButton *button);

signals:
    void clickedVersionChanges();
};
