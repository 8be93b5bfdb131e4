#pragma once

#include "skin/widgets/KSvgPushButton.h"

// An icon button that can show a small red badge at the top right of its icon and text, to point
// the user at something new behind it. The owner repaints after changing the badge.
class RedDotTipPushButton : public KSvgPushButton
{
    Q_OBJECT

public:
    RedDotTipPushButton(const char *iconName, QSize iconSize, const int &iconMode, QWidget *parent);

    void setShowRedDot(bool show);
    bool showRedDot() const { return m_showRedDot; }
    // Where the badge is painted, in the button's coordinates.
    QRect redDotRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showRedDot = false;
};
