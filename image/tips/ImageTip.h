#pragma once

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

class PhotoOptionRoot;
class QPainter;
class QWidget;
class TipAnimationManager;

namespace skin {
class KSkinResourceLoader;
}

// A short hint over a picture view: a rounded box with a line or a wrapped paragraph of text,
// or a skin picture, that holds and then fades out. It owns no window: the host widget paints
// it from its paint event (paint) and is repainted whenever the hint changes. Colours come from
// the skin's toast option, pictures from the skin pictures. GUI thread only.
class ImageTip : public QObject
{
    Q_OBJECT

public:
    // Kinds 0, 4, 5 and 6 are one line of text, 1 wrapped text, 2 the skin picture
    // "altWheelTip", 3 "altKeyTip"; other kinds show nothing.
    enum Kind { LineKind = 0, TextKind = 1, WheelPictureKind = 2, KeyPictureKind = 3 };

    ImageTip(QWidget *host, const PhotoOptionRoot &skinTable, skin::KSkinResourceLoader &pictures);

    // Shows the hint at full opacity. With startTimer it holds for holdTime ms, then fades over
    // fadeTime ms; without it stays until stopped or shown again.
    void showTip(int kind, const QString &text, bool startTimer, int fadeTime, int holdTime);
    void showTextTip(const QString &text, bool startTimer, int fadeTime, int holdTime);
    void stopTip();
    // Draws the hint in the host's coordinates; the rectangle is the host's paint area.
    void paint(QPainter *painter, const QRect &area);
    // Lays the hint out in the host: centred across, slightly below the middle.
    void updateTipRect();

    bool isShowing() const { return m_showing; }
    QRect tipRect() const { return m_tipRect; }
    float opacity() const { return m_opacity; }
    int kind() const { return m_kind; }
    QString text() const { return m_text; }
    TipAnimationManager *animation() const { return m_animation; }

signals:
    void onUpdate();

public slots:
    void onFrameUpdate();

private:
    QSize tipSize();
    QFont tipFont() const;

    bool m_showing = false;
    QRect m_tipRect;
    float m_opacity = 1.0f;
    QString m_text;
    QPixmap m_icon;
    int m_kind = TextKind;
    QWidget *m_host;
    const PhotoOptionRoot &m_skinTable;
    skin::KSkinResourceLoader &m_pictures;
    TipAnimationManager *m_animation;
};
