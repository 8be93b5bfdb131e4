#include "app/instance/PhotoSharedMemory.h"

const QString PhotoSharedMemory::kKey = QStringLiteral("Ovra PhotoLumigrid");

PhotoSharedMemory::PhotoSharedMemory(QObject *parent)
    : QObject(parent)
    , m_file(kKey)
{
}

bool PhotoSharedMemory::read()
{
    m_handle = m_file.read();
    return m_handle != 0;
}

bool PhotoSharedMemory::publish(quint32 handle)
{
    // Only the lock holder publishes, so a handle already there was left by a process that
    // ended; later launches would keep sending to a window that is gone.
    if (!m_file.publish(handle))
        return false;
    m_handle = handle;
    return true;
}
