#pragma once

#include <QSize>

// What the recent page asks of the browsing view around it: the toolbar's filters, the middle
// pane's rubber band, the selection-limit tip and the function panel. The browsing view
// implements it.
class RecentHost
{
public:
    virtual ~RecentHost() = default;
    virtual QSize mainWindowSize() const = 0;
    // The source pane's width, which the page leaves to its left.
    virtual int sourcePaneWidth() const = 0;
    // The toolbar's drop-down of that number (0 backup, 1 type, 2 time) at its current index.
    virtual int filterIndex(int which) const = 0;
    // The backup or the picture-type filter is set.
    virtual bool hasActiveFilter() const = 0;
    virtual bool isRubberBandActive() const = 0;
    // "Up to 500 pictures can be selected".
    virtual void showSelectionLimitTip() = 0;
    virtual bool isFuncGuideAreaShown() const = 0;
    virtual void showFuncGuideArea() = 0;
};
