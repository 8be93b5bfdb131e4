#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstddef>

namespace corvolite {

class HashDigestSet;

// The suite's lists of approved file digests, below the install root, in loading order. The
// encoded form is a 4-byte little-endian length N followed by N characters of base64 of the
// plain form; the plain form is lines of "<file name>;<lower-case hex SHA-1>".
struct HashListFile
{
    const char *relativePath;
    bool plain;
};
extern const HashListFile kHashListFiles[3];

// True when the SHA-1 digest of the file is in the process's digest set, which is filled from the
// lists below installRoot while it is empty. Logs "<path> Hash is invalid" when it is not.
bool verifyFileHash(const QString &path, const QString &installRoot);
// The same against a given set (the process's set is one of these).
bool verifyFileHash(HashDigestSet &digests, const QString &path, const QString &installRoot);

// Lower-case hex digest of the file's contents; empty when it cannot be read.
QByteArray fileHashHex(const QString &path, QCryptographicHash::Algorithm algorithm);

// Adds the entries of one list file; a missing, unreadable or malformed list adds nothing.
void loadHashList(HashDigestSet &digests, const QString &installRoot, const char *relativePath,
                  bool plain);
// Adds the entries of a plain list's text.
void addHashListText(HashDigestSet &digests, const QByteArray &text);

// The plain text inside an encoded list, decoded in memory; empty when the file is unusable.
QByteArray decodeHashListFile(const QString &sourcePath);

std::size_t base64DecodedSize(std::size_t length);
// Decodes RFC 4648 base64 into out (room for base64DecodedSize(length) bytes); returns the
// number of bytes written. Characters outside the alphabet count as zero bits.
std::size_t base64Decode(const char *text, std::size_t length, unsigned char *out);

// Reports a failed digest check to the host's log export when the host has loaded it, to the
// program's own log otherwise.
void logHashVerifyError(const QString &message);

} // namespace corvolite
