/*
 * Backs each block with a memfd that the block object owns. Creation sizes the file before
 * wrapping it, and windows are then mapped from its descriptor on request.
 */
#include "platform/memory/MemfdMemory.h"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

class MemfdBlock : public AnonymousMemoryBlock
{
public:
    MemfdBlock(int fd, qint64 size)
        : m_fd(fd)
        , m_size(size)
    {
    }
    ~MemfdBlock() override { ::close(m_fd); }

    // The descriptor number is unique among open blocks only; the kernel may reuse it after this
    // one closes.
    int token() const override { return m_fd; }
    qint64 size() const override { return m_size; }

    // The range test subtracts length from the size instead of adding it to offset, so a huge
    // offset cannot overflow the sum.
    void *mapWindow(qint64 offset, qint64 length, bool writable, int &error) override
    {
        // Touching bytes past the file's end would raise SIGBUS instead of failing.
        if (offset < 0 || length <= 0 || offset > m_size - length) {
            error = EINVAL;
            return nullptr;
        }
        // mmap accepts only page-aligned offsets, so the mapping starts earlier and the pointer is
        // moved forward. With 4096-byte pages, offset 5000 and length 100 give a slack of 904:
        // 1004 bytes are mapped from 4096.
        const qint64 slack = offset % pageSize();
        const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
        void *base = ::mmap(nullptr, size_t(length + slack), protection, MAP_SHARED | MAP_POPULATE,
                            m_fd, off_t(offset - slack));
        if (base == MAP_FAILED) {
            error = errno;
            return nullptr;
        }
        error = 0;
        return static_cast<char *>(base) + slack;
    }

    void unmapWindow(void *view, qint64 offset, qint64 length) override
    {
        // Recomputes the same slack to get back to the address mmap returned, which is why offset
        // and length must match the mapWindow call.
        const qint64 slack = offset % pageSize();
        ::munmap(static_cast<char *>(view) - slack, size_t(length + slack));
    }

private:
    static qint64 pageSize()
    {
        static const qint64 size = ::sysconf(_SC_PAGESIZE);
        return size;
    }

    int m_fd;
    qint64 m_size;
};

} // namespace

std::unique_ptr<AnonymousMemoryBlock> MemfdMemory::create(qint64 size, int &error)
{
    if (size <= 0) {
        error = EINVAL;
        return nullptr;
    }
    const int fd = ::memfd_create("photolumigrid-picture", MFD_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // A new memfd is empty; growing it gives zero-filled bytes.
    if (::ftruncate(fd, off_t(size)) != 0) {
        // errno is saved before close can change it.
        error = errno;
        ::close(fd);
        return nullptr;
    }
    error = 0;
    return std::make_unique<MemfdBlock>(fd, size);
}

AnonymousMemory &AnonymousMemory::system()
{
    static MemfdMemory memory;
    return memory;
}

} // namespace platform
