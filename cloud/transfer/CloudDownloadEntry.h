#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One cloud picture to download, as the cloud view shows it: its id and its name there.
struct CloudDownloadEntry
{
    qint64 fileId = 0;
    QString fileName;
};

Q_DECLARE_METATYPE(CloudDownloadEntry)
