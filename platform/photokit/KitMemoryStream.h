/*
 * Carries a caller's buffer to a reader as a bare pointer and count, without owning it.
 */
#pragma once

#include "platform/photokit/IKMemoryStream.h"

namespace platform {

class KitMemoryStream : public IKMemoryStream
{
public:
    bool setData(const char *bytes, qint64 count) override
    {
        // A refused call leaves the earlier buffer set; a count of 0 is accepted with a non-null
        // pointer.
        if (!bytes || count < 0)
            return false;
        m_bytes = bytes;
        m_count = count;
        return true;
    }
    const char *data() const override { return m_bytes; }
    qint64 count() const override { return m_count; }

private:
    const char *m_bytes = nullptr;
    qint64 m_count = 0;
};

} // namespace platform
