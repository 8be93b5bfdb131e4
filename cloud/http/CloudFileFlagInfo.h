#pragma once

#include <QMetaType>
#include <QtGlobal>

// A cloud file as its thumbnail knows it: the id and the cloud's modification time (seconds
// since the epoch). As a map key only the id counts, so one file is one entry whatever mtime it
// was asked with, and the entry keeps the mtime it was first inserted with.
struct CloudFileFlagInfo
{
    qint64 fileId = 0;
    qint64 mtime = 0;

    friend bool operator<(const CloudFileFlagInfo &a, const CloudFileFlagInfo &b)
    {
        return a.fileId < b.fileId;
    }
    friend bool operator==(const CloudFileFlagInfo &a, const CloudFileFlagInfo &b)
    {
        return a.fileId == b.fileId && a.mtime == b.mtime;
    }
};

Q_DECLARE_METATYPE(CloudFileFlagInfo)
