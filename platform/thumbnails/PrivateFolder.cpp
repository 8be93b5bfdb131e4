/*
 * Opens a folder as a descriptor, checks it through that descriptor and then works on files
 * relative to it, so replacing the path with a link afterwards cannot redirect a read or write.
 * Both constructors end in open(), which sets m_folder only after its checks have passed. A folder
 * that failed stays closed, and readFile and writeFile then return false.
 */
#include "platform/thumbnails/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr int kTemporaryNameAttempts = 100;

QByteArray temporaryName()
{
    return QByteArrayLiteral(".photolumigrid-")
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36)
        + QByteArrayLiteral(".png");
}

} // namespace

PrivateFolder::PrivateFolder(const QString &path, bool make)
{
    const QFileInfo info(path);
    if (make && !QDir().mkpath(info.absolutePath()))
        return;
    FileDescriptor parent(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_DIRECTORY | O_CLOEXEC));
    if (parent.valid())
        open(parent.get(), QFile::encodeName(info.fileName()), make);
}

PrivateFolder::PrivateFolder(const PrivateFolder &parent, const QString &name, bool make)
{
    if (parent.isOpen())
        open(parent.m_folder.get(), QFile::encodeName(name), make);
}

void PrivateFolder::open(int parent, const QByteArray &name, bool make)
{
    // A folder that already exists is no failure here, as it faces the same checks below.
    if (make && ::mkdirat(parent, name.constData(), kPrivateMode) != 0 && errno != EEXIST)
        return;
    FileDescriptor folder(
        ::openat(parent, name.constData(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC));
    struct stat status
    {
    };
    if (!folder.valid() || ::fstat(folder.get(), &status) != 0 || status.st_uid != ::getuid())
        return;
    // The mask takes in the set-id and sticky bits: 0755 and 01700 are both changed to 0700, and a
    // folder that cannot be changed stays closed.
    if ((status.st_mode & 07777) != kPrivateMode && ::fchmod(folder.get(), kPrivateMode) != 0)
        return;
    m_folder.reset(folder.release());
}

bool PrivateFolder::readFile(const QString &name, qint64 maxBytes, QByteArray *out) const
{
    if (!isOpen())
        return false;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before S_ISREG could refuse it.
    FileDescriptor file(::openat(m_folder.get(), QFile::encodeName(name).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status
    {
    };
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size > maxBytes)
        return false;
    // The file can grow after fstat, so the limit is checked again on what was read.
    return file.readUpTo(maxBytes, out) && out->size() <= maxBytes;
}

bool PrivateFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    if (!isOpen())
        return false;
    // O_EXCL makes a taken name fail with EEXIST, which draws a new random one; any other open
    // error ends the write.
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray temporary = temporaryName();
        FileDescriptor file(::openat(m_folder.get(), temporary.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno == EEXIST)
            continue;
        if (!file.valid())
            return false;
        // Renaming within one folder replaces an existing entry in one step; if writing, closing
        // or renaming fails, the old entry stays and the temporary file is unlinked.
        if (file.writeAll(bytes) && file.close()
            && ::renameat(m_folder.get(), temporary.constData(), m_folder.get(),
                          QFile::encodeName(name).constData())
                == 0)
            return true;
        ::unlinkat(m_folder.get(), temporary.constData(), 0);
        return false;
    }
    return false;
}

} // namespace platform
