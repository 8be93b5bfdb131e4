#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>

// The base of the menus' file workers: one list of pictures worked through once on the worker's
// own thread, stoppable between two files. The worker reports only by finished().
class PvMenuThread : public QThread
{
    Q_OBJECT

public:
    PvMenuThread(const QStringList &files, const QString &folder, QObject *parent = nullptr);
    // Stops the work between two files and waits for the thread.
    ~PvMenuThread() override;

    void stop() { m_stop = true; }
    bool isStopped() const { return m_stop; }
    QStringList files() const { return m_files; }
    // The folder (or, for cloud pictures, the album id as text) the work concerns.
    QString folder() const { return m_folder; }

private:
    std::atomic<bool> m_stop { false };
    const QStringList m_files;
    const QString m_folder;
};
