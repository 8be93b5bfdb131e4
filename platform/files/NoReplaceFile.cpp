#include "platform/files/NoReplaceFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Keeps errno across clean-up calls, so the caller still sees why the operation failed.
class ErrnoKeeper
{
public:
    ErrnoKeeper()
        : m_saved(errno)
    {
    }
    ~ErrnoKeeper() { errno = m_saved; }
    ErrnoKeeper(const ErrnoKeeper &) = delete;
    ErrnoKeeper &operator=(const ErrnoKeeper &) = delete;

private:
    int m_saved;
};

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        const ErrnoKeeper reason;
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Reports the close, where a delayed write error of some file systems surfaces.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

constexpr size_t kCopyChunk = 1 << 20;

struct CopyOptions
{
    bool keepModificationTime = false;
    const std::atomic<bool> *stop = nullptr;
};

bool stopped(const CopyOptions &options)
{
    if (!options.stop || !options.stop->load())
        return false;
    errno = ECANCELED;
    return true;
}

bool copyBytes(int from, int to, off_t size, const CopyOptions &options)
{
    off_t copied = 0;
    while (copied < size) {
        if (stopped(options))
            return false;
        const size_t chunk = size_t(std::min<off_t>(size - copied, off_t(kCopyChunk)));
        const ssize_t sent = ::sendfile(to, from, nullptr, chunk);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0)
            errno = EIO;
        if (sent <= 0)
            return false;
        copied += sent;
    }
    return true;
}

bool keepTimes(int to, const struct stat &status, const CopyOptions &options)
{
    if (!options.keepModificationTime)
        return true;
    const struct timespec times[2] = { status.st_atim, status.st_mtim };
    return ::futimens(to, times) == 0;
}

NoReplaceFile::Result copyExclusive(const QString &from, const QString &to,
                                    const CopyOptions &options)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status
    {
    };
    if (!in.valid() || ::fstat(in.get(), &status) != 0)
        return NoReplaceFile::Failed;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return NoReplaceFile::Failed;
    }
    Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          status.st_mode & 07777));
    if (!out.valid())
        return errno == EEXIST ? NoReplaceFile::Exists : NoReplaceFile::Failed;
    if (copyBytes(in.get(), out.get(), status.st_size, options)
        && keepTimes(out.get(), status, options) && out.close())
        return NoReplaceFile::Done;
    const ErrnoKeeper reason;
    ::unlink(target.constData());
    return NoReplaceFile::Failed;
}

} // namespace

NoReplaceFile::Result NoReplaceFile::copy(const QString &from, const QString &to)
{
    return copyExclusive(from, to, CopyOptions());
}

NoReplaceFile::Result NoReplaceFile::move(const QString &from, const QString &to,
                                          const std::atomic<bool> *stop)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return Done;
    if (errno == EEXIST)
        return Exists;
    // A file system without the no-replace rename: a hard link also refuses a taken name, and
    // where links are not supported either the copy below still does.
    if (errno == EINVAL) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return Done;
        }
        if (errno == EEXIST)
            return Exists;
    } else if (errno != EXDEV) {
        return Failed;
    }
    const Result copied = copyExclusive(from, to, CopyOptions { true, stop });
    if (copied != Done)
        return copied;
    return ::unlink(source.constData()) == 0 ? Done : Failed;
}

QString NoReplaceFile::claimFirstFreeName(const CandidateName &candidate, const Claim &claim)
{
    for (int attempt = 0; attempt < std::numeric_limits<int>::max(); ++attempt) {
        const QString path = candidate(attempt);
        switch (claim(path)) {
        case Done:
            return path;
        case Exists:
            continue;
        case Failed:
            return QString();
        }
    }
    return QString();
}

} // namespace platform
