#pragma once

#include <QColor>

// The colours the dialogs read from the application style's option tree; an invalid colour
// while the application runs without the program's style.
class DialogColours
{
public:
    static QColor colour(const char *option, const char *property);
    // "color:" and the colour as a style-sheet value.
    static QString textStyle(const char *option, const char *property);
};
