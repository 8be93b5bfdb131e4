/*
 * Gives the picture menus their top bar, the width rule that goes with it, and the entry points
 * through which paste and shortcuts reach the bar. The bar exists once a derived constructor has
 * called addTopBar; before that, canPaste answers false and the forwarding calls do nothing.
 * Derived menus add their entries through addGroupAction, and sizeHint weighs those entries
 * against the bar.
 */
#include "actions/menus/PvCommonMenu.h"

#include "actions/menus/FileClipboard.h"
#include "actions/menus/PictureMenuHost.h"
#include "actions/menus/PvMultiTopMenuWidget.h"
#include "foundation/core/PCommand.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"

#include <QActionGroup>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

PvCommonMenu::PvCommonMenu(MenuType type, const PictureMenuServices &services, QWidget *parent)
    : PhotoMenu(parent)
    , m_services(services)
    , m_type(type)
{
}

// The bar goes first, so any worker it runs is detached before the menu goes.
PvCommonMenu::~PvCommonMenu()
{
    // Members outlive this body, so m_services is still there while the bar's destructor stops its
    // workers and waits for them.
    delete m_topBar;
}

void PvCommonMenu::addTopBar()
{
    const bool cloud = m_type == MenuCloudSingle || m_type == MenuCloudMultiple;
    m_topBar = new PvMultiTopMenuWidget(m_services.topBar, cloud, this);
    m_topBar->setProperty("qtspyName", QStringLiteral("PvCommonMenu_fixedWidget"));
    m_topBarAction = new QWidgetAction(this);
    m_topBarAction->setDefaultWidget(m_topBar);
    m_topBarAction->setMenuRole(QAction::NoRole);
    m_topBarAction->setObjectName(QStringLiteral("PvCommonMenu_QWidgetAction_FixedWidget"));
    addAction(m_topBarAction);
    // A widget inside a menu handles its own clicks, so the menu does not close by itself as it
    // does for a plain entry.
    connect(m_topBar, &PvMultiTopMenuWidget::triggered, this, &QWidget::hide);
    connect(m_topBar, &PvMultiTopMenuWidget::updateArea, this, &PvCommonMenu::updateArea);
}

bool PvCommonMenu::canPaste() const
{
    return m_topBar && m_services.topBar.clipboard.hasFiles();
}

void PvCommonMenu::onPasteClicked()
{
    if (m_topBar)
        m_topBar->paste();
}

void PvCommonMenu::triggerTopAction(int actionId)
{
    if (m_topBar)
        m_topBar->doAction(actionId, QStringLiteral("shortcut"));
}

// A wide top bar would otherwise widen the menu by the shortcut column as well: the column goes
// and the bar takes the inner width.
QSize PvCommonMenu::sizeHint() const
{
    // Although const, this call may also fix the bar's width, further down.
    QSize size = PhotoMenu::sizeHint();
    if (!m_topBar || !m_topBarAction)
        return size;
    const QFontMetrics metrics = fontMetrics();
    int widestShortcut = 0;
    int widestItem = 0;
    for (QAction *action : actions()) {
        if (action == m_topBarAction || action->isSeparator() || !action->isVisible())
            continue;
        QString text = action->text();
        QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        const int tab = text.indexOf(QLatin1Char('\t'));
        // Text after a tab takes the place of the action's own shortcut: "Copy\tCtrl+C" is
        // measured as "Copy" and "Ctrl+C".
        if (tab >= 0) {
            shortcut = text.mid(tab + 1);
            text = text.left(tab);
        }
        if (!shortcut.isEmpty())
            widestShortcut = qMax(widestShortcut, metrics.horizontalAdvance(shortcut));
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        const QSize content(
            metrics.boundingRect(QRect(), Qt::TextShowMnemonic | Qt::TextSingleLine, text).width(),
            metrics.height());
        widestItem
            = qMax(widestItem,
                   style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, this).width());
    }
    if (widestShortcut == 0)
        return size;
    // Clamps the hint between the bar's minimum and maximum sizes, so the comparison uses a width
    // the bar can really have.
    const QSize bar = m_topBar->sizeHint()
                          .expandedTo(m_topBar->minimumSize())
                          .expandedTo(m_topBar->minimumSizeHint())
                          .boundedTo(m_topBar->maximumSize());
    // With a widest entry of 150, a shortcut column of 50 and a bar of 260, 260 exceeds 200, so a
    // hint of 310 shrinks to 260.
    if (bar.width() > widestItem + widestShortcut) {
        size.setWidth(size.width() - widestShortcut);
        const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this)
            + style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
        // The frame counts on both sides: a width of 260 with a frame of 4 and no margins leaves
        // 252 for the bar.
        const int inner
            = size.width() - 2 * frame - contentsMargins().left() - contentsMargins().right();
        if (inner > 0)
            m_topBar->setFixedWidth(inner);
    }
    return size;
}

PAction *PvCommonMenu::addGroupAction(QActionGroup *group, const QString &text, int commandId,
                                      const QKeySequence &shortcut, const QString &objectName)
{
    // Id 0 is still looked up; a negative id skips the host. The host may also answer null, and
    // the entry is then made without a command.
    PCommand *command = commandId >= 0 ? m_services.host.command(commandId) : nullptr;
    PAction *action = createCommandAction(this, text, command, shortcut);
    action->setObjectName(objectName);
    group->addAction(action);
    return action;
}
