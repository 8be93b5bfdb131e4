#include "app/instance/PhotoSharedMemory.h"

const QString PhotoSharedMemory::kKey = QStringLiteral("Ovra PhotoLumigrid");

PhotoSharedMemory::PhotoSharedMemory(QObject *parent)
    : QObject(parent)
    , m_segment(kKey)
{
}

bool PhotoSharedMemory::attachAndRead()
{
    if (!m_segment.attach())
        return false;
    m_handle = m_segment.readHandle();
    return true;
}

bool PhotoSharedMemory::publish(quint32 handle)
{
    // Only the lock holder publishes. A segment it finds attached was left by a process that
    // ended without detaching (shared memory outlives a crash here), so its handle is stale and
    // is overwritten; otherwise later launches would keep sending to a window that is gone.
    m_segment.attach();
    if (!m_segment.publish(handle))
        return false;
    m_handle = handle;
    return true;
}
