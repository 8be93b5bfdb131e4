#pragma once

#include "platform/memory/AnonymousMemory.h"

#include <QImage>
#include <array>
#include <memory>

// Keeps one decoded picture outside the heap, in anonymous memory read and written through
// windows of at most 512 KiB. Layout from offset 0: pixel byte count, width, height, colour-table
// byte count (64-bit each), format (32-bit), 32 reserved bits, the colour table, the pixel bytes.
// No lock: the owner serialises write and read.
class PhotoAnonymousSharedMemPrivate
{
public:
    static constexpr qint64 kWindowBytes = 0x80000;
    static constexpr qint64 kHeaderBytes = 40;
    // Larger pictures are refused rather than parked: no tile comes near this.
    static constexpr qint64 kMaxBytes = qint64(4) << 30;

    explicit PhotoAnonymousSharedMemPrivate(platform::AnonymousMemory &memory
                                            = platform::AnonymousMemory::system());
    PhotoAnonymousSharedMemPrivate(const PhotoAnonymousSharedMemPrivate &) = delete;
    PhotoAnonymousSharedMemPrivate &operator=(const PhotoAnonymousSharedMemPrivate &) = delete;

    // Replaces the mapping by a new one of size bytes.
    bool init(qint64 size);
    bool write(const QImage &picture);
    // out is replaced only on success.
    bool read(QImage &out);

    bool hasMapping() const { return m_mapping != nullptr; }
    qint64 capacity() const { return m_capacity; }

private:
    struct Header
    {
        qint64 pixelBytes = 0;
        qint64 width = 0;
        qint64 height = 0;
        qint64 colourBytes = 0;
        qint32 format = 0;
    };
    // One stretch of the stored layout and the memory it is copied from or to (null: skipped).
    struct Stage
    {
        char *bytes;
        qint64 length;
    };
    using Stages = std::array<Stage, 3>;

    int token() const;
    bool readHeader(Header &header);
    bool headerFits(const Header &header) const;
    bool walk(const Stages &stages, bool toMapping, const char *function, const Header &header);
    void copyWindow(char *view, qint64 offset, qint64 length, const Stages &stages, bool toMapping,
                    const char *function, const Header &header);

    platform::AnonymousMemory &m_memory;
    std::unique_ptr<platform::AnonymousMemoryBlock> m_mapping;
    qint64 m_capacity = 0;
};
