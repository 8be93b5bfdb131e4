#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRect>
#include <QStyleOption>

// What a shadow border window hands to the application style: the band width, the opacity, the
// owner's place and the alpha profiles of the four sides and corners of its soft shadow. Every
// profile is black in object-bounding mode; position 0 lies at the owner's edge.
class SkinStyleOptionShadow : public QStyleOption
{
public:
    enum { Type = SO_CustomBase + 1 };
    enum { Version = 1 };

    SkinStyleOptionShadow()
        : QStyleOption(Version, Type)
        , left(side(QPointF(0, 1), QPointF(0, 0), 0.5))
        , top(side(QPointF(0, 0), QPointF(1, 0), 0.5))
        , right(side(QPointF(0, 1), QPointF(0, 0), 0.6))
        , bottom(side(QPointF(1, 0), QPointF(0, 0), 0.6))
        , topLeft(corner(QPointF(1, 1), { { 0.0, 28 }, { 0.6, 5 } }))
        , topRight(corner(QPointF(0, 1), { { 0.0, 31 }, { 0.6, 5 } }))
        , bottomLeft(corner(QPointF(1, 0), { { 0.0, 31 }, { 0.6, 10 } }))
        , bottomRight(corner(QPointF(0, 0), { { 0.0, 47 }, { 0.7, 10 } }))
    {
    }

    int mode = 0;
    int shadowWidth = 10;
    double opacity = 1.0;
    // The owner's rectangle in the border's coordinates.
    QRect ownerRect;
    bool shadowEnabled = false;
    bool twoToneFrame = false;
    bool plainFrame = false;
    QLinearGradient left;
    QLinearGradient top;
    QLinearGradient right;
    QLinearGradient bottom;
    QRadialGradient topLeft;
    QRadialGradient topRight;
    QRadialGradient bottomLeft;
    QRadialGradient bottomRight;
    QColor frameColour { 0xDE, 0xDE, 0xE0 };
    QColor secondFrameColour { 0x43, 0x7C, 0xC3 };

private:
    struct Stop
    {
        double position;
        int alpha;
    };

    static QLinearGradient side(const QPointF &from, const QPointF &to, double fadePosition)
    {
        QLinearGradient gradient(from, to);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setSpread(QGradient::PadSpread);
        gradient.setColorAt(0.0, QColor(0, 0, 0, 66));
        gradient.setColorAt(0.1, QColor(0, 0, 0, 66));
        gradient.setColorAt(fadePosition, QColor(0, 0, 0, 18));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
        return gradient;
    }

    static QRadialGradient corner(const QPointF &centre, std::initializer_list<Stop> stops)
    {
        QRadialGradient gradient(centre, 1, centre);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setSpread(QGradient::PadSpread);
        for (const Stop &stop : stops)
            gradient.setColorAt(stop.position, QColor(0, 0, 0, stop.alpha));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
        return gradient;
    }
};
