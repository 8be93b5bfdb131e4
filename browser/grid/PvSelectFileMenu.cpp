/*
 * Builds a two-entry menu and turns a trigger of either entry into its own argument-less signal:
 * both actions share one QActionGroup, whose triggered signal is the single path into the slot,
 * which tells them apart by pointer.
 */
#include "browser/grid/PvSelectFileMenu.h"

#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"

#include <QActionGroup>

PvSelectFileMenu::PvSelectFileMenu(QWidget *parent)
    : PhotoMenu(parent)
{
    m_selectCloudPic = createIconCommandAction(this, QIcon(), tr("select cloud picture"), nullptr);
    m_selectCloudPic->setObjectName(QStringLiteral("PvListRightMenu_action_selectCloudPic"));
    m_selectLocalPic = createIconCommandAction(this, QIcon(), tr("select local picture"), nullptr);
    m_selectLocalPic->setObjectName(QStringLiteral("PvListRightMenu_action_selectLocalPic"));
    auto *group = new QActionGroup(this);
    group->addAction(m_selectCloudPic);
    group->addAction(m_selectLocalPic);
    connect(group, &QActionGroup::triggered, this, &PvSelectFileMenu::onTrigger);
    setFixedWidth(dpiScaled(132));
}

void PvSelectFileMenu::onTrigger(QAction *action)
{
    // An action that is neither of the two emits nothing.
    if (action == m_selectCloudPic)
        emit selectCloudPic();
    else if (action == m_selectLocalPic)
        emit selectLocalPic();
}
