#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// The main window's soft drop shadow: a translucent window that follows the frame, drawn only
// outside the frame's rectangle and never taking input. It shows only where the desktop
// composites windows; elsewhere a translucent window would paint black, so there is none.
class PhotoShadowBorder : public QWidget
{
    Q_OBJECT

public:
    explicit PhotoShadowBorder(QWidget *host);
    ~PhotoShadowBorder() override;

    void setShadowColor(const QColor &color);
    QColor shadowColor() const { return m_color; }
    // A force-hidden shadow stays hidden whatever the frame does.
    void setForceHide(bool forceHide);
    // Whether the shadow should be on screen now.
    bool isWanted() const;
    // Shows the shadow when it is wanted, else hides it.
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect hostRectInShadow() const;

    QPointer<QWidget> m_host;
    QColor m_color;
    QPoint m_offset;
    int m_width;
    bool m_forceHide = false;
    bool m_compositing;
};
