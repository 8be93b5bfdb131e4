#include "skin/widgets/UnderLinePushButton.h"

#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

UnderLinePushButton::UnderLinePushButton(bool hideUnderline, QWidget *parent)
    : KSvgPushButton(parent)
    , m_underlineVisible(!hideUnderline)
{
}

void UnderLinePushButton::setUnderlineVisible(bool visible)
{
    m_underlineVisible = visible;
    update();
}

void UnderLinePushButton::setLineMode(int mode)
{
    m_lineMode = mode;
    update();
}

void UnderLinePushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(PhotoStyleElement::CE_SkinUnderlineButton, &option, &painter, this);
}
