#pragma once

#include "platform/instance/RuntimeFolder.h"
#include "tests/support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// What a started program leaves for a test to see besides its log (tests/support/LogFile.h):
// its windows' sockets in the private runtime folder.
inline QStringList windowSockets()
{
    return QDir(platform::runtimeFolder())
        .entryList({ QStringLiteral("photolumigrid-window-*") }, QDir::System);
}
