#pragma once

class QWidget;

// Window decoration requests of the suite. Corner rounding belongs to the window manager here,
// so the request only reports that nothing was done.
class KAeroManager
{
public:
    static bool enableRoundedRadiusWindow(QWidget *window, bool enable, bool redraw);
};
