/*
 * Builds the wallpaper sub-menu from a fixed table, making each row's action for one controller
 * command. The action group sends a choice on to triggerAction, which posts usage events and then
 * emits setFinished. When the menu opens, showEvent posts that it was shown and either shifts an
 * attached menu against its parent or leaves the showing to PhotoMenu.
 */
#include "app/titlebar/PvSetDesktopMenu.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/controller/PImageControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/core/PCommand.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"

#include <QActionGroup>
#include <QStyle>

PvSetDesktopMenu::PvSetDesktopMenu(const TitleMenuServices &services, PImageControl *control,
                                   QWidget *parent)
    : PhotoMenu(parent)
    , m_services(services)
    , m_group(new QActionGroup(this))
    , m_control(control)
    , m_parentMenu(parent)
{
    setTitle(tr("setDesktopBg"));
    // Every placement of the desktop's wallpaper is offered: the desktop has all five.
    const struct
    {
        const char *text;
        int command;
        const char *data;
        const char *name;
    } items[] = {
        { QT_TR_NOOP("&Center"), 20, "center", "PvSetDesktopMenu_PAction_Center" },
        { QT_TR_NOOP("&Tile"), 21, "tile", "PvSetDesktopMenu_PAction_Tile" },
        { QT_TR_NOOP("&Stretch"), 22, "stretch", "PvSetDesktopMenu_PAction_Stretch" },
        { QT_TR_NOOP("&Fit"), 23, "adapt", "PvSetDesktopMenu_PAction_Fit" },
        { QT_TR_NOOP("&Fill"), 24, "Padding", "PvSetDesktopMenu_PAction_Fill" },
    };
    for (const auto &item : items) {
        PCommand *command = control ? control->commandById(item.command) : nullptr;
        PAction *action = createCommandAction(this, tr(item.text), command);
        // Without its command the item has nothing to do.
        if (!command)
            action->setEnabled(false);
        // The qualified call stores the text in QAction's own data, which is where triggerAction
        // reads it back through a plain QAction pointer. The text is posted as it stands, so Fit
        // is counted as "adapt".
        action->QAction::setData(QString::fromLatin1(item.data));
        action->setObjectName(QLatin1String(item.name));
        m_group->addAction(action);
    }
    connect(m_group, &QActionGroup::triggered, this, &PvSetDesktopMenu::triggerAction);
    setAdjustOnShow(true);
}

PvSetDesktopMenu::~PvSetDesktopMenu() = default;

// One choice posts two events: Tile gives "Background" and then "tile". setFinished is emitted
// even without an events service.
void PvSetDesktopMenu::triggerAction(QAction *action)
{
    if (m_services.events) {
        m_services.events->reportRightListFuncClick(QStringLiteral("Background"));
        const QString name = action ? action->data().toString() : QString();
        if (!name.isEmpty())
            m_services.events->reportRightListFuncClick(name);
    }
    emit setFinished();
}

void PvSetDesktopMenu::showEvent(QShowEvent *event)
{
    if (m_services.events && m_services.plugins)
        m_services.events->reportRightClickListShow(m_services.plugins->isBuiltInAppList(),
                                                    m_services.plugins->appListPackageVersion(),
                                                    m_usageTag);
    // Only a menu that opened to the right of its parent is moved. With the parent at x 100, 228
    // wide and a panel width of 1, the menu lands at 326, overlapping the parent by two panel
    // widths. This path returns before PhotoMenu::showEvent.
    if (m_attachedToParent && m_parentMenu && x() > m_parentMenu->x()) {
        const int panel = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
        move(m_parentMenu->x() + m_parentMenu->width() - 2 * panel, y());
        return;
    }
    PhotoMenu::showEvent(event);
}
