#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <mutex>

namespace corvolite {

// A value computed on first use and kept for the life of its owner; concurrent first users wait
// for the one computation.
template<typename T> class KeptValue
{
public:
    template<typename Compute> const T &get(Compute compute)
    {
        std::call_once(m_once, [&] { m_value = compute(); });
        return m_value;
    }

private:
    std::once_flag m_once;
    T m_value {};
};

// A text kept once a reading found one; while readings come back empty, every use reads again.
// The reading runs outside the lock (it may take other locks); of two concurrent first readings
// the first one stored stands.
class KeptText
{
public:
    template<typename Compute> QString get(Compute compute)
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_value.isEmpty())
                return m_value;
        }
        const QString computed = compute();
        const QMutexLocker lock(&m_mutex);
        if (m_value.isEmpty())
            m_value = computed;
        return m_value;
    }

private:
    QMutex m_mutex;
    QString m_value;
};

} // namespace corvolite
