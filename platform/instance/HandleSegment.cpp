/*
 * Keeps one number in a shared-memory segment whose key is scoped to the user. A process either
 * attaches to an existing segment or lets publish create one; reading and writing need that
 * attachment first.
 */
#include "platform/instance/HandleSegment.h"

#include "platform/instance/RuntimeFolder.h"

#include <cstring>

namespace platform {

namespace {
constexpr int kSegmentBytes = int(sizeof(quint32));
}

HandleSegment::HandleSegment(const QString &baseKey)
{
    m_memory.setKey(userScopedKey(baseKey));
}

bool HandleSegment::attach()
{
    return m_memory.isAttached() || m_memory.attach(QSharedMemory::ReadWrite);
}

bool HandleSegment::isAttached() const
{
    return m_memory.isAttached();
}

quint32 HandleSegment::readHandle()
{
    // The lock comes last in the chain, so an early return never leaves it held.
    if (!m_memory.isAttached() || m_memory.size() < kSegmentBytes || !m_memory.lock())
        return 0;
    quint32 handle = 0;
    std::memcpy(&handle, m_memory.constData(), sizeof handle);
    m_memory.unlock();
    return handle;
}

bool HandleSegment::publish(quint32 handle)
{
    // Creation fails when the key already has a segment, so a process that wants to reuse one must
    // attach before it publishes.
    if (!m_memory.isAttached() && !m_memory.create(kSegmentBytes, QSharedMemory::ReadWrite))
        return false;
    return write(handle);
}

bool HandleSegment::write(quint32 handle)
{
    if (!m_memory.isAttached() || m_memory.size() < kSegmentBytes || !m_memory.lock())
        return false;
    std::memcpy(m_memory.data(), &handle, sizeof handle);
    m_memory.unlock();
    return true;
}

} // namespace platform
