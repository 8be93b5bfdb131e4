/*
 * Gives the button a 12 pixel font, scaled for the screen, and installs an opacity effect that
 * starts at full opacity.
 */
#include "skin/widgets/OpacityPushButton.h"

#include "platform/suite/DpiScale.h"

#include <QGraphicsOpacityEffect>

OpacityPushButton::OpacityPushButton(const QString &text, QWidget *parent)
    : skin::KPushButton(text, parent)
{
    QFont buttonFont;
    buttonFont.setFamily(QStringLiteral("Microsoft YaHei"));
    buttonFont.setPixelSize(dpiScaled(12));
    setFont(buttonFont);
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(m_opacity);
    setGraphicsEffect(m_effect);
}
