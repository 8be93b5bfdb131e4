#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

// The wire form of one window message: the tag and the byte count as little-endian 32-bit
// values, then the bytes. The receiver answers with one byte.
namespace WindowMessageFrame {

constexpr int kHeaderBytes = 8;
// Larger frames are refused before their bytes are read.
constexpr quint32 kMaxPayloadBytes = 1024 * 1024;

QByteArray encode(quint32 tag, const QByteArray &bytes);

// Reads the header; false when fewer than kHeaderBytes are given.
bool decodeHeader(const QByteArray &header, quint32 *tag, quint32 *byteCount);

// The socket of a window's receiver in the runtime folder; empty without one.
QString socketPath(quint32 window);

} // namespace WindowMessageFrame

} // namespace platform
