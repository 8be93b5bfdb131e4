#pragma once

#include <QByteArray>

namespace platform {

// An open file descriptor, closed when it goes (keeping errno).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    // Closes what it held and holds fd instead.
    void reset(int fd);
    // Gives the descriptor up without closing it.
    int release();
    bool valid() const { return m_fd >= 0; }
    // Reports the close, where a delayed write error of some file systems surfaces.
    bool close();
    // Writes every byte (a short write is continued, never taken as done).
    bool writeAll(const QByteArray &bytes);
    // Reads at most maxBytes + 1 bytes, so a caller sees that a file is larger than it accepts;
    // false on a read error.
    bool readUpTo(qint64 maxBytes, QByteArray *out);

private:
    int m_fd;
};

} // namespace platform
