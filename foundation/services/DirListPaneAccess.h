#pragma once

// The browsing view's folder pane, as the foundation helpers see it.
class DirListPaneAccess
{
public:
    virtual ~DirListPaneAccess() = default;
    // The width the pane needs: its layout's margins plus its content's minimum width.
    virtual int listWidth() const = 0;
    // Brings the pane's first rows into view.
    virtual void scrollToTop() = 0;
};
