#include "foundation/helpers/CacheBlobTrailer.h"

#include <array>
#include <cstdint>
#include <zlib.h>

namespace {

// Keeps casual readers from recognising cached tiles; it is obfuscation, not protection, since
// the key ships in the program. Cache files written with this key are unreadable with any
// other, so these two values must never change.
constexpr std::uint32_t kKeyLow = 0x5A3C96E1u;
constexpr std::uint32_t kKeyHigh = 0x0F7B2D48u;

std::array<char, 8> scrambleKey()
{
    std::array<char, 8> key {};
    for (int i = 0; i < 4; ++i) {
        key[i] = char((kKeyLow >> (8 * i)) & 0xFFu);
        key[4 + i] = char((kKeyHigh >> (8 * i)) & 0xFFu);
    }
    return key;
}

std::uint32_t crcOf(const char *bytes, qsizetype length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto *data = reinterpret_cast<const Bytef *>(bytes);
    while (length > 0) {
        const uInt chunk = uInt(qMin<qsizetype>(length, 1 << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        length -= chunk;
    }
    return std::uint32_t(crc);
}

} // namespace

void appendCrcTrailer(QByteArray &blob)
{
    const std::uint32_t crc = crcOf(blob.constData(), blob.size());
    for (int i = 0; i < 4; ++i)
        blob.append(char((crc >> (8 * i)) & 0xFFu));
}

bool hasValidCrcTrailer(const QByteArray &blob)
{
    if (blob.size() < 4)
        return false;
    const qsizetype bodyLength = blob.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= std::uint32_t(std::uint8_t(blob.at(bodyLength + i))) << (8 * i);
    return crcOf(blob.constData(), bodyLength) == stored;
}

void scrambleClipBlob(QByteArray &blob)
{
    static const std::array<char, 8> key = scrambleKey();
    char *bytes = blob.data();
    for (qsizetype i = 0; i < blob.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i & 7]);
}
