#pragma once

#include "actions/filter/PanelSkin.h"

// The skin the application style loaded, with the colours of its option tree.
class StylePanelSkin : public PanelSkin
{
public:
    bool isDarkSkin() const override;
    QColor colour(const char *option, const char *property) const override;
};
