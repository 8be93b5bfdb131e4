#pragma once

#include <QByteArray>

// The tile cache stores each encoded tile scrambled and followed by a CRC-32 trailer. The byte
// layout binds every cache file already written: none of these may change.

// Appends the CRC-32 (zlib's, from 0) of all bytes of the blob, little-endian.
void appendCrcTrailer(QByteArray &blob);

// True when the blob ends in the little-endian CRC-32 of the bytes before its last four.
bool hasValidCrcTrailer(const QByteArray &blob);

// XORs byte i with key byte i mod 8; applying it twice gives the blob back.
void scrambleClipBlob(QByteArray &blob);
