#pragma once

#include <QString>

// Style-sheet texts with the program's fixed rules. Colours and lengths go in as style-sheet
// values (a colour name or "rgba(...)"; lengths without the unit).

// Check boxes drawn with SVG indicator pictures from the resource tree. Size 0 is the small
// picture set, 1 the middle one; light picks the pictures and text colour of the light skins.
QString checkBoxStyleSheet(int size, bool light);

// Line edits: text colour, corner radius, border, border under the mouse, border with focus,
// disabled text colour, background and border width with focus, in this order.
QString lineEditStyleSheet(const QString &textColour, const QString &radius, const QString &border,
                           const QString &hoverBorder, const QString &focusBorder,
                           const QString &disabledText, const QString &background,
                           const QString &focusWidth);

// The unfilled scroll-area rules; the caller fills %1 (scroll bar and page background), %2
// (right padding), %3 (handle), %4 (handle under the mouse) and %5 (pressed handle as
// "(r,g,b,a)": the text supplies the word rgba).
QString scrollAreaStyleSheet();

// The panes' scroll areas filled in: transparent, the handle in the skin's ink (light on a dark
// skin) at 10%, 20% under the mouse and 30% pressed, rightPadding from the right edge.
QString paneScrollAreaStyleSheet(bool dark, int rightPadding);
