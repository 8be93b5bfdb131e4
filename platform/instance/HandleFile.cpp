/*
 * Passes a 4-byte number between processes through a file in the runtime folder. The constructor
 * fixes the path, and both directions use it: publish builds a complete temporary file and renames
 * it into place, while read opens the file, checks the descriptor and only then reads the bytes.
 * An empty path, which stands for no runtime folder, makes read answer 0 and publish answer false.
 */
#include "platform/instance/HandleFile.h"

#include "platform/instance/RuntimeFolder.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr qint64 kHandleBytes = sizeof(quint32);

// Tests for the marks publish leaves. Mode 0600 passes, while 0640 fails because the group read
// bit is set.
bool isTrusted(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0 && status.st_size == kHandleBytes;
}

// Reads exactly the handle's bytes; a short read is a file still being made by hand.
bool readHandleBytes(int fd, char *bytes)
{
    qint64 done = 0;
    while (done < kHandleBytes) {
        const ssize_t got = ::read(fd, bytes + done, size_t(kHandleBytes - done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early, which can still happen after the size check if it
        // shrinks in between.
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool writeHandleBytes(int fd, const char *bytes)
{
    qint64 done = 0;
    while (done < kHandleBytes) {
        const ssize_t put = ::write(fd, bytes + done, size_t(kHandleBytes - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}
} // namespace

QString HandleFile::filePathFor(const QString &name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return QString();
    // A slash would point into a sub-folder, so the name "a/b" becomes "a_b.handle".
    QString safeName = name;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder + QLatin1Char('/') + safeName + QStringLiteral(".handle");
}

HandleFile::HandleFile(const QString &name)
    : m_filePath(filePathFor(name))
{
}

quint32 HandleFile::read() const
{
    if (m_filePath.isEmpty())
        return 0;
    // Non-blocking: a FIFO planted under the name must not hold the start-up.
    const int fd = ::open(QFile::encodeName(m_filePath).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat status
    {
    };
    char bytes[kHandleBytes] = {};
    // The checks run on the open descriptor and stop at the first failure, so bytes are read only
    // from a file that passed.
    const bool usable
        = ::fstat(fd, &status) == 0 && isTrusted(status) && readHandleBytes(fd, bytes);
    ::close(fd);
    return usable ? qFromLittleEndian<quint32>(bytes) : 0;
}

bool HandleFile::publish(quint32 handle) const
{
    if (m_filePath.isEmpty())
        return false;
    const QByteArray target = QFile::encodeName(m_filePath);
    QByteArray temporary = target + ".XXXXXX";
    // mkostemp makes the file with mode 0600 and never opens one that exists.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    char bytes[kHandleBytes];
    // The byte order is fixed as little-endian, and read reverses it: 0x01020304 is stored as 04
    // 03 02 01.
    qToLittleEndian<quint32>(handle, bytes);
    const bool written = writeHandleBytes(fd, bytes);
    // A write error may surface only at close, so its result counts before the rename.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace platform
