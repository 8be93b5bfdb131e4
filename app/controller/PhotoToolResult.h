#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// What the photo-tool add-on answers. The program sets status 1 when the add-on's file is
// missing, 2 when it does not load and 3 when it lacks its entry point.
struct PhotoToolResult
{
    qint32 status = 0;
    QMap<QString, QVariant> values;
};

struct PhotoToolRequest;

// The add-on's one export.
extern "C" {
using StartPhotoToolAppFunction = void (*)(PhotoToolRequest *request, PhotoToolResult *result);
}
