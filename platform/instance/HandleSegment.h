#pragma once

#include <QSharedMemory>
#include <QString>

namespace platform {

// A 4-byte shared-memory segment, per user, that publishes the native handle of the running
// instance's main window to later launches. Reads and writes hold the segment's own lock, a
// system-wide semaphore between the processes.
class HandleSegment
{
public:
    explicit HandleSegment(const QString &baseKey);
    HandleSegment(const HandleSegment &) = delete;
    HandleSegment &operator=(const HandleSegment &) = delete;

    // Attaches read-write to an existing segment; the object stays attached.
    bool attach();
    bool isAttached() const;
    // The handle stored in the attached segment; 0 when not attached or unreadable.
    quint32 readHandle();
    // Creates the segment when this process has none, then stores the handle in it.
    bool publish(quint32 handle);
    // Stores the handle in the segment this process is attached to.
    bool write(quint32 handle);

    QString errorString() const { return m_memory.errorString(); }

private:
    QSharedMemory m_memory;
};

} // namespace platform
