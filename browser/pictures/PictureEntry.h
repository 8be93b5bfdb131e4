#pragma once

#include <QString>

// One picture of the grid. Entries hold no image: the cells that show them do.
struct PictureEntry
{
    // A local path, or the cloud file id as decimal text.
    QString path;
    // The cloud file name; empty for local pictures.
    QString name;
    int width = 0;
    int height = 0;
    qint64 fileSize = 0;
    qint64 createdTime = 0;
    qint64 modifiedTime = 0;
    bool uploaded = false;
    // uploaded holds a checked value.
    bool uploadStateKnown = false;
};
