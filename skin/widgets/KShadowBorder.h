#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class SkinStyleOptionShadow;

namespace platform {
class DesktopWindowing;
}

namespace skin {

// A soft shadow around a frameless top-level window, its owner: a separate translucent tool
// window kept exactly around the owner (the owner's rectangle grown by the border width), that
// follows it, hides while it is hidden, maximised, minimised or full screen, stays below it and
// never takes the focus. Resizable, its band resizes the owner from nine zones through the
// window manager. It shows only where the desktop can show such a window (a compositing X11
// desktop); elsewhere it stays hidden. GUI thread only.
class KShadowBorder : public QWidget
{
    Q_OBJECT

public:
    // The band's zones, row by row from the top left; the index is row x 3 + column.
    enum Zone { TopLeft, Top, TopRight, Left, Middle, Right, BottomLeft, Bottom, BottomRight };

    KShadowBorder(QWidget *owner, QWidget *parent, bool resizable, int borderWidth,
                  platform::DesktopWindowing &windowing);

    // The zone of a point of a border of that rectangle and band width. The outer rectangle is
    // rect shrunk by one pixel at the right and bottom, the inner one that shrunk by the width;
    // both bounds of a band row or column count as inside it.
    static Zone zoneAt(const QPoint &point, const QRect &rect, int width);
    static Qt::CursorShape zoneCursor(Zone zone);
    // The owner's edges a press in the zone resizes; none for the middle.
    static Qt::Edges zoneEdges(Zone zone);

    void setStackBelowOwner(bool below);
    int borderWidth() const { return m_borderWidth; }
    Zone hitZone() const { return m_hitZone; }
    // Places the border around the owner and shows it; with fromNativeWindow the owner's native
    // window geometry counts, else its widget geometry.
    void syncGeometry(bool fromNativeWindow);

    virtual void initShadowOption(SkinStyleOptionShadow *option) const;
    virtual bool isOwnerSpecialState() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onDelayedShowTimer();

private:
    // The owner's native window reports its geometry changes; they count like its own moves.
    void followNativeWindow();

    QPointer<QWidget> m_owner;
    Zone m_hitZone = Middle;
    int m_borderWidth;
    float m_opacity = 1.0f;
    bool m_resizable;
    bool m_keepBelowOwner = true;
    bool m_followsNativeWindow = false;
    QTimer m_delayedShowTimer;
    platform::DesktopWindowing &m_windowing;
};

} // namespace skin
