#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the function panel and its album picker ask of the cloud manager. GUI thread.
class FuncGuideCloud
{
public:
    virtual ~FuncGuideCloud() = default;
    virtual void uploadLocalFiles(const QStringList &files) = 0;
    virtual QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) = 0;
    virtual QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) = 0;
    virtual bool isAutoBackupFolder(const QString &path) = 0;
    // 0 when done, another value on failure.
    virtual int setAutoBackupFolder(const QString &folder, bool enable) = 0;
};
