#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class ImageTip;
class PhotoOptionRoot;

namespace skin {
class KSkinResourceLoader;
}

// The tip bubble: a transparent, mouse-transparent layer over the browsing view (its host) on
// which short hints appear and fade, drawn by an ImageTip. It sits 60 pixels above the host's
// place and follows the host when the host or the main window moves or resizes. GUI thread
// only.
class PvLumigridTip : public QWidget
{
    Q_OBJECT

public:
    // mainWindow may be null; then only the host's moves and resizes are followed.
    PvLumigridTip(QWidget *host, QWidget *mainWindow, const PhotoOptionRoot &skinTable,
                  skin::KSkinResourceLoader &pictures);

    void showTip(int kind, const QString &text, bool startTimer, int time1Ms, int time2Ms);
    void showTextTip(const QString &text, bool startTimer, int time1Ms, int time2Ms);
    void clearTip();
    ImageTip *hint() const { return m_hint; }
    // The bubble's place for the host's current geometry.
    QRect placeOverHost() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void replace();

    ImageTip *m_hint = nullptr;
    QWidget *m_host;
    QPointer<QWidget> m_mainWindow;
    QRect m_storedGeometry;
    bool m_replacePending = false;
};
