#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The watcher of the backup folders, as the backup manager drives it: the local services
// implement it, the application hands one to the cloud manager, and the backup manager adopts it
// as a child so that it lives on the manager's thread. Its operations may be called from any
// thread; uploadTask reaches the object's thread queued.
class BackupFolderMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts or stops watching one folder for the user; a folder newly watched is scanned once.
    virtual void updateFolder(const QString &userId, const QString &folder, bool watch) = 0;
    virtual void updateFolders(const QString &userId, const QStringList &folders, bool watch) = 0;
    // Drops every watch and pending scan.
    virtual void stopMonitor() = 0;
    // Scans every watched folder again, for what went missing while nobody could take it.
    virtual void rescanWatchedFolders() = 0;

signals:
    // New pictures of one backup folder, not recorded as backed up yet.
    void uploadTask(const QString &userId, const QString &backupFolder, const QStringList &files);
};
