#pragma once

#include <QObject>
#include <QTimer>

// The fader of a picture hint: after a hold time it lowers its fade opacity by 1/30 of the full
// range per tick, a tick being a thirtieth of the fade time, until the opacity reaches 0 and the
// timer stops. Each tick announces itself with updateFrame. GUI thread only.
class TipAnimationManager : public QObject
{
    Q_OBJECT

public:
    explicit TipAnimationManager(QObject *parent = nullptr);

    // Full opacity again, with a new fade and hold time; the timer keeps its state.
    void reset(int fadeTime, int holdTime);
    // (Re)starts the timer: the hold first, or the fade at once when there is no hold.
    void restart();
    // Stops the timer and goes back to the start opacity without a hold.
    void stop();

    double fadeOpacity() const { return m_fadeOpacity; }
    int holdTime() const { return m_holdTime; }
    int fadeTime() const { return m_fadeTime; }
    const QTimer &timer() const { return m_timer; }

signals:
    void updateFrame();

public slots:
    void onTimeOut();

private:
    int fadeStepInterval() const { return m_fadeTime / 30; }

    QTimer m_timer;
    double m_fadeOpacity = 1.0;
    double m_startOpacity = 1.0;
    int m_fadeTime = 1000;
    int m_holdTime = 0;
};
