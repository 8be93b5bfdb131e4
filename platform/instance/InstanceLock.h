#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// A per-user named lock that marks the one running instance of a program: a lock file in the
// runtime folder. A lock left behind by a process that no longer runs is taken over.
class InstanceLock
{
public:
    enum class Result { Acquired, HeldByOther, Failed };

    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Never waits: a live holder means another instance runs.
    Result tryAcquire();
    // Gives the lock up so that a new process can take it; harmless when not held.
    void release();
    bool isHeld() const;

    // Whether a running process holds the lock of that name; looks without taking or touching
    // the lock, so a lock left by a process that ended counts as not held.
    static bool isHeldByRunningProcess(const QString &name);

    QString filePath() const { return m_filePath; }
    static QString filePathFor(const QString &name);

private:
    QString m_filePath;
    std::unique_ptr<QLockFile> m_lockFile;
};

} // namespace platform
