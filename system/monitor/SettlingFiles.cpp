/*
 * Holds each added file until two looks at its size and modification time, one settle time apart,
 * agree. m_files has the current state per path and m_due the ends of the waits; a turn number
 * ties the two together. The caller sleeps for msUntilDue and then calls takeSettled.
 */
#include "system/monitor/SettlingFiles.h"

#include <QFile>
#include <sys/stat.h>

SettlingFiles::SettlingFiles(int settleMs)
    : m_settleMs(settleMs)
{
    m_clock.start();
}

bool SettlingFiles::stateOf(const QString &path, FileState *state)
{
    struct stat status
    {
    };
    // lstat does not follow links, so a symbolic link fails the regular-file test even when it
    // points to a picture.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    state->size = status.st_size;
    state->changeTimeNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

void SettlingFiles::wait(const QString &path, Entry &entry)
{
    entry.turn = m_nextTurn++;
    m_due.push_back({ m_clock.elapsed() + m_settleMs, path, entry.turn });
}

void SettlingFiles::add(const QString &userId, const QString &folder, const QString &path)
{
    FileState state;
    if (!stateOf(path, &state)) {
        m_files.remove(path);
        return;
    }
    Entry &entry = m_files[path];
    entry.userId = userId;
    entry.folder = folder;
    entry.state = state;
    wait(path, entry);
}

int SettlingFiles::msUntilDue() const
{
    if (m_due.empty())
        return -1;
    return int(qMax<qint64>(0, m_due.front().atMs - m_clock.elapsed()));
}

QList<SettlingFiles::Settled> SettlingFiles::takeSettled()
{
    QList<Settled> settled;
    const qint64 now = m_clock.elapsed();
    while (!m_due.empty() && m_due.front().atMs <= now) {
        const Due due = m_due.front();
        m_due.pop_front();
        auto it = m_files.find(due.path);
        // Adding a file again leaves its old end in the queue. With 1000 ms to settle and adds at
        // 0 and 400, the end at 1000 carries the old turn and is skipped, and the one at 1400
        // decides.
        if (it == m_files.end() || it->turn != due.turn)
            continue;
        FileState state;
        if (!stateOf(due.path, &state)) {
            m_files.erase(it);
        } else if (state == it->state) {
            settled.append({ it->userId, it->folder, due.path });
            m_files.erase(it);
        } else {
            it->state = state;
            wait(due.path, *it);
        }
    }
    return settled;
}

void SettlingFiles::clear()
{
    m_files.clear();
    m_due.clear();
}
