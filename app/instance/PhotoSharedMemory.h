#pragma once

#include "platform/instance/HandleFile.h"

#include <QObject>

// The single-instance hand-over: the native handle of the running instance's main window, kept
// in the user's runtime folder for later launches, and this process's copy of it (0 when
// nothing was read).
class PhotoSharedMemory : public QObject
{
public:
    static const QString kKey;

    explicit PhotoSharedMemory(QObject *parent = nullptr);

    // Copies out the handle another instance published; false when there is none to trust.
    bool read();
    // Publishes this instance's window handle, replacing one a process that ended left behind.
    bool publish(quint32 handle);

    quint32 handle() const { return m_handle; }

private:
    platform::HandleFile m_file;
    quint32 m_handle = 0;
};
