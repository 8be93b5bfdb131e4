// A page-file store whose mapping holds the input: the header and whatever follows it are read
// back as a picture, as the tile cache reads a store another part of the program wrote.

#include "foundation/helpers/PhotoAnonymousSharedMemPrivate.h"

#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Real anonymous memory, filled with the input when the store creates its mapping.
class PrefilledMemory : public platform::AnonymousMemory
{
public:
    PrefilledMemory(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    std::unique_ptr<platform::AnonymousMemoryBlock> create(qint64 size, int &error) override
    {
        auto block = platform::AnonymousMemory::system().create(size, error);
        if (!block)
            return nullptr;
        void *view = block->mapWindow(0, size, true, error);
        if (!view)
            return nullptr;
        std::memcpy(view, m_data, std::min<std::size_t>(m_size, std::size_t(size)));
        block->unmapWindow(view, 0, size);
        return block;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // As large as the input or as the header claims, whichever is larger, so a short input can
    // stand for a large store; never more than a tile needs.
    constexpr qint64 kLargestMapping = qint64(1) << 20;
    qint64 claimed = 0;
    if (size >= 32) {
        const qint64 pixelBytes = qFromLittleEndian<qint64>(data);
        const qint64 colourBytes = qFromLittleEndian<qint64>(data + 24);
        if (pixelBytes > 0 && colourBytes >= 0 && pixelBytes < kLargestMapping
            && colourBytes < kLargestMapping)
            claimed = PhotoAnonymousSharedMemPrivate::kHeaderBytes + pixelBytes + colourBytes;
    }
    const qint64 capacity = qBound<qint64>(PhotoAnonymousSharedMemPrivate::kHeaderBytes,
                                           qMax(qint64(size), claimed), kLargestMapping);
    PrefilledMemory memory(data, size);
    PhotoAnonymousSharedMemPrivate store(memory);
    if (!store.init(capacity))
        return 0;
    QImage picture;
    if (!store.read(picture) || picture.isNull())
        return 0;
    // A picture read back fits the mapping it came from, and its bytes can all be read.
    if (picture.sizeInBytes() > capacity)
        std::abort();
    volatile uchar sink = 0;
    for (qsizetype i = 0; i < picture.sizeInBytes(); i += 4096)
        sink = sink ^ picture.constBits()[i];
    sink = sink ^ picture.constBits()[picture.sizeInBytes() - 1];
    return 0;
}
