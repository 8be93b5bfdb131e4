#pragma once

#include <QtGlobal>

// The skin kit measures in design pixels at 96 DPI. dpiScaled(n) turns such a length into device
// independent pixels of the current screen: n x logical DPI / 96, truncated toward zero.
int dpiScaled(qreal designPixels);
// The same, rounded to the nearest pixel, for the few places that ask for rounding.
int dpiScaledRounded(qreal designPixels);
// The factor itself (logical DPI / 96, or the override).
qreal dpiScaleFactor();

// Tests pin the factor (1.0 reproduces the 96-DPI numbers); 0 restores the screen's factor.
void setDpiScaleFactorOverride(qreal factor);
