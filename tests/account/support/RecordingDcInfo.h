#pragma once

#include "platform/suite/KDcInfoC.h"

#include <QMap>
#include <QStringList>
#include <mutex>

// A usage collector that keeps what reaches it: general events by name and fields, start and
// end events as "start"/"end". Any thread may post.
class RecordingDcInfo : public KDcInfoC
{
public:
    struct Event
    {
        QString name;
        QMap<QString, QString> fields;
    };

    void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields, unsigned,
                          unsigned, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.append({ name, fields });
    }
    void postAppStartEvent(int, int, const QHash<QString, QString> &) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.append({ QStringLiteral("start"), {} });
    }
    void postAppEndEvent(unsigned, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.append({ QStringLiteral("end"), {} });
    }

    QList<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    QList<Event> m_events;
};
