#include "platform/files/NoReplaceFile.h"

#include "platform/files/ErrnoKeeper.h"
#include "platform/files/FileDescriptor.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kCopyChunk = 1 << 20;

struct CopyOptions
{
    // A move: the copy keeps the source's modification time, is on disk before the answer, and
    // the source goes when it did not change while it was copied.
    bool moving = false;
    const std::atomic<bool> *stop = nullptr;
};

bool stopped(const CopyOptions &options)
{
    if (!options.stop || !options.stop->load())
        return false;
    errno = ECANCELED;
    return true;
}

// Up to the end of the file as it is while copying, not as its size said before: a file still
// being written keeps growing after that.
bool copyBytes(int from, int to, const CopyOptions &options)
{
    for (;;) {
        if (stopped(options))
            return false;
        const ssize_t sent = ::sendfile(to, from, nullptr, kCopyChunk);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return false;
        if (sent == 0)
            return true;
    }
}

bool sameFile(const struct stat &before, const struct stat &after)
{
    return before.st_dev == after.st_dev && before.st_ino == after.st_ino
        && before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec
        && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// The source may only go when the copy holds all of it: the same file still lies at its name,
// with the size and modification time it had when the copy began.
bool sourceUnchanged(int in, const QByteArray &source, const struct stat &before)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(in, &opened) == 0 && ::lstat(source.constData(), &named) == 0
        && sameFile(before, opened) && sameFile(before, named);
}

bool finishCopy(int to, const struct stat &status, const CopyOptions &options)
{
    if (!options.moving)
        return true;
    const struct timespec times[2] = { status.st_atim, status.st_mtim };
    return ::futimens(to, times) == 0 && ::fsync(to) == 0;
}

NoReplaceFile::Result copyExclusive(const QString &from, const QString &to,
                                    const CopyOptions &options)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    FileDescriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status
    {
    };
    if (!in.valid() || ::fstat(in.get(), &status) != 0)
        return NoReplaceFile::Failed;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return NoReplaceFile::Failed;
    }
    FileDescriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              status.st_mode & 07777));
    if (!out.valid())
        return errno == EEXIST ? NoReplaceFile::Exists : NoReplaceFile::Failed;
    if (copyBytes(in.get(), out.get(), options) && finishCopy(out.get(), status, options)
        && out.close()) {
        if (!options.moving)
            return NoReplaceFile::Done;
        if (!sourceUnchanged(in.get(), source, status)) {
            errno = EBUSY;
            return NoReplaceFile::Failed;
        }
        return ::unlink(source.constData()) == 0 ? NoReplaceFile::Done : NoReplaceFile::Failed;
    }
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
    return copyExclusive(from, to, CopyOptions { true, stop });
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
