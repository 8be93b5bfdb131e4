#pragma once

#include "platform/instance/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// What a started program leaves for a test to see: its log and its windows' sockets in the
// private runtime folder.
inline QString programLogText()
{
    QFile log(qEnvironmentVariable("XDG_STATE_HOME") + "/photolumigrid/photo.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

inline QStringList windowSockets()
{
    return QDir(platform::runtimeFolder())
        .entryList({ QStringLiteral("photolumigrid-window-*") }, QDir::System);
}
