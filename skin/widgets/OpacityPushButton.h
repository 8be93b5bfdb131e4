#pragma once

#include "skin/widgets/KPushButton.h"

class QGraphicsOpacityEffect;

// A text push button of the skin library painted through an opacity effect, so its owner can
// fade it with the effect. It paints and handles events as skin::KPushButton.
class OpacityPushButton : public skin::KPushButton
{
    Q_OBJECT

public:
    OpacityPushButton(const QString &text, QWidget *parent = nullptr);

    double opacity() const { return m_opacity; }
    QGraphicsOpacityEffect *opacityEffect() const { return m_effect; }

private:
    double m_opacity = 1.0;
    QGraphicsOpacityEffect *m_effect = nullptr;
};
