#pragma once

#include "skin/widgets/KSvgPushButton.h"

// A link-like text button that the style underlines, with the line at most lineMode pixels below
// the text. Built with underlineOnHover the line shows only while the mouse is on the enabled
// button; otherwise it shows from the start and the mouse changes nothing.
class UnderLinePushButton : public KSvgPushButton
{
    Q_OBJECT

public:
    UnderLinePushButton(QWidget *parent, bool underlineOnHover);

    void setUnderlineVisible(bool visible);
    bool underlineVisible() const { return m_underlineVisible; }
    void setLineMode(int mode);
    int lineMode() const { return m_lineMode; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lineMode = 0;
    bool m_underlineVisible;
    bool m_underlineOnHover;
};
