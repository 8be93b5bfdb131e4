#pragma once

#include <QMetaType>
#include <QtGlobal>
#include <tuple>

// A cloud file as its thumbnail knows it: the id and the cloud's modification time (seconds
// since the epoch). Ordered, so it can key a map.
struct CloudFileFlagInfo
{
    qint64 fileId = 0;
    qint64 modifiedTime = 0;

    friend bool operator<(const CloudFileFlagInfo &a, const CloudFileFlagInfo &b)
    {
        return std::tie(a.fileId, a.modifiedTime) < std::tie(b.fileId, b.modifiedTime);
    }
    friend bool operator==(const CloudFileFlagInfo &a, const CloudFileFlagInfo &b)
    {
        return a.fileId == b.fileId && a.modifiedTime == b.modifiedTime;
    }
};

Q_DECLARE_METATYPE(CloudFileFlagInfo)
