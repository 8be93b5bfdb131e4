#pragma once

#include "skin/widgets/KSvgPushButton.h"

// A text button that the style underlines, with the line at most lineMode pixels below the text.
class UnderLinePushButton : public KSvgPushButton
{
    Q_OBJECT

public:
    // hideUnderline: the underline starts hidden.
    explicit UnderLinePushButton(bool hideUnderline = true, QWidget *parent = nullptr);

    void setUnderlineVisible(bool visible);
    bool underlineVisible() const { return m_underlineVisible; }
    void setLineMode(int mode);
    int lineMode() const { return m_lineMode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_underlineVisible;
    int m_lineMode = 0;
};
