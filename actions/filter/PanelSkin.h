#pragma once

#include <QColor>

// What the filter panels and drop-downs read of the skin in force: whether it is the dark one,
// and colours of the style's skin options. The application style answers it; tests swap in a
// fixed look.
class PanelSkin
{
public:
    virtual ~PanelSkin() = default;
    virtual bool isDarkSkin() const = 0;
    // An invalid colour when the option or its property is unknown.
    virtual QColor colour(const char *option, const char *property) const = 0;
};
