#pragma once

#include <QMutex>
#include <QString>

class QProcessEnvironment;

namespace platform {

// The folder in which the program's libraries are looked for first. Linux has no process-wide
// setting a running process may change safely (changing LD_LIBRARY_PATH of a running process
// races every other thread's getenv and does not reach the loader anyway), so the folder is
// recorded here: the program's own run-time loads take absolute paths, and the programs it
// starts get the folder in front of their LD_LIBRARY_PATH. Safe from any thread.
class LibrarySearchFolder
{
public:
    // Empty while none is set.
    QString folder() const;
    void setFolder(const QString &folder);
    // Puts the folder in front of the environment's LD_LIBRARY_PATH; nothing while none is set.
    void applyTo(QProcessEnvironment *environment) const;

    // The folder of the process.
    static LibrarySearchFolder &process();

private:
    mutable QMutex m_mutex;
    QString m_folder;
};

} // namespace platform
