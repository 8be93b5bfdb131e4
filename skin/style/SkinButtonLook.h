#pragma once

#include <QIcon>

class QWidget;

// The look values the style reads from the button that asks for a skin button element. Requesters
// that are no skinned button of the program get neutral values (square corners, opaque, centred
// icon, no inset, no background picture) instead of values read from a class they are not.
class SkinButtonLook
{
public:
    static SkinButtonLook of(const QWidget *widget);

    double cornerRadiusX = 0;
    double cornerRadiusY = 0;
    double opacity = 1.0;
    bool iconAlignLeft = false;
    int extraMode = 0;
    QIcon backgroundIcon;
    bool underlineVisible = false;
    int lineMode = 0;
};
