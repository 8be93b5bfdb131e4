#pragma once

#include <QtGlobal>

namespace platform {

// Bytes that a reader decodes in place of a file. The stream does not copy them: the caller
// keeps them alive until every reader that was given the stream is released.
class IKMemoryStream
{
public:
    virtual ~IKMemoryStream() = default;
    virtual bool setData(const char *bytes, qint64 count) = 0;
    virtual const char *data() const = 0;
    virtual qint64 count() const = 0;
};

} // namespace platform
