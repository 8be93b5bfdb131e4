#include "cloud/ipc/SorrelWire.h"

#include <memory>
#include <thrift/TBase.h>
#include <thrift/TConfiguration.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace {
using apache::thrift::TConfiguration;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TMemoryBuffer;

std::shared_ptr<TConfiguration> limits()
{
    return std::make_shared<TConfiguration>(SorrelWire::kMaxFrameBytes, SorrelWire::kMaxFrameBytes,
                                            SorrelWire::kMaxNestingDepth);
}

std::unique_ptr<TBinaryProtocol> protocolOver(const std::shared_ptr<TMemoryBuffer> &buffer)
{
    return std::make_unique<TBinaryProtocol>(buffer, SorrelWire::kMaxFrameBytes,
                                             SorrelWire::kMaxFrameBytes, true, true);
}

void setError(QString *error, const char *what)
{
    if (error)
        *error = QString::fromUtf8(what);
}
} // namespace

QByteArray SorrelWire::encode(const apache::thrift::TBase &record, QString *error)
{
    auto buffer = std::make_shared<TMemoryBuffer>(limits());
    try {
        record.write(protocolOver(buffer).get());
    } catch (const apache::thrift::TException &failure) {
        setError(error, failure.what());
        return QByteArray();
    }
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

bool SorrelWire::decode(const QByteArray &bytes, apache::thrift::TBase &record, QString *error)
{
    if (bytes.size() > kMaxFrameBytes) {
        setError(error, "record larger than a frame");
        return false;
    }
    // Observed, not copied; the buffer only reads.
    auto *data = reinterpret_cast<uint8_t *>(const_cast<char *>(bytes.constData()));
    auto buffer = std::make_shared<TMemoryBuffer>(data, uint32_t(bytes.size()),
                                                  TMemoryBuffer::OBSERVE, limits());
    try {
        // Every count and length is then checked against the bytes that are really there, so a
        // header announcing 2^30 elements fails before anything is allocated for them.
        buffer->updateKnownMessageSize(bytes.size());
        record.read(protocolOver(buffer).get());
    } catch (const apache::thrift::TException &failure) {
        setError(error, failure.what());
        return false;
    }
    return true;
}
