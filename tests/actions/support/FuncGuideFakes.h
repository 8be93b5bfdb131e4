/*
 * Lets the function panel run without a real host window, cloud service or image decoder. Public
 * fields hold the answers and the lists collect the calls, so a test sets fields, drives the panel
 * and compares lists. Most of it is plain unlocked data for a single thread; BlockingSizeSource
 * guards its list because its reads may run on other threads.
 */
#pragma once

#include "actions/panel/FuncGuideCloud.h"
#include "actions/panel/FuncGuideHost.h"
#include "actions/panel/PictureSizeSource.h"
#include "foundation/services/LocalFileServices.h"

#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QStringList>
#include <QVector>

// Fakes of what the function panel talks to; each records what it was asked and answers what
// the test set.

class FakeFuncGuideHost : public FuncGuideHost
{
public:
    QStringList selected;
    // Negative until a test sets it, so a forgotten count cannot pass for an empty list's 0.
    int count = -1;
    std::vector<Album_Lists_Item_Result> albums;
    bool agreement = true;
    int agreementAsks = 0;
    QStringList tips;
    QStringList tools;
    QStringList events;
    int albumsCreated = 0;

    QStringList selectedFiles() const override { return selected; }
    int pictureCount() const override { return count; }
    std::vector<Album_Lists_Item_Result> cloudAlbums() const override { return albums; }
    void showTip(const QString &text, bool) override { tips << text; }
    QString sourceName(const QString &) const override { return QStringLiteral("whole"); }
    void openWithTool(const QString &tool, const QString &source) override
    {
        tools << tool + QLatin1Char('/') + source;
    }
    void createCloudAlbum() override { ++albumsCreated; }
    // The ask is counted whatever the answer, so a test can tell a refusal from a question that
    // was not put.
    bool ensureCloudAgreement(bool, bool, const QString &) override
    {
        ++agreementAsks;
        return agreement;
    }
    QString compressToolName() const override { return QStringLiteral("Pic Compress"); }
    void reportAlbumFunClick(const QString &type, const QString &click) override
    {
        events << type + QLatin1Char('/') + click;
    }
};

class FakeFuncGuideCloud : public FuncGuideCloud
{
public:
    QSet<QString> backupFolders;
    // Zero means success; other values are returned as they are and leave backupFolders unchanged.
    int backupResult = 0;
    QVector<QPair<QString, bool>> backupSwitches;
    QVector<QStringList> uploads;
    QVector<QPair<qint64, QStringList>> localAdds;
    QVector<QPair<qint64, QList<qint64>>> idAdds;

    void uploadLocalFiles(const QStringList &files) override { uploads << files; }
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override
    {
        localAdds << qMakePair(albumId, files);
        return QStringLiteral("local");
    }
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override
    {
        idAdds << qMakePair(albumId, fileIds);
        return QStringLiteral("ids");
    }
    bool isAutoBackupFolder(const QString &path) override { return backupFolders.contains(path); }
    // The attempt is recorded before the result is looked at. With backupResult 5, switching "/a"
    // on returns 5 and still shows in backupSwitches, but isAutoBackupFolder("/a") stays false.
    int setAutoBackupFolder(const QString &folder, bool enable) override
    {
        backupSwitches << qMakePair(folder, enable);
        if (backupResult == 0) {
            if (enable)
                backupFolders.insert(folder);
            else
                backupFolders.remove(folder);
        }
        return backupResult;
    }
};

class FakeLocalFiles : public LocalFileServices
{
public:
    bool backupAllowed = true;
    // Asks the real disk, so a test needs an existing file; a folder or a missing path gives
    // false.
    bool isFileLocallyAvailable(const QString &path) const override
    {
        return QFileInfo(path).isFile();
    }
    bool isFolderBackupAllowed(const QString &) const override { return backupAllowed; }
};

// A size source whose decodes wait until the test lets them go; it records the order of reads.
class BlockingSizeSource : public PictureSizeSource
{
public:
    // Read without the lock in decodedSize(), so set it before another thread starts decoding.
    bool blocking = false;
    QSemaphore started;
    QSemaphore release;

    bool isFileLocallyAvailable(const QString &) const override { return true; }
    QSize decodedSize(const QString &path) override
    {
        {
            // The lock ends with this inner block. Held across the wait below, it would make
            // reads() hang until the decode was let go.
            QMutexLocker locker(&m_lock);
            m_reads << path;
        }
        // Raised after the path is recorded: once a test has acquired this, the path is already in
        // reads().
        started.release();
        if (blocking)
            release.acquire();
        if (path.endsWith(QLatin1String(".broken")))
            return {};
        // The size follows from the path's length, so "/a.jpg" with 6 characters gives 60 x 6, and
        // paths of different lengths can be told apart.
        return QSize(path.size() * 10, path.size());
    }
    QStringList reads() const
    {
        QMutexLocker locker(&m_lock);
        return m_reads;
    }

private:
    mutable QMutex m_lock;
    QStringList m_reads;
};
