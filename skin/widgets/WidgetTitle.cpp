/*
 * Builds and paints a title strip whose colours come from a skin option chosen at construction.
 * Both public constructors delegate to the private one, which finds the option and registers the
 * widget, and then call setUpLayout, which creates the children and ends in refreshSkin. A
 * skin-changed event runs refreshSkin again on the same children. The mouse handlers share
 * m_dragging and m_pressPos: a press starts a drag, moves shift the parent, a release ends it.
 */
#include "skin/widgets/WidgetTitle.h"

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/PhotoOptionWidgetTitle.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The title and the button are laid out in these design pixels.
constexpr int kHeight = 30;
// Also the width of the column that mousePressEvent keeps free of drags, so a new value moves that
// border too.
constexpr int kButtonSize = 30;
constexpr int kButtonIconSize = 16;
constexpr int kPictureSize = 14;
// Shared recolouring for the button icons.
constexpr int kButtonIconStyle = 1;

PhotoOptionWidgetTitle *titleOption(bool panelStyle)
{
    PhotoOptionRoot *root = applicationOptionRoot();
    // Null comes back without a root and also when the object found has another type; refreshSkin
    // and paintEvent both check for it and then leave the colours alone.
    if (!root)
        return nullptr;
    const QByteArray name
        = panelStyle ? QByteArrayLiteral("WidgetTitle") : QByteArrayLiteral("DialogTitle");
    return qobject_cast<PhotoOptionWidgetTitle *>(skin::findOption(root, name));
}

} // namespace

// Creates no children: m_button and both labels stay null until the delegating constructor calls
// setUpLayout.
WidgetTitle::WidgetTitle(bool panelStyle, QWidget *parent)
    : QWidget(parent)
    , m_option(titleOption(panelStyle))
{
    registerSkinWidget(m_skinHandle, this);
}

WidgetTitle::WidgetTitle(const QString &title, const QString &iconName, bool panelStyle,
                         QWidget *parent)
    : WidgetTitle(panelStyle, parent)
{
    // Set before setUpLayout, because the refreshSkin at its end reads the name to fill the icon
    // label. The connection has to follow, since setUpLayout creates the button.
    m_iconName = iconName;
    setUpLayout(title, panelStyle ? QStringLiteral("panelClose") : QStringLiteral("dialogClose"));
    connect(m_button, &QPushButton::clicked, this, &WidgetTitle::aboutToClose);
}

WidgetTitle::WidgetTitle(const QString &title, bool panelStyle, const QString &switchIconOff,
                         const QString &switchIconOn, QWidget *parent)
    : WidgetTitle(panelStyle, parent)
{
    m_switchState = true;
    m_draggable = true;
    m_switchIconOff = switchIconOff;
    m_switchIconOn = switchIconOn;
    setUpLayout(title, switchIconOff);
    connect(m_button, &QPushButton::clicked, this, &WidgetTitle::triggerSwicthStatus);
}

WidgetTitle::~WidgetTitle()
{
    unregisterSkinWidget(m_skinHandle);
}

void WidgetTitle::setUpLayout(const QString &title, const QString &buttonIcon)
{
    setFixedHeight(dpiScaled(kHeight));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(dpiScaled(8));
    layout->setContentsMargins(dpiScaled(8), 0, dpiScaled(8), 0);

    m_iconLabel = new QLabel(this);
    layout->addWidget(m_iconLabel, 0, Qt::AlignCenter);

    m_titleLabel = new QLabel(title, this);
    QFont font = m_titleLabel->font();
    font.setPixelSize(dpiScaled(12));
    m_titleLabel->setFont(font);
    m_titleLabel->setFixedHeight(dpiScaled(kHeight));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleLabel);
    layout->addStretch();

    m_button = new KSvgPushButton(this);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setSkinOption("PushButtonNoBg");
    m_button->setFixedSize(dpiScaled(kButtonSize), dpiScaled(kButtonSize));
    m_button->setProperty("qtspyName", QStringLiteral("WidgetTitle_CloseBtn"));
    m_button->setSkinIcon(buttonIcon, QSize(dpiScaled(kButtonIconSize), dpiScaled(kButtonIconSize)),
                          kButtonIconStyle);
    layout->addWidget(m_button);

    // Has to come after both labels exist, because refreshSkin uses them without a null check.
    refreshSkin();
}

void WidgetTitle::setDraggable(bool draggable)
{
    m_draggable = draggable;
}

void WidgetTitle::setIconSize(const QSize &size)
{
    m_iconSize = size;
    refreshSkin();
}

void WidgetTitle::triggerSwicthStatus()
{
    // m_switchState is the state this press switches to and is flipped only after the signal. From
    // its start at true, the first press shows m_switchIconOn and emits true, the second shows
    // m_switchIconOff and emits false.
    m_button->setIconName(m_switchState ? m_switchIconOn : m_switchIconOff);
    emit switchStatus(m_switchState);
    m_switchState = !m_switchState;
    update();
}

void WidgetTitle::refreshSkin()
{
    if (!m_iconName.isEmpty()) {
        // A default QSize is -1 by -1, so the skin picture is used until setIconSize supplies two
        // sides above 0.
        if (m_iconSize.isValid() && !m_iconSize.isEmpty()) {
            m_iconLabel->setScaledContents(false);
            m_iconLabel->setPixmap(primaryColourIcon(m_iconName, m_iconSize).pixmap(m_iconSize));
        } else {
            m_iconLabel->setFixedSize(dpiScaled(kPictureSize), dpiScaled(kPictureSize));
            m_iconLabel->setScaledContents(true);
            m_iconLabel->setPixmap(skinPicture(m_iconName));
        }
    }
    if (m_option) {
        QPalette palette = m_titleLabel->palette();
        palette.setColor(QPalette::WindowText, m_option->text());
        m_titleLabel->setPalette(palette);
    }
    // The background is read from m_option during painting, so a new skin colour shows only after
    // a repaint.
    update();
}

bool WidgetTitle::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        refreshSkin();
        return true;
    }
    return QWidget::event(event);
}

void WidgetTitle::mousePressEvent(QMouseEvent *event)
{
    // The button's column at the right edge never starts a drag.
    const QRect dragArea = rect().adjusted(0, 0, -dpiScaled(kButtonSize), 0);
    // With a strip 300 pixels wide and a scaled button size of 30, x from 0 to 269 starts a drag.
    // m_draggable is left to mouseMoveEvent, so setDraggable also takes effect during a press.
    if (dragArea.contains(event->pos())) {
        m_dragging = true;
        m_pressPos = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void WidgetTitle::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *window = parentWidget();
    if (m_dragging && m_draggable && window) {
        // Positions are relative to the strip, which moves along with its parent, so the
        // difference is the step still to make and not the whole distance. Pressed at x 40 and now
        // at 45, the parent moves by 5 and the mouse is over 40 again. The immediate parent moves,
        // whether or not it is a top-level window.
        window->move(window->x() + event->x() - m_pressPos.x(),
                     window->y() + event->y() - m_pressPos.y());
    }
    QWidget::mouseMoveEvent(event);
}

void WidgetTitle::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_pressPos = event->pos();
    QWidget::mouseReleaseEvent(event);
}

void WidgetTitle::paintEvent(QPaintEvent *event)
{
    if (m_option) {
        QPainter painter(this);
        painter.fillRect(rect(), m_option->background());
    }
    QWidget::paintEvent(event);
}
