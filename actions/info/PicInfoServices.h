#pragma once

#include <QString>

class AppListAccess;
class PicInfoControl;
class PicInfoEvents;

// What the picture information window and its pages are built with. Everything it refers to
// outlives the window.
struct PicInfoServices
{
    PicInfoControl &control;
    AppListAccess &appList;
    PicInfoEvents &events;
    // The interface language ("de_DE") whose short format the dates are written in.
    QString language;
};
