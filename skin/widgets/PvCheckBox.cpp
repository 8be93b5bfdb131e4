/*
 * Paints a check box with a pooled icon chosen by its state. A state change runs onUpdateIcon,
 * which works out the icon path and mode and then calls onUpdateSkin; that fetches the icon, sets
 * the text colour and repaints. A skin-changed event goes straight to onUpdateSkin, which reuses
 * the stored path and mode. The widget is registered for skin handling from construction to
 * destruction.
 */
#include "skin/widgets/PvCheckBox.h"

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinIcons.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

namespace {
constexpr int kNormalIconMode = 1;
constexpr int kHighlightIconMode = 6;
} // namespace

// The icon path is built from the base name member, which works because the class declares the
// base name first; members are initialised in declaration order.
PvCheckBox::PvCheckBox(const char *baseName, const QSize &iconSize, const QString &text,
                       QWidget *parent, int phantomIcons, int)
    : QCheckBox(text, parent)
    , m_baseName(QString::fromUtf8(baseName))
    , m_iconPath(m_baseName + QStringLiteral("/unall"))
    , m_iconSize(iconSize)
    , m_iconSpacing(dpiScaled(4))
    , m_phantomIcons(phantomIcons)
{
    registerSkinWidget(m_skinHandle, this);
    // Fetches the icon for the unchecked start state, as stateChanged fires only when the state
    // changes.
    onUpdateSkin();
    connect(this, &QCheckBox::stateChanged, this, &PvCheckBox::onUpdateIcon);
}

PvCheckBox::PvCheckBox(const char *baseName, const QSize &iconSize, QWidget *parent,
                       int phantomIcons, int iconMode)
    : PvCheckBox(baseName, iconSize, QString(), parent, phantomIcons, iconMode)
{
}

PvCheckBox::~PvCheckBox()
{
    unregisterSkinWidget(m_skinHandle);
}

// Only stores the value: the current icon stays until onUpdateIcon next builds a path.
void PvCheckBox::setIconMode(int highlight)
{
    m_highlight = highlight;
}

void PvCheckBox::onUpdateIcon(int state)
{
    if (state == Qt::Unchecked) {
        m_iconPath = m_baseName + QStringLiteral("/unall");
        m_iconMode = kNormalIconMode;
    } else {
        // With base name "box" and highlight 1, a checked box gets "box/all_highlight" and mode 6,
        // a partial one "box/part_highlight". With highlight 0 they get "box/all" and "box/part"
        // in mode 1.
        m_iconPath = m_baseName
            + (state == Qt::PartiallyChecked ? QStringLiteral("/part") : QStringLiteral("/all"));
        const bool highlighted = m_highlight == 1;
        if (highlighted)
            m_iconPath += QStringLiteral("_highlight");
        m_iconMode = highlighted ? kHighlightIconMode : kNormalIconMode;
    }
    onUpdateSkin();
}

void PvCheckBox::onUpdateSkin()
{
    m_stateIcon = m_phantomIcons ? phantomPoolIcon(m_iconPath, m_iconSize, m_iconMode)
                                 : skinPoolIcon(m_iconPath, m_iconSize, m_iconMode);
    setStyleSheet(SkinTileHost::isDarkSkin()
                      ? QStringLiteral("QCheckBox{color:rgba(245,249,255,80%);}")
                      : QStringLiteral("QCheckBox{color:#333840;}"));
    // The state icon is a member the base class does not know of, so the repaint has to be
    // requested here.
    update();
}

bool PvCheckBox::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        onUpdateSkin();
        return true;
    }
    return QCheckBox::event(event);
}

void PvCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    // Set after initStyleOption, which would otherwise replace the state icon with the button's
    // own icon.
    option.icon = m_stateIcon;
    option.iconSize = m_iconSize;
    option.spacing = m_iconSpacing;
    option.font = font();
    option.margins = contentsMargins();
    style()->drawControl(PhotoStyleElement::CE_SkinCheckLabel, &option, &painter, this);
}
