#pragma once

#include "skin/widgets/SkinStyleOptionButton.h"

#include <QList>
#include <QProxyStyle>
#include <QStyleFactory>

// A style that records every control and primitive element asked of it, with the button record
// it came with, and then draws through Fusion.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override
    {
        controls.append(uint(element));
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
            buttons.append(SkinStyleOptionButton::from(*button));
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override
    {
        primitives.append(uint(element));
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    mutable QList<uint> controls;
    mutable QList<uint> primitives;
    mutable QList<SkinStyleOptionButton> buttons;
};
