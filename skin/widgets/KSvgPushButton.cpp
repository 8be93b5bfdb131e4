#include "skin/widgets/KSvgPushButton.h"

#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

KSvgPushButton::KSvgPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

void KSvgPushButton::setSkinOption(skin::KSkinOptionPushButton *option)
{
    m_skinOption = option;
    update();
}

void KSvgPushButton::setStyleMetrics(double cornerRadiusX, double cornerRadiusY)
{
    m_cornerRadiusX = cornerRadiusX;
    m_cornerRadiusY = cornerRadiusY;
    update();
}

void KSvgPushButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void KSvgPushButton::setIconAlignLeft(bool alignLeft)
{
    m_iconAlignLeft = alignLeft;
    update();
}

void KSvgPushButton::setExtraMode(int mode)
{
    m_extraMode = mode;
    update();
}

void KSvgPushButton::setSpacing(int borderWidth)
{
    m_borderWidth = borderWidth;
    update();
}

void KSvgPushButton::setSecondSpacing(int spacing)
{
    m_secondSpacing = spacing;
    updateGeometry();
}

void KSvgPushButton::setContentMode(int mode)
{
    m_contentMode = mode;
    update();
}

void KSvgPushButton::initStyleOption(SkinStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    if (!isDown())
        option->state &= ~QStyle::State_Sunken;
    option->margins = contentsMargins();
    option->borderWidth = m_borderWidth;
    option->spacing = m_secondSpacing;
    option->font = font();
    // Only the known layouts reach the style; anything else lays out as the default.
    if (m_contentMode >= 0 && m_contentMode <= 3)
        option->contentMode = m_contentMode;
    option->skinOption = m_skinOption;
}

void KSvgPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(PhotoStyleElement::CE_SkinPushButton, &option, &painter, this);
}
