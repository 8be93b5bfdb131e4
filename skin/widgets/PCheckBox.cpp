/*
 * Draws a check box whose indicator is a skin icon. applySkin runs at construction and on each
 * skin change: it sets the text colours, then fetches the icon, through updateStateIcon unless the
 * kind is fixed. The icon is kept in m_stateIcon, so painting only copies it into the style
 * option.
 */
#include "skin/widgets/PCheckBox.h"

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinIcons.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

namespace {
// The checked and partial icons are drawn in the accent rule.
constexpr int kAccentIconMode = 8;
} // namespace

PCheckBox::PCheckBox(const QString &text, QWidget *parent, int iconMode, int kind)
    : QCheckBox(text, parent)
    , m_iconSize(dpiScaled(16), dpiScaled(16))
    , m_iconSpacing(dpiScaled(4))
    , m_kind(kind)
    , m_iconMode(iconMode)
{
    registerSkinWidget(m_skinHandle, this);
    // Sets the first icon directly, as stateChanged reports only later changes.
    applySkin();
    connect(this, &QCheckBox::stateChanged, this, &PCheckBox::updateStateIcon);
}

PCheckBox::PCheckBox(const char *iconName, const QSize &iconSize, QWidget *parent, int iconMode,
                     int kind)
    : QCheckBox(parent)
    , m_iconName(QString::fromUtf8(iconName))
    , m_iconSize(iconSize)
    , m_iconSpacing(dpiScaled(4))
    , m_kind(kind)
    , m_iconMode(iconMode)
{
    registerSkinWidget(m_skinHandle, this);
    applySkin();
}

PCheckBox::~PCheckBox()
{
    unregisterSkinWidget(m_skinHandle);
}

void PCheckBox::updateStateIcon(int state)
{
    switch (state) {
    case Qt::Unchecked:
        m_iconName = m_kind == PictureKind ? QStringLiteral("checkbox/unchecked_picture")
                                           : QStringLiteral("checkbox/unchecked");
        break;
    case Qt::PartiallyChecked:
        m_iconName = QStringLiteral("checkbox/partially");
        break;
    default:
        m_iconName = QStringLiteral("checkbox/checked");
        break;
    }
    // A plain box uses mode 1 when unchecked and 8 when checked or partial; the picture variant
    // uses 8 in each state. The constructor's mode is overwritten here.
    if (m_kind == PlainKind)
        m_iconMode = state == Qt::Unchecked ? 1 : kAccentIconMode;
    else
        m_iconMode = kAccentIconMode;
    m_stateIcon = skinPoolIcon(m_iconName, m_iconSize, m_iconMode);
    update();
}

void PCheckBox::applySkin()
{
    // Without an option root the palette stays as it is, but the icon is still refreshed.
    if (const PhotoOptionRoot *root = applicationOptionRoot()) {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, root->zqDialog()->tx_primary());
        colours.setColor(QPalette::ToolTipText, root->zqDialog()->tx_fourth());
        setPalette(colours);
    }
    // Keeps the name and mode from the constructor, which updateStateIcon would replace.
    if (m_kind == FixedIconKind) {
        m_stateIcon = skinPoolIcon(m_iconName, m_iconSize, m_iconMode);
        update();
        return;
    }
    updateStateIcon(checkState());
}

bool PCheckBox::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QCheckBox::event(event);
}

void PCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    // These assignments must follow initStyleOption, which fills icon and iconSize from the
    // button's own properties and would overwrite them.
    option.icon = m_stateIcon;
    option.iconSize = m_iconSize;
    option.spacing = m_iconSpacing;
    option.font = font();
    option.margins = contentsMargins();
    style()->drawControl(PhotoStyleElement::CE_SkinCheckLabel, &option, &painter, this);
}
