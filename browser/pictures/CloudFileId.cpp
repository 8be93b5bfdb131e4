/*
 * Reads a text as a signed 64-bit decimal number and stores it only on success.
 */
#include "browser/pictures/CloudFileId.h"

bool parseCloudFileId(const QString &path, qint64 *fileId)
{
    bool ok = false;
    const qint64 id = path.toLongLong(&ok, 10);
    if (ok && fileId)
        *fileId = id;
    return ok;
}

bool isCloudFileId(const QString &path)
{
    return parseCloudFileId(path, nullptr);
}
