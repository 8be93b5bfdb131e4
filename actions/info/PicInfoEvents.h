#pragma once

#include <QString>

// The usage event of the picture information window ("pcview_basic_picinfopanel"): shows,
// tab clicks, button clicks and the close.
class PicInfoEvents
{
public:
    virtual ~PicInfoEvents() = default;

    virtual void reportPicInfoPanelEvent(const QString &scr, const QString &action,
                                         const QString &tab, const QString &button)
        = 0;
};
