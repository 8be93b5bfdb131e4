#pragma once

#include <QtGlobal>

namespace platform {

// A block of memory outside the process heap, backed by the system's swap, reached through
// windows mapped one at a time so a large block never needs address space all at once.
class AnonymousMemoryBlock
{
public:
    virtual ~AnonymousMemoryBlock() = default;

    // The block's numeric identity, for log lines.
    virtual int token() const = 0;
    virtual qint64 size() const = 0;

    // A view of the bytes [offset, offset + length), or null with error set (an errno value).
    virtual void *mapWindow(qint64 offset, qint64 length, bool writable, int &error) = 0;
    // Releases a view that mapWindow gave for the same offset and length.
    virtual void unmapWindow(void *view, qint64 offset, qint64 length) = 0;
};

} // namespace platform
