/*
 * Shares bytes between processes through a named POSIX object. The creator calls create, then
 * write, and passes name() on; the reader calls open with that name, then read. The members
 * describe the one block currently held, and both create and open close a previous block first.
 * The creator must keep its block open until the reader has opened it, because closing removes the
 * object's name.
 */
#include "platform/memory/SharedBlock.h"

#include <QRegularExpression>
#include <QUuid>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kNamePrefix = QStringLiteral("Local\\");

} // namespace

SharedBlock::~SharedBlock()
{
    close();
}

QString SharedBlock::newMappingName()
{
    return kNamePrefix + QUuid::createUuid().toString(QUuid::WithBraces);
}

// Accepts only the exact lowercase form that newMappingName produces, so no slash or other stray
// text can reach the object name. For user 1000, the uuid inside the braces lands after
// "/photolumigrid-1000-".
QString SharedBlock::objectNameFor(const QString &mappingName)
{
    static const QRegularExpression form(QStringLiteral(
        "^Local\\\\\\{([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\\}$"));
    const QRegularExpressionMatch match = form.match(mappingName);
    if (!match.hasMatch())
        return QString();
    return QStringLiteral("/photolumigrid-%1-%2").arg(geteuid()).arg(match.captured(1));
}

bool SharedBlock::create()
{
    close();
    const QString name = newMappingName();
    const QByteArray objectName = objectNameFor(name).toLatin1();
    const int fd = shm_open(objectName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A new object has length zero and must be sized before it can be mapped and used. On failure
    // the name is removed too, as the members are not set yet and close() would not do it.
    if (ftruncate(fd, kBlockSize) != 0) {
        ::close(fd);
        shm_unlink(objectName.constData());
        return false;
    }
    m_fd = fd;
    m_size = kBlockSize;
    m_owner = true;
    m_name = name;
    m_objectName = objectName;
    return true;
}

bool SharedBlock::write(const QByteArray &data)
{
    if (m_fd < 0 || !m_owner || data.size() > m_size)
        return false;
    // mmap rejects a length of zero, so empty data succeeds here without touching the block.
    if (data.isEmpty())
        return true;
    void *view = mmap(nullptr, size_t(data.size()), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED)
        return false;
    std::memcpy(view, data.constData(), size_t(data.size()));
    munmap(view, size_t(data.size()));
    return true;
}

bool SharedBlock::open(const QString &mappingName)
{
    close();
    const QByteArray objectName = objectNameFor(mappingName).toLatin1();
    if (objectName.isEmpty())
        return false;
    const int fd = shm_open(objectName.constData(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info;
    // The mask 0077 covers all group and other bits, so an object made with 0600 passes and one
    // with 0644 is refused.
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 0077) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The size comes from the object itself, and read checks against it, since touching pages past
    // the end would raise SIGBUS.
    m_size = info.st_size;
    m_owner = false;
    m_name = mappingName;
    m_objectName = objectName;
    return true;
}

bool SharedBlock::read(qint64 size, QByteArray *out) const
{
    if (m_fd < 0 || size < 0 || size > m_size || !out)
        return false;
    if (size == 0) {
        out->clear();
        return true;
    }
    void *view = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED)
        return false;
    *out = QByteArray(static_cast<const char *>(view), int(size));
    munmap(view, size_t(size));
    return true;
}

void SharedBlock::close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // Unlinking removes only the name; a reader that already has the object open can go on using
    // it.
    if (m_owner)
        shm_unlink(m_objectName.constData());
    // Resetting the descriptor makes a second close, such as the destructor's, do nothing.
    m_fd = -1;
    m_size = 0;
    m_owner = false;
    m_name.clear();
    m_objectName.clear();
}

} // namespace platform
