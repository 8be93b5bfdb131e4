#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The iCloud Photos source: whether the sync client is installed and where its Photos folder
// is, remembered between runs in "icloud_install". The detection runs once per process on the
// global pool and reaches the manager on its own thread; changed fires only when the answer
// differs from what the manager knew. Any thread may ask instance().
//
// The client counts as installed when the packaged-app query (the program and arguments the
// settings "icloud_query_program" and "icloud_query_arguments" name) prints "Name : " and the
// package name on its first line; no setting, a program that is not absolute, executable and in
// a place no other user can change, or a query past its limits all mean not installed.
class ICloudMgr : public QObject
{
    Q_OBJECT

public:
    ICloudMgr();

    static ICloudMgr *instance();

    void startDetect();
    // What the last detection found (or the stored answer before the first one).
    bool isICloudInstalled() const { return m_installed; }
    bool isPhotosFolderAvailable() const;
    QString iCloudPhotosFolder() const;
    // Opens each file on the global pool, which makes a fetch-on-read sync folder bring it, and
    // invokes the receiver's method (or, without a receiver, emits fileDownloaded) with the task
    // id, the files opened and the files that failed.
    QString checkFilesDownloadedAsync(const QStringList &files, QObject *receiver,
                                      const QString &method);

    static bool isICloudAppInstalled();
    static QString findICloudPhotosFolder();
    // The file the sync clients register their sync roots in.
    static QString syncRootFile();

public slots:
    void onDetectFinished(bool installed, const QString &folder);

signals:
    void changed();
    void fileDownloaded(const QString &taskId, const QStringList &opened,
                        const QStringList &failed);

private:
    bool m_installed = false;
    QString m_photosFolder;
    bool m_detecting = false;
};
