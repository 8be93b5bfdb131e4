#include "skin/widgets/PCheckBox.h"

#include "platform/suite/DpiScale.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QPainter>

PCheckBox::PCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , m_indicatorSize(dpiScaled(16), dpiScaled(16))
    , m_spacing(dpiScaled(4))
{
}

void PCheckBox::setIndicatorSize(const QSize &size)
{
    m_indicatorSize = size;
    updateGeometry();
}

void PCheckBox::setSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
}

void PCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SkinStyleOptionButton option;
    QStyleOptionButton &base = option;
    initStyleOption(&base);
    option.icon = icon();
    option.iconSize = m_indicatorSize;
    option.spacing = m_spacing;
    option.font = font();
    option.margins = contentsMargins();
    style()->drawControl(PhotoStyleElement::CE_SkinCheckLabel, &option, &painter, this);
}
