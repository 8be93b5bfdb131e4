/*
 * Offers the two skins as menu items tied to the main window's commands 46 and 47, and moves a
 * check icon between them. The constructor marks the item that matches the stored setting; later
 * clicks reach SkinMenuCommand through the action group, which moves the mark and leaves the
 * setting alone.
 */
#include "app/titlebar/PvChangeSkinMenu.h"

#include "app/application/PhotoSkinHost.h"
#include "app/frame/PhotoMainWindow.h"
#include "foundation/core/PCommand.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"

#include <QActionGroup>

PvChangeSkinMenu::PvChangeSkinMenu(const TitleMenuServices &services, QWidget *parent)
    : PhotoMenu(parent)
    , m_services(services)
    , m_group(new QActionGroup(this))
{
    PhotoMainWindow *window = services.mainWindow;
    m_black = createCommandAction(this, tr("Black skin"), window ? window->command(46) : nullptr);
    m_black->setObjectName(QStringLiteral("PvChangeSkinMenu_PAction_ChangeSkinBlack"));
    m_white = createCommandAction(this, tr("White skin"), window ? window->command(47) : nullptr);
    m_white->setObjectName(QStringLiteral("PvChangeSkinMenu_PAction_ChangeSkinWhite"));
    // Without the window's commands the items have nothing to do.
    if (!window || !window->command(46))
        m_black->setEnabled(false);
    if (!window || !window->command(47))
        m_white->setEnabled(false);
    m_group->addAction(m_black);
    m_group->addAction(m_white);
    // Only the value "phantom" marks the black item; any other value, an empty one included, marks
    // the white one.
    markChecked(services.settings.skin() == QLatin1String("phantom") ? m_black : m_white);
    connect(m_group, &QActionGroup::triggered, this, &PvChangeSkinMenu::SkinMenuCommand);
    setAdjustOnShow(true);
}

PvChangeSkinMenu::~PvChangeSkinMenu() = default;

QIcon PvChangeSkinMenu::checkIcon() const
{
    PhotoSkinResourceLoader *loader = m_services.skin.skinResourceLoader();
    const QSize size(dpiScaled(16), dpiScaled(16));
    return loader ? loader->getIconPool(QStringLiteral("skin_check"), size, IconStyle(10),
                                        QStringLiteral("zq-icon-primary"))
                  : QIcon();
}

// The mark is an ordinary icon, not Qt's checked state, so the item is kept uncheckable. The
// argument must be one of the two items, as it is used without a null check.
void PvChangeSkinMenu::markChecked(QAction *checked)
{
    QAction *other = checked == m_black ? m_white : m_black;
    checked->setIcon(checkIcon());
    other->setIcon(QIcon());
    checked->setChecked(false);
    checked->setCheckable(false);
}

// Ignores an action that is neither item, which keeps markChecked's precondition.
void PvChangeSkinMenu::SkinMenuCommand(QAction *action)
{
    if (action == m_black || action == m_white)
        markChecked(action);
}
