#pragma once

#include <QList>
#include <QString>

// What the menus ask of the cloud manager: deleting cloud files and taking pictures out of a
// cloud album. Requests may come from worker threads; the manager queues them.
class TopMenuCloud
{
public:
    virtual ~TopMenuCloud() = default;
    // True when every file went; the files of a failed part stay in the cloud.
    virtual bool remove(const QList<qint64> &ids, bool isFile) = 0;
    virtual QString albumRemovePhoto(qint64 albumId, const QList<qint64> &ids, bool deletePhoto)
        = 0;
};
