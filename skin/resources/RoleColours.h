#pragma once

#include <QString>

// The colours of one colour role ("zq-icon-primary", ...) in the light and the dark look.
struct RoleColours
{
    QString lightColour;
    QString lightOpacity;
    QString darkColour;
    QString darkOpacity;
};
