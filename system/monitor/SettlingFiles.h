#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <deque>

// Files that were just closed or moved in, each waiting until its size and change time have
// stayed the same for the settle time, so that a picture still being written is never offered.
// A file seen again starts its wait anew; one that vanished drops out. Used by one thread.
class SettlingFiles
{
public:
    struct Settled
    {
        QString userId;
        QString folder;
        QString path;
    };

    explicit SettlingFiles(int settleMs);

    void add(const QString &userId, const QString &folder, const QString &path);
    // Milliseconds until the next wait ends; -1 when nothing waits.
    int msUntilDue() const;
    // The files whose wait ended without a change, in the order they came; changed ones wait
    // again.
    QList<Settled> takeSettled();
    void clear();

private:
    struct FileState
    {
        qint64 size = -1;
        qint64 changeTimeNs = 0;
        bool operator==(const FileState &other) const
        {
            return size == other.size && changeTimeNs == other.changeTimeNs;
        }
    };
    struct Entry
    {
        QString userId;
        QString folder;
        FileState state;
        quint64 turn;
    };
    struct Due
    {
        qint64 atMs;
        QString path;
        quint64 turn;
    };

    // False for anything but a regular file that exists.
    static bool stateOf(const QString &path, FileState *state);
    void wait(const QString &path, Entry &entry);

    const int m_settleMs;
    QElapsedTimer m_clock;
    QHash<QString, Entry> m_files;
    // Ends of the waits in order: with one settle time for all, the order of adding is the
    // order of ending. An entry whose turn is no longer the file's is stale.
    std::deque<Due> m_due;
    quint64 m_nextTurn = 0;
};
