#pragma once

#include <QSize>

// What the thumbnail grid asks of the pane that holds it: the window's size, the source being
// shown, the toolbar's state and the function panel. The browsing view implements it; a grid
// without toolbar answers 0 and false.
class GridHost
{
public:
    virtual ~GridHost() = default;
    // The main window's size, from which the grid takes its own at construction.
    virtual QSize mainWindowSize() const = 0;
    // The source pane's current kind (0 all pictures ... 101 one folder).
    virtual int currentSourceKind() const = 0;
    // The toolbar's select-all box is fully checked.
    virtual bool isAllChecked() const = 0;
    // The toolbar's drop-down of that number (0 backup, 1 type, 2 time) at its current index.
    virtual int filterIndex(int which) const = 0;
    // Puts the function panel into the view's layout when it is not there yet.
    virtual void ensureFunctionPanelShown() = 0;
};
