/*
 * Builds the print choices and reports which one was clicked. System printing uses the
 * controller's command 12; the photo print item appears only if the plug-in manager's app list
 * knows "PhotoPrint". Both items share one action group, whose triggered signal leads to
 * onClicked.
 */
#include "app/titlebar/PvPrintMenu.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/controller/PImageControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/core/PCommand.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"

#include <QActionGroup>

PvPrintMenu::PvPrintMenu(const TitleMenuServices &services, PImageControl *control, QWidget *parent)
    : PhotoMenu(parent)
    , m_services(services)
    , m_group(new QActionGroup(this))
{
    PCommand *print = control ? control->commandById(12) : nullptr;
    m_systemPrint = createCommandAction(this, tr("SysPrint"), print, QKeySequence::Print);
    // Without its command the item has nothing to do.
    if (!print)
        m_systemPrint->setEnabled(false);
    m_systemPrint->setProperty("qtspyName", QStringLiteral("PvPrintMenu_SysPrintAction"));
    m_group->addAction(m_systemPrint);
    PhotoAppInfo photoPrint;
    // Without a manager or an app list entry the menu has just the system item.
    if (services.plugins
        && services.plugins->getAppInfo(QStringLiteral("PhotoPrint"), &photoPrint)) {
        const QString shortcut = QStringLiteral("Ctrl+Shift+P");
        // Qt menus show the text after a tab as the shortcut column; the key sequence itself is
        // passed separately.
        PAction *action
            = createImageAction(this, QIcon(), tr("photoPrint") + QLatin1Char('\t') + shortcut,
                                photoPrint, control, QKeySequence(shortcut));
        action->setTag(QStringLiteral("systemconfig"));
        m_photoPrint = action;
        m_group->addAction(action);
    }
    connect(m_group, &QActionGroup::triggered, this, &PvPrintMenu::onClicked);
    setAdjustOnShow(true);
}

PvPrintMenu::~PvPrintMenu() = default;

// Reports usage and nothing else. Treating each action other than m_systemPrint as photo print
// relies on the group holding no further items.
void PvPrintMenu::onClicked(QAction *action)
{
    if (m_services.events)
        m_services.events->reportTitleListFuncClick(
            action == m_systemPrint ? QStringLiteral("systemPrint") : QStringLiteral("photoPrint"));
}
