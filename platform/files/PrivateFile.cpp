/*
 * Writes the contents to a uniquely named sibling of the target, syncs and closes it, and renames
 * it over the target as the last step.
 */
#include "platform/files/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A write may take fewer bytes than asked, so the loop resumes at the count reached and retries
// after a signal. The fsync belongs before the caller's rename, so the target's name does not move
// to data still waiting for the disk.
bool writeAll(int fd, const QByteArray &contents)
{
    qint64 written = 0;
    while (written < contents.size()) {
        const ssize_t step
            = ::write(fd, contents.constData() + written, size_t(contents.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return ::fsync(fd) == 0;
}

} // namespace

bool writePrivateFile(const QString &path, const QByteArray &contents)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return false;
    // The temporary shares the target's folder because rename cannot cross file systems. mkostemp
    // replaces the X's in this buffer, which then holds the real name.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, contents);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed
        || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace platform
