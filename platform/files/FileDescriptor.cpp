/*
 * Moves whole buffers through a POSIX descriptor, restarting calls that a signal interrupted, and
 * leaves -1 behind where ownership ends so that the destructor does not close the number again.
 */
#include "platform/files/FileDescriptor.h"

#include "platform/files/ErrnoKeeper.h"

#include <algorithm>
#include <unistd.h>

namespace platform {

FileDescriptor::~FileDescriptor()
{
    const ErrnoKeeper reason;
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileDescriptor::reset(int fd)
{
    // Handing in the descriptor already held must not close it, or m_fd would name a closed one.
    if (m_fd >= 0 && m_fd != fd)
        ::close(m_fd);
    m_fd = fd;
}

int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool FileDescriptor::close()
{
    const int fd = m_fd;
    // Cleared before the close, so the destructor does not repeat one that failed; Linux frees the
    // number even then.
    m_fd = -1;
    return ::close(fd) == 0;
}

bool FileDescriptor::writeAll(const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t step
            = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also counts as failure, since repeating it might never end.
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

bool FileDescriptor::readUpTo(qint64 maxBytes, QByteArray *out)
{
    constexpr qint64 kChunk = 1 << 16;
    out->clear();
    char buffer[kChunk];
    while (out->size() <= maxBytes) {
        // With maxBytes 10 and 8 bytes already read, at most 3 more are requested; 11 bytes in out
        // then show that the file is too large.
        const qint64 wanted = std::min(kChunk, maxBytes + 1 - out->size());
        const ssize_t step = ::read(m_fd, buffer, size_t(wanted));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return false;
        if (step == 0)
            return true;
        out->append(buffer, int(step));
    }
    return true;
}

} // namespace platform
