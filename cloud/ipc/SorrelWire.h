#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace apache {
namespace thrift {
class TBase;
}
} // namespace apache

// The records' bytes on the cloud client's socket: the binary Thrift protocol, with the limits
// that keep a hostile peer from making either side allocate or recurse without bound. Both ends
// decode only through here. Records may carry a megabyte or more, so each form is written once
// into the container it is used in.
class SorrelWire
{
public:
    // A frame (and so any record in it) larger than this closes the link.
    static constexpr int kMaxFrameBytes = 16 * 1024 * 1024;
    static constexpr int kMaxNestingDepth = 64;

    // Empty with the reason in error when the record cannot be written (too deep).
    static QByteArray encode(const apache::thrift::TBase &record, QString *error = nullptr);
    // The same as a string, the form a record takes inside another record.
    static std::string encodeString(const apache::thrift::TBase &record, QString *error = nullptr);
    // The record after its length, ready for the socket.
    static QByteArray encodeFrame(const apache::thrift::TBase &record, QString *error = nullptr);
    // False with the reason in error for bytes that are not one whole record: a missing required
    // field, a count or length beyond the bytes there are, nesting beyond the limit.
    static bool decode(const QByteArray &bytes, apache::thrift::TBase &record,
                       QString *error = nullptr);
    static bool decode(const std::string &bytes, apache::thrift::TBase &record,
                       QString *error = nullptr);
};
