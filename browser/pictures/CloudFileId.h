#pragma once

#include <QString>

// A cloud picture stands where a path would, as its file id in decimal text. Whether a text is
// such an id is decided here, the one way for the whole browser: base 10, the whole text, no
// digits lost above 2^53.
bool parseCloudFileId(const QString &path, qint64 *fileId);
bool isCloudFileId(const QString &path);
