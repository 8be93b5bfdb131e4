/*
 * Runs the "more" menu, the new-version badge and the room check for the centre widget. The
 * subclass sets m_moreButton and m_controlWidget; until both exist, triggerViewDelayInit measures
 * nothing. After its first call, resizeEvent repeats it. The menu and the version-changes panel
 * are built on first need from copies of m_menuServices, with the main window looked up at that
 * moment, when the bar already sits in its window.
 */
#include "app/titlebar/PCommonTitleBar.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/application/PhotoContext.h"
#include "app/controller/PImageControl.h"
#include "app/frame/PhotoMainWindow.h"
#include "app/titlebar/PvTitleMoreMenu.h"
#include "app/titlebar/PvVersionChangesLabel.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/launch/PolicyQuery.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/RightToLeft.h"
#include "skin/widgets/RedDotTipPushButton.h"

#include <QKeyEvent>
#include <QTimer>

PCommonTitleBar::PCommonTitleBar(PhotoContext &context, QObject *owner, QWidget *parent)
    : PTitleBar(context.skin(), parent)
    , m_settings(context.settings())
    , m_usageEvents(context.usageEvents())
    , m_owner(owner)
    , m_menuServices(context.settings(), context.skin())
{
    m_menuServices.events = context.usageEvents();
    m_menuServices.plugins = context.pluginManager();
    m_menuServices.rightToLeft = isRightToLeft();
}

void PCommonTitleBar::addLeftPart(QHBoxLayout *)
{
}

void PCommonTitleBar::addCenterPart(QHBoxLayout *)
{
}

// Holds the result of the last layout step, and 0 until one has measured.
double PCommonTitleBar::freeSpaceWidth() const
{
    return m_freeSpace;
}

void PCommonTitleBar::triggerViewDelayInit()
{
    m_delayInitDone = true;
    if (m_controlWidget && m_moreButton && m_moreButton->isVisible()) {
        const int moreLeft = m_moreButton->mapTo(this, QPoint(0, 0)).x();
        // The left edge the centre widget would have directly beside the more button. At scale 1,
        // a bar 1000 wide with the button at 800 and a widget 100 wide gives 700: above 550, so
        // the widget shows, and the free space is 150.
        const int pos = moreLeft - m_controlWidget->sizeHint().width();
        // A subclass that sets this property keeps control of the widget's visibility; the free
        // space is still computed.
        if (!property("TitleBarControlPanel").toBool())
            m_controlWidget->setVisible(pos > width() * 0.5 + dpiScaled(50));
        m_freeSpace = pos - width() * 0.55;
    }
    if (m_settings.isNewVersionPhotoNegative()) {
        triggerDelayedInitVC();
        m_versionChangesLabel->triggerShow();
    }
}

// Reached from the layout step and from the first menu opening, so the early return keeps one
// panel and one connection.
void PCommonTitleBar::triggerDelayedInitVC()
{
    if (m_versionChangesLabel)
        return;
    TitleMenuServices services = m_menuServices;
    services.mainWindow = qobject_cast<PhotoMainWindow *>(window());
    m_versionChangesLabel = new PvVersionChangesLabel(services, window());
    connect(m_versionChangesLabel, &PvVersionChangesLabel::signal_hid, this,
            &PCommonTitleBar::triggerVersionChangesHided);
}

void PCommonTitleBar::triggerVersionChangesHided()
{
    if (!m_settings.isNewVersionPhotoNegative())
        return;
    if (m_moreButton) {
        m_moreButton->setShowRedDot(true);
        m_moreButton->update();
    }
    // With the bar as context object, the call is dropped if the bar is destroyed within the
    // second.
    QTimer::singleShot(1000, this, &PCommonTitleBar::triggerMoreMenuBtnOlder);
    m_settings.clampNewVersionPhoto(0);
}

void PCommonTitleBar::triggerMoreMenuBtnOlder()
{
    if (!m_moreButton)
        return;
    m_moreButton->setShowRedDot(false);
    m_moreButton->update();
}

// Public way to the protected virtual showMoreMenu, so a connected signal runs a subclass's
// override.
void PCommonTitleBar::triggerMoreMenu()
{
    showMoreMenu();
}

void PCommonTitleBar::showMoreMenu()
{
    // Later openings go through the button's own menu.
    if (m_moreMenu || !m_moreButton)
        return;
    TitleMenuServices services = m_menuServices;
    services.mainWindow = qobject_cast<PhotoMainWindow *>(window());
    services.photoToolPolicy = corvolite::ldpQueryInt(QStringLiteral("Ovra Photo"));
    services.domesticOnlyFeature = corvolite::configCenterSupports("DomesticOnlyFeature");
    m_moreMenu
        = new PvTitleMoreMenu(services, qobject_cast<PImageControl *>(m_owner), m_moreButton);
    m_moreMenu->setProperty("qtspyName", QStringLiteral("PCommonTitleBar_PvTitleMoreMenu"));
    m_moreButton->setMenu(m_moreMenu);
    // The panel must exist before the connect below names it as receiver.
    triggerDelayedInitVC();
    connect(m_moreMenu, &PvTitleMoreMenu::clickedVersionChanges, m_versionChangesLabel,
            &PvVersionChangesLabel::triggerShow);
    // click() emits clicked, which can lead back here; m_moreMenu is set by now, so that nested
    // call returns at the top.
    m_moreButton->click();
}

void PCommonTitleBar::onSendCloudInfo(bool)
{
    const QString none = QStringLiteral("null");
    if (m_usageEvents)
        m_usageEvents->reportAppListFunctionClick(QStringLiteral("viewtitle"),
                                                  QStringLiteral("cloudpic"), none, none, none,
                                                  none, none, none);
}

bool PCommonTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // Consumes Space before the watched object sees it, so it cannot press a focused button. This
    // holds for each object the filter is installed on, the parent window included.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
        return true;
    if (watched == m_moreButton && m_moreButton && event->type() == QEvent::MouseButtonPress
        && m_usageEvents)
        m_usageEvents->reportWindowBasicClick(QStringLiteral("Title"), QStringLiteral("NULL"));
    return PTitleBar::eventFilter(watched, event);
}

void PCommonTitleBar::resizeEvent(QResizeEvent *event)
{
    if (m_delayInitDone)
        triggerViewDelayInit();
    PTitleBar::resizeEvent(event);
}
