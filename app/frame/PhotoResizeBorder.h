#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;
class QWindow;

// The resize band of the frameless main window: the outer band pixels of the window, where
// the cursor shows the matching resize shape and a press hands the resize to the window
// manager. It stays off until the cursor first comes near the edge, and is inactive while the
// window is maximised or full screen.
class PhotoResizeBorder : public QObject
{
    Q_OBJECT

public:
    explicit PhotoResizeBorder(QWidget *host);
    ~PhotoResizeBorder() override;

    // Switches the band on the first time the cursor nears the edge (once per window).
    void tryActivate();
    bool isActivated() const { return m_activated; }

    // The band's hit code for a point in the host's own coordinates.
    int hitTest(const QPoint &localPoint) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchNativeWindow();
    bool isHostSizable() const;
    void updateCursor(int hitCode);

    QPointer<QWidget> m_host;
    QPointer<QWindow> m_watchedWindow;
    bool m_activated = false;
    bool m_cursorSet = false;
    QElapsedTimer m_sinceCreation;
};
