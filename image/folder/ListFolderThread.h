#pragma once

#include "foundation/folders/WildcardNameFilter.h"
#include "image/folder/FolderOrderProvider.h"

#include <QFileInfoList>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

// The background lister of one folder model. The model (on its own thread) asks for passes with
// requestPass; each pass lists the folder in the file manager's order, else by itself in natural
// order, publishes the names under the lock and emits onUpdate(), which reaches the model queued.
// At most one request waits, so passes never pile up. The owner stops it with requestQuit and
// waitFinished, then deletes it; the destructor joins the thread.
class ListFolderThread : public QThread
{
    Q_OBJECT

public:
    ListFolderThread(const QStringList &nameFilters, std::unique_ptr<FolderOrderProvider> order);
    ~ListFolderThread() override;

    // Set before start(); never changed while the thread runs.
    void setPath(const QString &path);
    QString path() const;

    void requestPass();
    void requestQuit();
    bool waitFinished(int timeoutMs);

    QStringList files() const;
    QFileInfoList infos() const;
    const FolderOrderProvider &order() const;
    const QStringList &nameFilters() const;

signals:
    void onUpdate();

protected:
    void run() override;

private:
    QStringList listFolderItself();

    const QStringList m_nameFilters;
    const WildcardNameFilter m_nameFilter;
    const std::unique_ptr<FolderOrderProvider> m_order;
    QString m_path;
    mutable QReadWriteLock m_lock;
    QStringList m_files;
    QFileInfoList m_infos;
    QSemaphore m_work;
    QSemaphore m_finished;
    std::atomic<bool> m_quit { false };
};
