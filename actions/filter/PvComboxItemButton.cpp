/*
 * Shows one list entry as a flat button whose text sits in a child label, coloured for the dark or
 * light skin and coloured again when the skin changes.
 */
#include "actions/filter/PvComboxItemButton.h"

#include "actions/filter/PanelSkin.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

PvComboxItemButton::PvComboxItemButton(const PanelSkin &skin, const QString &text, QWidget *parent)
    : KSvgPushButton(parent)
    , m_skin(skin)
    , m_text(text)
{
    registerSkinWidget(m_skinHandle, this);
    setStyleMetrics(dpiScaled(4), dpiScaled(4));
    setBorderWidth(0);
    setSkinOption("ComboBoxItemBtn");
    // Clicking an entry must not take the focus from the drop-down button, whose FocusOut handling
    // would hide the list before the click is complete.
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(dpiScaled(8), 0, dpiScaled(8), 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setSpacing(0);
    m_textLabel = new QLabel(text, this);
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvComboxWidget_TextLabel"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_textLabel);
    applyColours();
}

PvComboxItemButton::~PvComboxItemButton()
{
    unregisterSkinWidget(m_skinHandle);
}

QSize PvComboxItemButton::sizeHint() const
{
    // The text belongs to the label and not to the button, so the button's own hint would leave it
    // out of the width. At scale 1 a 60 wide label gives 60 + 8 + 8 = 76; only the height comes
    // from QPushButton.
    const QMargins margins = layout()->contentsMargins();
    return QSize(m_textLabel->sizeHint().width() + margins.left() + margins.right(),
                 QPushButton::sizeHint().height());
}

void PvComboxItemButton::applyColours()
{
    m_textLabel->setStyleSheet(m_skin.isDarkSkin()
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}")
                                   : QStringLiteral("QLabel{color:#333840;}"));
}

bool PvComboxItemButton::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        return true;
    }
    return QWidget::event(event);
}
