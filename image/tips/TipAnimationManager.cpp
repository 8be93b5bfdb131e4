#include "image/tips/TipAnimationManager.h"

TipAnimationManager::TipAnimationManager(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &TipAnimationManager::onTimeOut);
}

void TipAnimationManager::reset(int fadeTime, int holdTime)
{
    m_fadeOpacity = 1.0;
    m_startOpacity = 1.0;
    m_fadeTime = fadeTime;
    m_holdTime = holdTime;
}

void TipAnimationManager::restart()
{
    m_timer.stop();
    m_timer.start(m_holdTime != 0 ? m_holdTime : fadeStepInterval());
}

void TipAnimationManager::stop()
{
    m_timer.stop();
    m_fadeOpacity = m_startOpacity;
    m_holdTime = 0;
}

void TipAnimationManager::onTimeOut()
{
    if (m_holdTime != 0) {
        m_holdTime = 0;
        m_timer.start(fadeStepInterval());
        emit updateFrame();
        return;
    }
    // A fade time of 0 or less has no steps to take: the hint is gone at the first tick (the
    // step would divide by zero, or grow the opacity for ever).
    if (m_fadeTime <= 0)
        m_fadeOpacity = 0.0;
    else
        m_fadeOpacity -= (1000.0 / m_fadeTime) / 30.0;
    if (m_fadeOpacity <= 0.0) {
        m_fadeOpacity = 0.0;
        m_timer.stop();
    }
    emit updateFrame();
}
