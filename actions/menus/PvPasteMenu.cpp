/*
 * Builds a two-entry menu whose actions share one group, so a single slot turns a choice into a
 * signal and a usage report. The menu neither pastes nor reloads by itself; that is left to
 * whoever connects to its signals. Icons are rebuilt on construction, on a skin update and on
 * every show.
 */
#include "actions/menus/PvPasteMenu.h"

#include "actions/menus/TopMenuHost.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"
#include "skin/widgets/SkinIcons.h"

#include <QActionGroup>

PvPasteMenu::PvPasteMenu(TopMenuHost &host, QWidget *parent)
    : PhotoMenu(parent)
    , m_host(host)
{
    m_group = new QActionGroup(this);
    // A QActionGroup is exclusive by default; these entries are commands and not alternatives, so
    // that is switched off.
    m_group->setExclusive(false);
    m_pasteAction = createCommandAction(this, tr("paste"), nullptr);
    m_pasteAction->setObjectName(QStringLiteral("PvPasteMenu_PAction_Paste"));
    m_updateAction = createCommandAction(this, tr("update"), nullptr);
    m_updateAction->setObjectName(QStringLiteral("PvPasteMenu_PAction_Update"));
    m_group->addAction(m_pasteAction);
    m_group->addAction(m_updateAction);
    connect(m_group, &QActionGroup::triggered, this, &PvPasteMenu::onTrigger);
    setFixedWidth(dpiScaled(120));
    updateSkin();
}

void PvPasteMenu::setPasteEnabled(bool enabled)
{
    m_pasteAction->setEnabled(enabled);
}

void PvPasteMenu::setPasteVisible(bool visible)
{
    m_pasteAction->setVisible(visible);
}

void PvPasteMenu::updateSkin()
{
    const QSize size(dpiScaled(16), dpiScaled(16));
    m_pasteAction->setIcon(primaryColourIcon(QStringLiteral("lumigrid/paste"), size));
    m_updateAction->setIcon(primaryColourIcon(QStringLiteral("lumigrid/update"), size));
    PhotoMenu::updateSkin();
}

void PvPasteMenu::onTrigger(QAction *action)
{
    if (action == m_pasteAction) {
        // The signal goes out before the report, so slots connected directly have already run when
        // the event is reported.
        emit clicked();
        report(QStringLiteral("click"), QStringLiteral("paste"));
    } else if (action == m_updateAction) {
        emit updateArea();
        report(QStringLiteral("click"), QStringLiteral("refresh"));
    }
}

void PvPasteMenu::showEvent(QShowEvent *event)
{
    updateSkin();
    PhotoMenu::showEvent(event);
    report(QStringLiteral("show"), QString());
}

void PvPasteMenu::report(const QString &action, const QString &button)
{
    // The path is empty because the click hit no picture.
    m_host.reportRightClick(action, m_host.sourceName(QString()), button);
}
