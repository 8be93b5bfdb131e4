#pragma once

#include "actions/PhotoMenu.h"
#include "app/titlebar/TitleMenuServices.h"

#include <QPointer>

class PImageControl;
class QAction;
class QActionGroup;

// The wallpaper sub-menu: centre, tile, stretch, fit and fill, each bound to the controller's
// wallpaper command. Choosing one posts "Background" and the placement's name; a menu attached
// to the right of its parent menu keeps to the parent's right edge.
class PvSetDesktopMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvSetDesktopMenu(const TitleMenuServices &services, PImageControl *control, QWidget *parent);
    ~PvSetDesktopMenu() override;

    void setAttachedToParent(bool attached) { m_attachedToParent = attached; }

signals:
    void setFinished();

public slots:
    void triggerAction(QAction *action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TitleMenuServices m_services;
    QActionGroup *m_group = nullptr;
    PImageControl *m_control = nullptr;
    bool m_attachedToParent = false;
    QPointer<QWidget> m_parentMenu;
    QString m_usageTag = QStringLiteral("secondpanel_wallpaper");
};
