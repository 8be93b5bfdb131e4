#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <mutex>

// The faults a test scripts for the album service, one per request path: answer late, never
// answer, answer with a status, answer with a raw body, or close the connection half way through
// the body. Safe from the server's worker threads.
class RequestFaults
{
public:
    enum class Kind { None, Delay, Hang, Status, Body, Cut };
    struct Fault
    {
        Kind kind = Kind::None;
        int value = 0;
        QByteArray body;
    };

    // "delay <path> <ms>", "hang <path>", "status <path> <code>", "body <path> <text...>",
    // "cut <path>", "clear [<path>]"; false for anything else.
    bool setFromCommand(const QString &line);
    Fault faultFor(const QString &path) const;

    // Blocks a hanging request until release().
    void waitWhileHanging();
    // Lets every hanging request go; later ones no longer hang.
    void release();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releasing = false;
    QHash<QString, Fault> m_faults;
};
