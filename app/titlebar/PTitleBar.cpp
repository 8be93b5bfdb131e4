/*
 * Builds a window's replacement caption and keeps its look in step with the skin and the window
 * state. initUI lays out the parts, showEvent supplies the first icons, and from then on
 * skin-change events lead to refreshSkin. The event filter on the parent window reports its state
 * changes to updateMaximizeButton. Button clicks end in signals, and hit-test events on the bar,
 * the logo or the title are answered as caption.
 */
#include "app/titlebar/PTitleBar.h"

#include "app/application/PhotoSkinHost.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KNcHitTestEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

namespace {

const QString kIconColour = QStringLiteral("zq-icon-primary");

} // namespace

PTitleBar::PTitleBar(PhotoSkinHost &skin, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    registerSkinWidget(m_skinHandle, this);
    setFixedHeight(dpiScaled(48));
    // Lets eventFilter see the parent's WindowStateChange events, which are not sent to the bar
    // itself.
    if (parent)
        parent->installEventFilter(this);
}

PTitleBar::~PTitleBar()
{
    unregisterSkinWidget(m_skinHandle);
}

// Kept apart from the constructor because it calls virtual methods that the subclass implements,
// and these cannot be reached while the base is being constructed.
void PTitleBar::initUI()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, dpiScaled(4), dpiScaled(4), dpiScaled(4));
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignVCenter);
    addLeftPart(layout);
    addCenterPart(layout);
    addWindowButtons(layout);
}

// Gives an invalid QColor when there is no skin table, so callers can test it with isValid().
QColor PTitleBar::backgroundColor() const
{
    PhotoOptionRoot *options = m_skin.skinTable();
    return options ? options->titleBar()->background() : QColor();
}

// The button is returned without an icon; showEvent finds the empty icon and fills it in.
KSvgPushButton *PTitleBar::createWindowButton(const char *skinOption, const QString &toolTip,
                                              const char *spyName)
{
    auto *button = new KSvgPushButton(this);
    button->setSkinOption(skinOption);
    button->setToolTip(toolTip);
    button->setProperty("qtspyName", QString::fromLatin1(spyName));
    button->setBorderWidth(0);
    button->setStyleMetrics(dpiScaled(6), dpiScaled(6));
    button->setFixedSize(dpiScaled(40), dpiScaled(40));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void PTitleBar::addWindowButtons(QHBoxLayout *layout)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(dpiScaled(4));
    m_minimizeButton
        = createWindowButton("OutPushButtonTitle", tr("Minimum size"), "PTitleBar_MinimizeBtn");
    m_maximizeButton
        = createWindowButton("OutPushButtonTitle", tr("Maximum size"), "PTitleBar_MaximizeBtn");
    m_closeButton
        = createWindowButton("OutTitleBarClose", tr("Close application"), "PTitleBar_CloseBtn");
    for (KSvgPushButton *button : { m_minimizeButton, m_maximizeButton, m_closeButton })
        buttons->addWidget(button, 0, Qt::AlignRight);
    layout->addLayout(buttons);

    connect(m_minimizeButton, &QAbstractButton::clicked, this, &PTitleBar::minimizeRequested);
    connect(m_maximizeButton, &QAbstractButton::clicked, this, &PTitleBar::maximizeRequested);
    connect(m_closeButton, &QAbstractButton::clicked, this, &PTitleBar::onClose);
}

// Close clicks pass through the virtual onCloseClicked, so a subclass can override what happens
// before or instead of the signal.
void PTitleBar::onClose()
{
    onCloseClicked();
}

void PTitleBar::onCloseClicked()
{
    emit closeRequested();
}

// May run before the logo or the buttons exist; each part that is not there yet is skipped.
void PTitleBar::refreshSkin()
{
    PhotoSkinResourceLoader *loader = m_skin.skinResourceLoader();
    if (m_logoLabel && loader) {
        const QSize size(dpiScaled(24), dpiScaled(24));
        const QIcon logo
            = loader->getIconPool(QStringLiteral("logo"), size, IconStyle(4), kIconColour);
        m_logoLabel->setPixmap(logo.pixmap(size, QIcon::Normal, QIcon::On));
    }
    updateMaximizeButton();
}

void PTitleBar::updateMaximizeButton()
{
    if (!m_maximizeButton)
        return;
    // The button keeps the name, so its own reload on a skin switch shows the same state; the
    // skin-change event reaches the button and the title bar in no fixed order.
    const QSize size(dpiScaled(16), dpiScaled(16));
    // The state is read from the parent, because the bar is a child and is never maximised itself.
    if (parentWidget() && parentWidget()->isMaximized()) {
        m_maximizeButton->setToolTip(tr("Restore size"));
        m_maximizeButton->setSkinIcon(QStringLiteral("outWndRestore"), size, 10);
    } else {
        m_maximizeButton->setToolTip(tr("Maximum size"));
        m_maximizeButton->setSkinIcon(QStringLiteral("outWndMax"), size, 1);
    }
}

// The type check comes first because the cast below is valid only for hit-test events. Accepting
// the event and returning true ends its handling with the caption answer in it.
bool PTitleBar::answerAsCaption(QEvent *event)
{
    if (event->type() != skin::KNcHitTestEvent::kHitTest)
        return false;
    static_cast<skin::KNcHitTestEvent *>(event)->setResult(skin::KNcHitTestEvent::kCaption);
    event->accept();
    return true;
}

bool PTitleBar::event(QEvent *event)
{
    if (answerAsCaption(event))
        return true;
    if (event->type() == skin::KEvent::kSkinChanged) {
        refreshSkin();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool PTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // The labels cover parts of the bar and receive their own hit tests, so without this the
    // window could not be dragged by them. The null check keeps a null watched object from
    // matching a label that is not set.
    const bool caption = watched && (watched == m_logoLabel || watched == m_titleLabel);
    if (caption && answerAsCaption(event))
        return true;
    // The event is only observed: it goes on to the base filter, so the window still handles its
    // own state change.
    if (watched == parentWidget() && event->type() == QEvent::WindowStateChange)
        updateMaximizeButton();
    return QWidget::eventFilter(watched, event);
}

void PTitleBar::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        // Must come before the icon loop below. If the window first appears maximised, this sets
        // "outWndRestore"; the loop then finds an icon in place and does not overwrite it with
        // "outWndMax".
        refreshSkin();
        m_shownOnce = true;
    }
    const QSize iconSize(dpiScaled(16), dpiScaled(16));
    const QPair<KSvgPushButton *, QString> icons[] = {
        { m_minimizeButton, QStringLiteral("outWndMin") },
        { m_maximizeButton, QStringLiteral("outWndMax") },
        { m_closeButton, QStringLiteral("outWndClose") },
    };
    // Runs at each show but touches only buttons whose icon is still null, so icons set earlier
    // stay.
    for (const auto &entry : icons) {
        if (entry.first && entry.first->icon().isNull())
            entry.first->setSkinIcon(entry.second, iconSize, 1);
    }
    QWidget::showEvent(event);
}
