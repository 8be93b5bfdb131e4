#pragma once

#include <QString>

// One picture whose thumbnail an owner wants: a local path or a cloud file id in decimal text,
// and for a cloud file its modification time (seconds since the epoch).
struct ThumbnailRequest
{
    QString path;
    qint64 cloudModifiedTime = 0;
    // The square the thumbnail is scaled to fit, in device pixels; 0 for the workers' own edge.
    int edge = 0;
};
