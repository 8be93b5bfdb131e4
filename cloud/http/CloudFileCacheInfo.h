#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One cloud file that the cloud client was asked to bring to the local disk, as its answer
// reports it.
struct CloudFileCacheInfo
{
    // The cloud file id as decimal text.
    QString fileId;
    // The local copy; empty unless the file arrived.
    QString localPath;
    // 1 when the copy lies on the disk; -1 until the client says so.
    int state = -1;
};

Q_DECLARE_METATYPE(CloudFileCacheInfo)
