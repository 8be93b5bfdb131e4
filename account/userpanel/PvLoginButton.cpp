/*
 * Shows the account in the title bar, as the avatar while a user is logged in and as a "Login Now"
 * button otherwise, and reports what is shown and clicked. Login signals, the account service's
 * start and a timer after logout lead to updateIcon, which chooses the button and draws the
 * picture. fullLookUpdate also sets m_lookUpdated, and until then onUserInfoReady ignores
 * pictures. The panel is made only when the pointer first enters or presses one of the parts. A
 * login begun here leaves its source number in the shared login status, which onLogined reads and
 * clears.
 */
#include "account/userpanel/PvLoginButton.h"

#include "account/login/PLoginManager.h"
#include "account/login/PhotoLoginStatusMgr.h"
#include "account/usage/PhotoUsageEvents.h"
#include "account/userpanel/PvAccountButton.h"
#include "account/userpanel/PvWebUserPanel.h"
#include "foundation/core/LogFacade.h"
#include "foundation/folders/CircularAvatarImage.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/AccountSdkCore.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KAccountSdkProxy.h"
#include "skin/widgets/PvLineLabel.h"
#include "skin/widgets/SkinIcons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMetaMethod>

namespace {

// The login source of this button, and of the places whose logins it reports or clears.
constexpr int kSourceNone = 0;
constexpr int kSourceStartup = 1;
constexpr int kSourceTitleButton = 2;
constexpr int kSourceCloudRow = 18;
constexpr int kAvatarKind = 1;
constexpr int kLoginNowKind = 7;
constexpr int kLoggedInKind = 5;
constexpr int kAvatarSide = 24;
constexpr int kRefreshAfterLogoutMs = 900;
constexpr int kFirstIconDelayMs = 500;
constexpr int kHiddenSeparatorMode = 2;
const char *const kSwitchTitleSignal = "switchTitle(int)";

void logButton(const char *function, const char *message)
{
    logWriteFmt(3, "", 0, function, "photo", "%s", message, kLogEnd);
}

} // namespace

PvLoginButton::PvLoginButton(const PvLoginButtonServices &services, QObject *controller,
                             int position, QWidget *parent)
    : SkinWidget(parent)
    , m_services(services)
    , m_position(position)
{
    // The parts come first, because connectSources connects the signals of the two buttons.
    buildParts();
    connectSources(controller);
}

PvLoginButton::~PvLoginButton()
{
    // The timer's handler calls methods of this object, so its connection is cut before the
    // members are destroyed.
    m_refreshTimer.disconnect();
    m_refreshTimer.stop();
}

PvWebUserPanel *PvLoginButton::panel() const
{
    return m_panel;
}

QString PvLoginButton::positionTypeString(int position)
{
    // Every position other than 1 is reported as "2".
    return position == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

void PvLoginButton::buildParts()
{
    setMouseTracking(true);
    setFixedHeight(dpiScaled(30));

    m_avatarButton = new PvAccountButton(this);
    m_avatarButton->setContentsMargins(0, 0, 0, 0);
    m_avatarButton->setFixedSize(dpiScaled(kAvatarSide), dpiScaled(kAvatarSide));
    m_avatarButton->setIconSize(QSize(dpiScaled(kAvatarSide), dpiScaled(kAvatarSide)));
    m_avatarButton->setCursor(Qt::PointingHandCursor);
    m_avatarButton->setIconSpacing(0);
    m_avatarButton->setSkinOption("PvUserPicBtn");
    // The picture is the button: no frame around it.
    m_avatarButton->setBorderWidth(0);
    m_avatarButton->setSecondValue(1);
    m_avatarButton->setProperty("qtspyName", QStringLiteral("PvLoginButton_BtnUserLogin"));
    // Enter and press events go to the child, not to this widget; the filter is how eventFilter
    // sees them and makes the panel in time.
    m_avatarButton->installEventFilter(this);

    m_loginNowButton = new PvAccountButton(this);
    m_loginNowButton->setExtraMode(dpiScaled(2));
    m_loginNowButton->setIconSpacing(0);
    m_loginNowButton->setStyleMetrics(6, 6);
    QFont loginFont = font();
    loginFont.setPixelSize(dpiScaled(14));
    m_loginNowButton->setFont(loginFont);
    m_loginNowButton->setSkinOption("PvTitleUnloginBtn");
    m_loginNowButton->setCursor(Qt::PointingHandCursor);
    m_loginNowButton->hide();
    m_loginNowButton->setMinimumSize(dpiScaled(80), dpiScaled(28));
    m_loginNowButton->setMaximumSize(dpiScaled(94), dpiScaled(28));
    m_loginNowButton->setProperty("qtspyName", QStringLiteral("PvLoginButton_TipsBtn"));
    m_loginNowButton->installEventFilter(this);

    m_separator = new PvLineLabel(this, 0);
    m_separator->setFixedSize(1, dpiScaled(14));
    m_separator->setProperty("qtspyName", QStringLiteral("PvLoginButton_SeperatorLabel"));
    m_separator->installEventFilter(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->setSpacing(dpiScaled(8));
    layout->addWidget(m_loginNowButton);
    layout->addWidget(m_avatarButton);
    layout->addWidget(m_separator);

    // Without a parent, window() returns this widget itself, which is left out. The window's width
    // is compared unscaled, and the minimum comes to 24 + 8 + 72 + 8 + 1 = 113 before scaling:
    // avatar, gap, login text, gap, separator.
    const QWidget *window = this->window();
    if (window && window != this && window->width() >= 1083)
        setMinimumWidth(
            int(dpiScaled(24) + dpiScaled(8) + dpiScaled(72) + dpiScaled(8) + dpiScaled(1)));
}

void PvLoginButton::connectSources(QObject *controller)
{
    PLoginManager &login = m_services.login;
    connect(&login, &PLoginManager::logined, this, &PvLoginButton::onLogined);
    connect(&login, &PLoginManager::logouted, this, &PvLoginButton::onLogouted);
    connect(&login, &PLoginManager::userInfoReady, this, &PvLoginButton::onUserInfoReady);
    connect(m_loginNowButton, &QAbstractButton::clicked, this, &PvLoginButton::onLoginNowClicked);
    connect(m_avatarButton, &QAbstractButton::clicked, this, &PvLoginButton::onBtnUserLoginClicked);
    // No controller of this program declares the signal yet; one that does sets the separator.
    const int switchTitle
        = controller ? controller->metaObject()->indexOfSignal(kSwitchTitleSignal) : -1;
    // The controller is known only as a QObject, so signal and slot are found by their text.
    // updateControlMode(int) must stay a declared slot under that exact signature; renaming it
    // would still compile but lose the connection.
    if (switchTitle >= 0)
        connect(controller, controller->metaObject()->method(switchTitle), this,
                metaObject()->method(metaObject()->indexOfSlot("updateControlMode(int)")));
    // A QTimer repeats by default, so the first tick stops it and each start leads to one refresh.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        m_refreshTimer.stop();
        updateIcon();
        fullLookUpdate();
    });
    // This is null without a service or when its inner object has another type; the queued update
    // below then still brings up the first look.
    auto *core = m_services.sdk
        ? qobject_cast<Ledgergate::AccountSdkCore *>(m_services.sdk->getInternealSdk())
        : nullptr;
    if (core)
        connect(core, &Ledgergate::AccountSdkCore::initFinished, this,
                &PvLoginButton::onAccountSdkInited);
    logButton("PvLoginButton::PvLoginButton", "PvLoginButton init");
    // Connected twice on purpose: the service's start brings the look up to date twice.
    if (core)
        connect(core, &Ledgergate::AccountSdkCore::initFinished, this,
                &PvLoginButton::onAccountSdkInited, Qt::QueuedConnection);
    // Queued, so the first full update runs from the event loop, after the constructor has
    // returned.
    QMetaObject::invokeMethod(this, &PvLoginButton::fullLookUpdate, Qt::QueuedConnection);
}

bool PvLoginButton::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the button handles the event, so the tip callback is already set when
    // the button sees the pointer enter. The event itself is passed on.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)
        && (watched == m_avatarButton || watched == m_loginNowButton || watched == m_separator))
        ensurePanel();
    return QObject::eventFilter(watched, event);
}

void PvLoginButton::ensurePanel()
{
    if (!m_services.panel)
        return;
    const auto showPanel = [this](HoverTipPushButton *button) {
        if (m_panel)
            m_panel->showPanel(button);
    };
    // Both buttons share one panel. The avatar's callback and hover setting are applied once, when
    // the panel is made; the login button's callback is set again at each call and so follows the
    // panel's current width.
    if (!m_panel) {
        m_panel = new PvWebUserPanel(*m_services.panel, m_avatarButton);
        m_avatarButton->setTipCallback(m_panel, showPanel, -(m_panel->width() / 2),
                                       int(dpiScaled(10) + dpiScaled(4)), 0);
        m_avatarButton->setHoverTipEnabled(m_services.settings.showUserInfoPanelByHover());
    }
    m_loginNowButton->setTipCallback(m_panel, showPanel, -(m_panel->width() / 2), dpiScaled(10), 0);
}

void PvLoginButton::onBtnUserLoginClicked()
{
    // The same click opens the user centre for a logged-in user and starts a login for anyone
    // else. It is reported in both cases, even when no launcher is set.
    if (m_services.login.isLogined()) {
        if (m_services.startLauncher)
            m_services.startLauncher(
                { QStringLiteral("/orrery"),
                  QStringLiteral("plugin://pageUserCenter?method=redirectUrl") });
    } else {
        askForLogin();
    }
    report("click", kAvatarKind);
}

void PvLoginButton::onLoginNowClicked()
{
    askForLogin();
    report("click", kLoginNowKind);
}

void PvLoginButton::askForLogin()
{
    // The source is set before login() is called, so that onLogined finds it even if the login
    // completes during the call.
    m_services.loginStatus.setLoginSource(kSourceTitleButton);
    m_services.login.login(false);
    if (m_services.usage)
        m_services.usage->reportLoginShow(QStringLiteral("show"), QStringLiteral("0-0"));
}

void PvLoginButton::onLogined()
{
    logButton("PvLoginButton::onLogined", "onLogined");
    if (m_services.login.isLogined())
        onUserInfoReady(m_services.login.getUserPic());
    PhotoLoginStatusMgr &status = m_services.loginStatus;
    // The source tells which place asked for the login. Each known one is reset to 0 so that a
    // later login is not counted for it again: 2 reports "0-0", 18 reports "0-1", 1 reports
    // nothing. Other values are left as they are for whoever set them.
    switch (status.loginSource()) {
    case kSourceTitleButton:
        status.setLoginSource(kSourceNone);
        if (m_services.usage)
            m_services.usage->reportLoginResult(2, QStringLiteral("0-0"));
        break;
    case kSourceStartup:
        status.setLoginSource(kSourceNone);
        break;
    case kSourceCloudRow:
        status.setLoginSource(kSourceNone);
        if (m_services.usage)
            m_services.usage->reportLoginResult(2, QStringLiteral("0-1"));
        break;
    default:
        break;
    }
    fullLookUpdate();
}

void PvLoginButton::onLogouted()
{
    updateIcon();
    // The look is updated at once and again 900 ms later. Starting a running timer restarts it, so
    // two logouts 300 ms apart give one delayed refresh.
    m_refreshTimer.start(kRefreshAfterLogoutMs);
}

void PvLoginButton::onAccountSdkInited()
{
    logButton("PvLoginButton::onAccountSdkInited", "onAccountSdkInited");
    fullLookUpdate();
}

void PvLoginButton::fullLookUpdate()
{
    // Set before updateIcon, whose call of onUserInfoReady would otherwise return without drawing.
    m_lookUpdated = true;
    updateIcon();
}

void PvLoginButton::updateIcon()
{
    updateIconByDefault();
    updateSkin();
}

void PvLoginButton::updateIconByDefault()
{
    logButton("PvLoginButton::updateIconByDefault", "updateIconByDefault");
    // Hidden before the company account test below, so that for such an account the login button
    // stays hidden.
    m_loginNowButton->hide();
    const bool logined = m_services.login.isLogined();
    m_accountState = logined ? 1 : 0;
    m_loginNowButton->setIconSpacing(0);
    if (!logined) {
        // This picture lasts only until onUserInfoReady at the end replaces it, which needs the
        // first full look update to have happened.
        setAvatar(defaultAvatar(), int(dpiScaled(kAvatarSide) * 0.5));
        report("show", kLoginNowKind);
    }
    // A company account keeps the buttons as they are.
    if (!m_services.login.isCompanyAccount()) {
        QString text;
        if (logined) {
            m_avatarButton->show();
            report("show", kLoggedInKind);
            m_loginNowButton->setText(QString());
            m_loginNowButton->hide();
        } else {
            m_avatarButton->hide();
            text = tr("Login Now");
            m_loginNowButton->setText(text);
            m_loginNowButton->setSkinOption("PvTitleUnloginBtn");
        }
        // Only the logged-out state has a text. It is measured because translations differ in
        // length: an advance of 70 gives a width of 86 at scale 1. The fixed size replaces the
        // minimum and maximum set in buildParts.
        if (!text.isEmpty()) {
            const int advance = QFontMetrics(m_loginNowButton->font()).horizontalAdvance(text);
            m_loginNowButton->setIconSpacing(dpiScaled(1));
            m_loginNowButton->setFixedSize(int(dpiScaled(16) + advance), dpiScaled(28));
        }
        if (!logined)
            m_loginNowButton->show();
    }
    onUserInfoReady(m_services.login.getUserPic());
    if (logined)
        report("show", kLoggedInKind);
}

void PvLoginButton::onUserInfoReady(const QIcon &picture)
{
    // Until the first full look update the button does not know its state yet.
    if (!m_lookUpdated)
        return;
    // A user without a picture gets the default avatar. updateSkin then draws the login manager's
    // current picture, so that one is what remains visible.
    setAvatar(picture.isNull() ? defaultAvatar() : picture, dpiScaled(kAvatarSide));
    updateSkin();
    repaint();
}

void PvLoginButton::applySkin()
{
    updateSkin();
}

void PvLoginButton::updateSkin()
{
    // The picture is asked for each time instead of being kept, so a skin change draws the current
    // one. Unlike onUserInfoReady, this does not wait for the first full look update.
    const QIcon picture = m_services.login.getUserPic();
    if (m_avatarButton)
        setAvatar(picture.isNull() ? defaultAvatar() : picture, dpiScaled(kAvatarSide));
    repaint();
}

void PvLoginButton::setAvatar(const QIcon &picture, int radius)
{
    // The avatar's icon is set only here, so user pictures and the default one are both cut to a
    // circle.
    m_avatarButton->setIcon(QIcon(makeCircularImage(picture, radius)));
}

QIcon PvLoginButton::defaultAvatar() const
{
    return skinPoolIcon(QStringLiteral("titlebar/usermenu/userAvatars"),
                        QSize(dpiScaled(kAvatarSide), dpiScaled(kAvatarSide)), 6);
}

void PvLoginButton::report(const char *action, int kind)
{
    // Without a usage service the button works the same and nothing is reported.
    if (m_services.usage)
        m_services.usage->reportHeadAccountIconClick(QString::fromLatin1(action), kind,
                                                     positionTypeString(m_position));
}

void PvLoginButton::showEvent(QShowEvent *event)
{
    // If no picture has been set when the widget is shown, one is drawn after 500 ms. Passing this
    // as the context drops the call if the button is destroyed first.
    if (m_avatarButton->icon().isNull())
        QTimer::singleShot(kFirstIconDelayMs, this, &PvLoginButton::updateIconByDefault);
    SkinWidget::showEvent(event);
}

void PvLoginButton::updateControlMode(int mode)
{
    // Mode 2 hides the separator; every other value shows it.
    m_separator->setVisible(mode != kHiddenSeparatorMode);
}
