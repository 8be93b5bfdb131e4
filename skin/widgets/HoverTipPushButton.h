#pragma once

#include "skin/widgets/KSvgPushButton.h"

#include <QPointer>
#include <functional>

class QTimer;

// A button that shows a tip window below itself once the mouse rested on it for 200 ms, and
// hides the tip 200 ms after the mouse left both the button and the tip. A visible descendant of
// the tip named "HOVER_ON_WIDGET" (an open drop-down of the tip, say) keeps it open.
class HoverTipPushButton : public KSvgPushButton
{
    Q_OBJECT

public:
    using ShowCallback = std::function<void(HoverTipPushButton *)>;

    explicit HoverTipPushButton(QWidget *parent = nullptr);

    // The button watches the tip's enter and leave events; a stored show callback is dropped.
    void setTipWidget(QWidget *tip, int xOffset, int yOffset, int edgeOffset);
    // The callback shows the tip (the button only places it); the tip's events are not watched.
    void setTipCallback(QWidget *tip, const ShowCallback &callback, int xOffset, int yOffset,
                        int edgeOffset);
    void setHoverTipEnabled(bool enabled);
    void setTipEnabled(bool enabled);

public slots:
    void triggerShowTip();
    void triggerHideTip();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint tipPosition() const;

    QPointer<QWidget> m_tip;
    QTimer *m_showTimer = nullptr;
    QTimer *m_hideTimer = nullptr;
    bool m_hovered = false;
    int m_xOffset = 0;
    int m_yOffset = 0;
    int m_edgeOffset = 0;
    bool m_tipEnabled = true;
    bool m_startOnHover = true;
    ShowCallback m_showCallback;
};
