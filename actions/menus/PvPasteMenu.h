#pragma once

#include "actions/PhotoMenu.h"

class PAction;
class QAction;
class QActionGroup;
class TopMenuHost;

// The menu of a right click on an empty part of the grid: paste and update.
class PvPasteMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvPasteMenu(TopMenuHost &host, QWidget *parent = nullptr);

    void setPasteEnabled(bool enabled);
    void setPasteVisible(bool visible);
    void updateSkin() override;

signals:
    // Paste was chosen; the owner pastes into the folder shown.
    void clicked();
    // Update was chosen; the owner reloads the page.
    void updateArea();

public slots:
    void onTrigger(QAction *action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void report(const QString &action, const QString &button);

    TopMenuHost &m_host;
    PAction *m_pasteAction = nullptr;
    PAction *m_updateAction = nullptr;
    QActionGroup *m_group = nullptr;
};
