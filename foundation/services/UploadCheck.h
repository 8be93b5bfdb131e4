#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The upload records as the browser and the classification ask them: which of some pictures
// the user has on the cloud, answered asynchronously under the key returned, and which the
// upload cache holds. The upload record manager implements it.
class UploadCheck : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // One flag per path, true when the cloud holds the file's content under its name; blocks
    // the calling worker (never the GUI thread) while the album service answers.
    virtual QList<bool> checkFilesOnCloud(const QString &userId, const QStringList &paths) = 0;
    // A new key, or empty (and no answer) for an empty user or list.
    virtual QString checkUploadedAsync(const QString &userId, const QStringList &paths) = 0;
    // One flag per path, true when the user's upload cache has a record of the file. Any
    // thread; it blocks while it reads the records.
    virtual QList<bool> uploadCachedFlags(const QString &userId, const QStringList &paths) = 0;

signals:
    // One flag per path, in order.
    void fileUploaded(const QString &key, const QString &userId, const QStringList &paths,
                      const QList<bool> &uploaded);
};
