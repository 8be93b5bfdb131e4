/*
 * Converts Thrift records to and from bytes. Encoding runs writeInto over a transport that appends
 * to the caller's container; decoding runs readFrom over a memory buffer that looks at the
 * caller's bytes. Both directions share the same limits and turn a Thrift exception into a false
 * result with an optional error text.
 */
#include "cloud/ipc/SorrelWire.h"

#include <QtEndian>
#include <memory>
#include <thrift/TBase.h>
#include <thrift/TConfiguration.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TVirtualTransport.h>

namespace {
using apache::thrift::TConfiguration;
using apache::thrift::protocol::TBinaryProtocolT;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TTransport;
using apache::thrift::transport::TVirtualTransport;

// Must equal the prefix size that SorrelFrameBuffer reads, as the two handle the same format.
constexpr int kLengthBytes = 4;

// The arguments are, in order, the largest message, the largest frame and the recursion limit.
std::shared_ptr<TConfiguration> limits()
{
    return std::make_shared<TConfiguration>(SorrelWire::kMaxFrameBytes, SorrelWire::kMaxFrameBytes,
                                            SorrelWire::kMaxNestingDepth);
}

// Appends what the protocol writes to one container, which then leaves without a copy.
template<typename Container>
class AppendingTransport : public TVirtualTransport<AppendingTransport<Container>>
{
public:
    explicit AppendingTransport(Container &out)
        : TVirtualTransport<AppendingTransport<Container>>(limits())
        , m_out(out)
    {
    }
    // TVirtualTransport forwards its virtual write to this method, while the protocol template,
    // which knows the concrete type, calls it directly and saves a virtual call for each field.
    void write(const uint8_t *bytes, uint32_t length)
    {
        m_out.append(reinterpret_cast<const char *>(bytes), length);
    }

private:
    // Only a reference, so the container must outlive the transport.
    Container &m_out;
};

void setError(QString *error, const char *what)
{
    if (error)
        *error = QString::fromUtf8(what);
}

// Bytes already in the container stay in front, which encodeFrame relies on for its prefix. After
// a failure the container may hold part of a record, so the callers return an empty one instead.
template<typename Container>
bool writeInto(const apache::thrift::TBase &record, Container &out, QString *error)
{
    auto transport = std::make_shared<AppendingTransport<Container>>(out);
    TBinaryProtocolT<AppendingTransport<Container>> protocol(
        transport, SorrelWire::kMaxFrameBytes, SorrelWire::kMaxFrameBytes, true, true);
    try {
        record.write(&protocol);
    } catch (const apache::thrift::TException &failure) {
        setError(error, failure.what());
        return false;
    }
    return true;
}

bool readFrom(const char *bytes, std::size_t size, apache::thrift::TBase &record, QString *error)
{
    // Checked before the size is narrowed to 32 bits below, where a larger value could be cut to a
    // small one.
    if (size > std::size_t(SorrelWire::kMaxFrameBytes)) {
        setError(error, "record larger than a frame");
        return false;
    }
    // Observed, not copied; the buffer only reads.
    auto *data = reinterpret_cast<uint8_t *>(const_cast<char *>(bytes));
    // In OBSERVE mode the buffer neither copies nor frees the bytes, so they must stay in place
    // until the read has ended.
    auto buffer
        = std::make_shared<TMemoryBuffer>(data, uint32_t(size), TMemoryBuffer::OBSERVE, limits());
    apache::thrift::protocol::TBinaryProtocol protocol(buffer, SorrelWire::kMaxFrameBytes,
                                                       SorrelWire::kMaxFrameBytes, true, true);
    try {
        // Every count and length is then checked against the bytes that are really there, so a
        // header announcing 2^30 elements fails before anything is allocated for them.
        buffer->updateKnownMessageSize(long(size));
        record.read(&protocol);
    } catch (const apache::thrift::TException &failure) {
        // The fields read before the failure may already be set, so a caller should not use the
        // record after false.
        setError(error, failure.what());
        return false;
    }
    return true;
}
} // namespace

QByteArray SorrelWire::encode(const apache::thrift::TBase &record, QString *error)
{
    QByteArray out;
    // Even a record without set fields is encoded as at least its stop byte, so an empty result
    // means failure.
    return writeInto(record, out, error) ? out : QByteArray();
}

std::string SorrelWire::encodeString(const apache::thrift::TBase &record, QString *error)
{
    std::string out;
    return writeInto(record, out, error) ? out : std::string();
}

QByteArray SorrelWire::encodeFrame(const apache::thrift::TBase &record, QString *error)
{
    // The length is known only after writing, so four zero bytes keep its place and are
    // overwritten at the end. A record of 300 bytes gives 304 bytes that begin with 00 00 01 2C.
    QByteArray out(kLengthBytes, '\0');
    if (!writeInto(record, out, error))
        return QByteArray();
    // The prefix is not counted, in line with the receiver's test: a record of exactly 16777216
    // bytes passes on both sides, one byte more is refused.
    const int length = out.size() - kLengthBytes;
    if (length > kMaxFrameBytes) {
        setError(error, "record larger than a frame");
        return QByteArray();
    }
    qToBigEndian<quint32>(quint32(length), out.data());
    return out;
}

bool SorrelWire::decode(const QByteArray &bytes, apache::thrift::TBase &record, QString *error)
{
    return readFrom(bytes.constData(), std::size_t(bytes.size()), record, error);
}

bool SorrelWire::decode(const std::string &bytes, apache::thrift::TBase &record, QString *error)
{
    return readFrom(bytes.data(), bytes.size(), record, error);
}
