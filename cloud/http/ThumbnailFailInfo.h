#pragma once

#include <QString>

// Why the service gave no thumbnail address for a file.
struct ThumbnailFailInfo
{
    QString msg;
    QString result;
};
