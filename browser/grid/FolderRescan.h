#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>

class ImageDirectory;
class PvFilesWidgetThread;

// Watches the folder a grid shows once its listing has ended, and lists it again on its own
// thread after the folder has been quiet for a moment, so a copy that writes many files is listed
// once. GUI thread only; the listing answers through queued signals.
class FolderRescan : public QObject
{
    Q_OBJECT

public:
    explicit FolderRescan(QSharedPointer<ImageDirectory> directory, QObject *parent = nullptr);
    ~FolderRescan() override;

    void watch(const QString &folder);
    // Forgets the folder; a listing still running reports nothing more.
    void stop();

signals:
    // Every picture path of the folder in the grid's order.
    void listed(const QString &folder, const QStringList &paths);

private:
    void onFolderChanged(const QString &folder);
    void startListing();
    void stopListing();
    void takeBatch(const QStringList &paths, const QString &folder);
    void takeEnd(const QString &folder);

    const QSharedPointer<ImageDirectory> m_directory;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QString m_folder;
    QPointer<PvFilesWidgetThread> m_thread;
    QStringList m_paths;
};
