#pragma once

#include "actions/PhotoMenu.h"
#include "app/titlebar/TitleMenuServices.h"

class PImageControl;
class QAction;
class QActionGroup;

// The print sub-menu: the system's printing, and the photo-print tool when the app list has one.
class PvPrintMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvPrintMenu(const TitleMenuServices &services, PImageControl *control, QWidget *parent);
    ~PvPrintMenu() override;

    QAction *systemPrintAction() const { return m_systemPrint; }
    // Null without a "PhotoPrint" entry.
    QAction *photoPrintAction() const { return m_photoPrint; }

public slots:
    void onClicked(QAction *action);

private:
    TitleMenuServices m_services;
    QAction *m_systemPrint = nullptr;
    QAction *m_photoPrint = nullptr;
    QActionGroup *m_group = nullptr;
};
