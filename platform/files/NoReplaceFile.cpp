#include "platform/files/NoReplaceFile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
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

bool copyBytes(int from, int to, off_t size)
{
    off_t copied = 0;
    while (copied < size) {
        const ssize_t sent = ::sendfile(to, from, nullptr, size_t(size - copied));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        copied += sent;
    }
    return true;
}

} // namespace

NoReplaceFile::Result NoReplaceFile::copy(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status
    {
    };
    if (!in.valid() || ::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return Failed;
    Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          status.st_mode & 07777));
    if (!out.valid())
        return errno == EEXIST ? Exists : Failed;
    if (copyBytes(in.get(), out.get(), status.st_size) && out.close())
        return Done;
    ::unlink(target.constData());
    return Failed;
}

NoReplaceFile::Result NoReplaceFile::move(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return Done;
    if (errno == EEXIST)
        return Exists;
    // A file system without the no-replace rename: a hard link also refuses a taken name.
    if (errno == EINVAL && ::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return Done;
    }
    if (errno == EEXIST)
        return Exists;
    if (errno != EXDEV)
        return Failed;
    const Result copied = copy(from, to);
    if (copied != Done)
        return copied;
    return ::unlink(source.constData()) == 0 ? Done : Failed;
}

} // namespace platform
