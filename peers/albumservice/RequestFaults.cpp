#include "RequestFaults.h"

#include <QStringList>

bool RequestFaults::setFromCommand(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    const QString path = words.value(1);
    Fault fault;
    bool ok = words.size() == 2;
    if (command == QLatin1String("clear")) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (words.size() == 1)
            m_faults.clear();
        else
            m_faults.remove(path);
        return words.size() <= 2;
    }
    if (command == QLatin1String("delay") || command == QLatin1String("status")) {
        fault.kind = command == QLatin1String("delay") ? Kind::Delay : Kind::Status;
        fault.value = words.value(2).toInt(&ok);
        ok = ok && words.size() == 3 && fault.value >= 0;
    } else if (command == QLatin1String("hang")) {
        fault.kind = Kind::Hang;
    } else if (command == QLatin1String("cut")) {
        fault.kind = Kind::Cut;
    } else if (command == QLatin1String("body") && words.size() >= 2) {
        fault.kind = Kind::Body;
        // The body is the rest of the line as typed, spaces included.
        const int start = line.indexOf(path) + path.size() + 1;
        fault.body = start < line.size() ? line.mid(start).toUtf8() : QByteArray();
        ok = true;
    } else {
        return false;
    }
    if (!ok || !path.startsWith(QLatin1Char('/')))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.insert(path, fault);
    return true;
}

RequestFaults::Fault RequestFaults::faultFor(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults.value(path);
}

void RequestFaults::waitWhileHanging()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [this] { return m_releasing; });
}

void RequestFaults::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_releasing = true;
    }
    m_released.notify_all();
}
