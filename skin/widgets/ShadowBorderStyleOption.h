#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRect>
#include <QStyleOption>

// What a shadow border window hands to the application style: the band width, the opacity and
// the colour profiles of the four sides and corners of its soft shadow.
class ShadowBorderStyleOption : public QStyleOption
{
public:
    enum { Type = SO_CustomBase + 1 };
    enum { Version = 1 };

    ShadowBorderStyleOption()
        : QStyleOption(Version, Type)
    {
    }

    int reserved = 0;
    int shadowWidth = 10;
    double opacity = 1.0;
    QRect frameRect;
    bool shadowEnabled = false;
    bool twoToneFrame = false;
    bool plainFrame = false;
    // Only their stops count: position 0 at the window's edge, 1 at the shadow's outer edge.
    QLinearGradient left;
    QLinearGradient top;
    QLinearGradient right;
    QLinearGradient bottom;
    QRadialGradient topLeft;
    QRadialGradient topRight;
    QRadialGradient bottomLeft;
    QRadialGradient bottomRight;
    QColor frameColour;
    QColor secondFrameColour;
};
