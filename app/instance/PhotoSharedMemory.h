#pragma once

#include "platform/instance/HandleSegment.h"

#include <QObject>

// The single-instance segment: 4 bytes holding the native handle of the running instance's
// main window, and this process's copy of it (0 when nothing was read).
class PhotoSharedMemory : public QObject
{
public:
    static const QString kKey;

    explicit PhotoSharedMemory(QObject *parent = nullptr);

    // Attaches to a segment another instance made and copies its handle out.
    bool attachAndRead();
    // Publishes this instance's window handle (see the source for why an existing segment is
    // written as well).
    bool publish(quint32 handle);

    quint32 handle() const { return m_handle; }

private:
    platform::HandleSegment m_segment;
    quint32 m_handle = 0;
};
