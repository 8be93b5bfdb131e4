#pragma once

#include <QMenu>

namespace skin {

// The skin library's menu base: a frameless, translucent pop-up whose shadow is a graphics effect
// sized by the style's menu panel width. Painting belongs to the subclass.
class KMenu : public QMenu
{
    Q_OBJECT

public:
    KMenu(const bool &option, QWidget *parent = nullptr);

    QAction *addMenu(QMenu *menu);

private:
    bool m_option;
};

} // namespace skin
