#pragma once

#include <QStringList>

class QObject;

// Placeholder for the iCloud folder detection: there is no iCloud client to look for yet, so
// detection finds nothing, and no client fetches a placeholder file's content.
class ICloudMgr
{
public:
    static ICloudMgr *instance();

    void startDetect() { }
    // Looks off the GUI thread at which files have their content on the disk and reports to the
    // receiver's slot onLoaclFileDownloaded(QString tag, QStringList downloaded, QStringList
    // failed) on the receiver's thread; nothing is reported once the receiver is gone.
    void checkFilesDownloadedAsync(const QStringList &files, QObject *receiver);
};
