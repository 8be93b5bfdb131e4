#pragma once

#include <QRect>
#include <QWidget>

// The frameless top-level window that still behaves like a framed one: the window manager
// maximises, minimises, moves and resizes it, and the subclass draws its own edge.
class KMainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KMainWindow(QWidget *parent = nullptr);

    // Set once the subclass has placed the window; from then on a maximised window covers the
    // monitor's work area.
    bool nativeFrame() const { return m_nativeFrame; }
    void setNativeFrame(bool nativeFrame) { m_nativeFrame = nativeFrame; }

protected:
    bool event(QEvent *event) override;

private:
    bool m_nativeFrame = false;
};
