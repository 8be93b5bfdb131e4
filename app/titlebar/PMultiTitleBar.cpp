/*
 * Fills the left and centre parts that PTitleBar::initUI asks for: logo and title, then account
 * button and more button. The account button also becomes the base's m_controlWidget, so the
 * base's layout step measures the free space from it. That step starts with the controller's
 * viewDelayInit signal, and clicks on the more button go to the base's triggerMoreMenu.
 */
#include "app/titlebar/PMultiTitleBar.h"

#include "account/login/PhotoAccount.h"
#include "account/userpanel/PvLoginButton.h"
#include "app/application/PhotoContext.h"
#include "app/application/PhotoSkinHost.h"
#include "app/controller/PMultiControl.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/launch/SafeLaunch.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/RedDotTipPushButton.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

PMultiTitleBar::PMultiTitleBar(PhotoContext &context, PMultiControl *control, QWidget *parent)
    : PCommonTitleBar(context, control, parent)
    , m_context(context)
    , m_control(control)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Replaces the height of 48 that the PTitleBar constructor set.
    setFixedHeight(dpiScaled(52));
    // The account button must stay reachable however narrow the window gets.
    setProperty("TitleBarControlPanel", true);
}

// Defined here because the unique_ptr member needs the complete PvLoginButtonServices type to
// delete it, and the header only declares that type.
PMultiTitleBar::~PMultiTitleBar() = default;

void PMultiTitleBar::addLeftPart(QHBoxLayout *layout)
{
    auto *logo = new QLabel(this);
    logo->setProperty("qtspyName", QStringLiteral("PMultiTitleBar_Logo"));
    logo->setFixedSize(dpiScaled(24), dpiScaled(24));
    // The filter lets PTitleBar::eventFilter answer hit tests on the label as caption, so the
    // window can be dragged by it. It recognises the label by comparing with m_logoLabel, and the
    // title by m_titleLabel.
    logo->installEventFilter(this);
    m_logoLabel = logo;

    QFont titleFont = font();
    titleFont.setPixelSize(dpiScaled(14));
    auto *title = new QLabel(this);
    title->setProperty("qtspyName", QStringLiteral("PMultiTitleBar_TitleLabel"));
    title->installEventFilter(this);
    title->setText(tr("Ovra-Photo Manager"));
    title->setFont(titleFont);
    // Measured with the same font the label gets, so the width fits the translated text.
    title->setFixedWidth(QFontMetrics(titleFont).horizontalAdvance(title->text()));
    m_titleLabel = title;

    layout->addSpacing(dpiScaled(20));
    layout->addWidget(logo, 0, Qt::AlignLeft);
    layout->addSpacing(dpiScaled(10));
    layout->addWidget(title, 0, Qt::AlignLeft);
    // The window buttons do not exist yet at this point; updateMaximizeButton returns early on the
    // null pointer, and only the title colour and the logo are set.
    refreshSkin();
}

void PMultiTitleBar::addCenterPart(QHBoxLayout *layout)
{
    const int iconMode = 1;
    m_moreButton
        = new RedDotTipPushButton("ToolMenu", QSize(dpiScaled(16), dpiScaled(16)), iconMode, this);
    m_moreButton->installEventFilter(this);
    m_moreButton->setBorderWidth(0);
    m_moreButton->setSkinOption("OutPushButtonTitle");
    m_moreButton->setToolTip(tr("ToolMenu"));
    m_moreButton->setFixedSize(dpiScaled(28), dpiScaled(28));
    m_moreButton->setProperty("qtspyName", QStringLiteral("PMultiTitleBar_MoreMenu"));

    layout->addStretch(0);
    layout->addSpacing(dpiScaled(5));
    // Added before the more button so that it stands to its left, which is where the base's layout
    // step assumes the centre widget to be.
    addLoginButton(layout);
    layout->addSpacing(dpiScaled(5));
    layout->addWidget(m_moreButton, 0, Qt::AlignRight);

    connect(m_moreButton, &QAbstractButton::clicked, this, &PCommonTitleBar::triggerMoreMenu);
    if (m_control)
        connect(m_control, &PMultiControl::viewDelayInit, this,
                &PCommonTitleBar::triggerViewDelayInit);
}

// Without an account no button is made and m_controlWidget stays null, so the base's layout step
// skips its measurement and the free space stays 0.
void PMultiTitleBar::addLoginButton(QHBoxLayout *layout)
{
    PhotoAccount *account = m_context.account();
    if (!account)
        return;
    m_loginServices.reset(new PvLoginButtonServices {
        account->loginManager(), account->loginStatus(), m_context.settings(), &account->sdk(),
        m_context.usageEvents(), m_context.userPanel(), [](const QStringList &arguments) {
            return corvolite::safeCreateProcess(suiteLauncherPath(), arguments, QString());
        } });
    m_loginButton = new PvLoginButton(*m_loginServices, m_control, 0, this);
    m_loginButton->setProperty("qtspyName", QStringLiteral("PMultiTitleBar_LoginBtn"));
    m_loginButton->setFixedHeight(dpiScaled(28));
    m_controlWidget = m_loginButton;
    layout->addWidget(m_loginButton, 0, Qt::AlignRight);
}

// Without a skin table the title keeps its present colour. The base call still has to run, since
// it sets the logo and the maximise button.
void PMultiTitleBar::refreshSkin()
{
    PhotoOptionRoot *options = m_skin.skinTable();
    if (options && m_titleLabel) {
        QPalette titlePalette = palette();
        titlePalette.setColor(QPalette::WindowText, options->titleBar()->text());
        m_titleLabel->setPalette(titlePalette);
    }
    PCommonTitleBar::refreshSkin();
}
