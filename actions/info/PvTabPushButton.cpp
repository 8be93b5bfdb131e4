/*
 * Draws a checkable button through the application's own style element and picks the label's
 * weight from the button state at each paint. drawsBold applies the same state test, so its answer
 * matches what is drawn.
 */
#include "actions/info/PvTabPushButton.h"

#include "platform/suite/DpiScale.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

namespace {

constexpr int kFontPixelSize = 14;
constexpr int kHeight = 36;
constexpr int kBottomMargin = 12;

bool isBoldState(QStyle::State state)
{
    // A disabled tab is not bold, even when checked.
    return (state & QStyle::State_Enabled) && (state & (QStyle::State_Sunken | QStyle::State_On));
}

} // namespace

PvTabPushButton::PvTabPushButton(const QString &text, QWidget *parent)
    : KSvgPushButton(text, parent)
{
    m_font.setPixelSize(dpiScaled(kFontPixelSize));
    setFixedHeight(dpiScaled(kHeight));
    setSkinOption("ZqNavTab");
    setIconSpacing(0);
    setCheckable(true);
    // At a scale of 1, the bottom 12 of the 36 pixels are margin, which leaves a contents height
    // of 24.
    setContentsMargins(0, 0, 0, dpiScaled(kBottomMargin));
    setCursor(Qt::PointingHandCursor);
}

bool PvTabPushButton::drawsBold() const
{
    SkinStyleOptionButton option;
    initStyleOption(&option);
    return isBoldState(option.state);
}

void PvTabPushButton::paintEvent(QPaintEvent *)
{
    SkinStyleOptionButton option;
    initStyleOption(&option);
    m_font.setBold(isBoldState(option.state));
    option.font = m_font;
    QPainter painter(this);
    style()->drawControl(PhotoStyleElement::CE_SkinTabButton, &option, &painter, this);
}
