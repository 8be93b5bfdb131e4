#pragma once

#include <QSet>
#include <QStringList>
#include <QThread>
#include <atomic>

// Moves pictures dropped on a folder into it. A name already taken there is never replaced: the
// picture gets the next free copy name instead. Pictures already in the folder stay as they are.
// The view reads targetFolder, sourceFolders and failedFiles once QThread::finished arrived.
class PvMoveFilesThread : public QThread
{
    Q_OBJECT

public:
    PvMoveFilesThread(const QString &targetFolder, const QStringList &files,
                      QObject *parent = nullptr);
    // Asks the thread to stop and waits for the picture being moved.
    ~PvMoveFilesThread() override;

    // The thread leaves before the next picture; a copy across file systems stops within a MiB.
    void stop();

    QString targetFolder() const;
    // The folders of the pictures it tried to move, moved or not.
    QSet<QString> sourceFolders() const;
    // The pictures that could not be moved; they stay where they were.
    QStringList failedFiles() const;

protected:
    void run() override;

private:
    void moveOne(const QString &file);

    const QString m_targetFolder;
    const QStringList m_files;
    std::atomic<bool> m_stopRequested { false };
    QSet<QString> m_sourceFolders;
    QStringList m_failedFiles;
};
