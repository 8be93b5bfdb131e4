#include "platform/instance/InstanceLock.h"

#include "platform/instance/RuntimeFolder.h"

#include <QFile>
#include <QLockFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

QString InstanceLock::filePathFor(const QString &name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return QString();
    // The name may hold braces and the like but never a folder separator.
    QString safeName = name;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder + QLatin1Char('/') + safeName + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString &name)
    : m_filePath(filePathFor(name))
{
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::tryAcquire()
{
    if (m_filePath.isEmpty())
        return Result::Failed;
    if (isHeld())
        return Result::Acquired;
    auto lockFile = std::make_unique<QLockFile>(m_filePath);
    // No age limit: only a holder that no longer runs makes the lock stale.
    lockFile->setStaleLockTime(0);
    if (lockFile->tryLock(0)) {
        m_lockFile = std::move(lockFile);
        return Result::Acquired;
    }
    return lockFile->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::Failed;
}

void InstanceLock::release()
{
    m_lockFile.reset();
}

bool InstanceLock::isHeldByRunningProcess(const QString &name)
{
    const QString path = filePathFor(name);
    if (path.isEmpty())
        return false;
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The holder keeps an exclusive file lock for as long as it lives; the kernel drops it when
    // the holder ends, however it ends.
    const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);
    return held;
}

bool InstanceLock::isHeld() const
{
    return m_lockFile && m_lockFile->isLocked();
}

} // namespace platform
