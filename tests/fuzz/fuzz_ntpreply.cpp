// A datagram arriving at the network-time query: byte 0 says whether it echoes the request's
// transmit timestamp as its origin (as a server's answer does), the rest is the datagram.

#include "foundation/network/PGetNtpInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QVector<QByteArray> sent { (data[0] & 1) ? datagram.mid(24, 8) : QByteArray(8, 'x') };
    PGetNtpInfo::refusalOf(datagram, sent);
    return 0;
}
