/*
 * Decides whether a file's SHA-1 digest is on the suite's lists. verifyFileHash() fills the given
 * set from the three lists while it is empty, hashes the file and looks the digest up; a miss is
 * logged and gives false. An encoded list goes through decodeHashListFile(), a plain one is read
 * as it stands, and both end in addHashListText(), which stores one digest per usable line. A list
 * that cannot be opened or decoded adds nothing, and the remaining lists still load.
 */
#include "foundation/launch/HashLists.h"

#include "foundation/core/LogFacade.h"
#include "foundation/launch/HashDigestSet.h"
#include "foundation/launch/LaunchContext.h"
#include "platform/files/RegularFile.h"
#include "platform/modules/LibraryExports.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace corvolite {

const HashListFile kHashListFiles[3] = {
    { "/corebin/data/verify_hash.dat", false },
    { "/corebin/data/verify_oem_hash.dat", true },
    { "/corebin/cfgs/repsvrsecurity.dat", false },
};

namespace {
constexpr qint64 kHashBlockSize = 4096;
constexpr qint64 kLengthPrefixSize = 4;

void addHashListLine(HashDigestSet &digests, const QByteArray &line)
{
    // The text after the first ';' is the digest: "a;b" stores "b", "b" alone stores itself, and
    // ";b" or an empty line is skipped.
    const int separator = line.indexOf(';');
    if (separator == 0 || line.isEmpty())
        return;
    digests.insert(separator < 0 ? line : line.mid(separator + 1));
}

void loadAllHashLists(HashDigestSet &digests, const QString &installRoot)
{
    for (const HashListFile &list : kHashListFiles)
        loadHashList(digests, installRoot, list.relativePath, list.plain);
}

// Characters outside the alphabet give 0, as 'A' does, so decoding does not stop at them.
int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

using HostLogExport = void (*)(const char16_t *level, const char16_t *tag, const char16_t *message);

HostLogExport hostLogExport()
{
    // The lookup runs once, and its result is kept for the process even when it is null.
    static const HostLogExport address = reinterpret_cast<HostLogExport>(
        platform::exportOfLoadedLibrary("libzoalite.so", "_zoa_log_msg"));
    return address;
}
} // namespace

bool verifyFileHash(const QString &path, const QString &installRoot)
{
    return verifyFileHash(LaunchContext::current().hashDigests(), path, installRoot);
}

bool verifyFileHash(HashDigestSet &digests, const QString &path, const QString &installRoot)
{
    // The relative paths begin with a slash, so an empty root would look for the lists from the
    // top of the file system.
    if (installRoot.isEmpty())
        return false;
    // The lists are read again at each call for as long as they yield no digest.
    if (digests.isEmpty())
        loadAllHashLists(digests, installRoot);
    const QByteArray digest = fileHashHex(path, QCryptographicHash::Sha1);
    // A list line that ends in its only ';' stores an empty digest; without the isEmpty() test a
    // file that cannot be read would match it.
    if (!digest.isEmpty() && digests.contains(digest))
        return true;
    logHashVerifyError(path + QStringLiteral(" Hash is invalid"));
    return false;
}

QByteArray fileHashHex(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    QFile file;
    if (!platform::openRegularFileForRead(file, path))
        return QByteArray();
    QCryptographicHash hash(algorithm);
    QByteArray block(int(kHashBlockSize), Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), kHashBlockSize);
        // Returning nothing keeps the digest of a half-read file from being taken for the whole
        // file's.
        if (read < 0)
            return QByteArray();
        if (read == 0)
            break;
        hash.addData(block.constData(), int(read));
    }
    // toHex() writes lowercase letters, so a list entry in uppercase does not match.
    return hash.result().toHex();
}

void loadHashList(HashDigestSet &digests, const QString &installRoot, const char *relativePath,
                  bool plain)
{
    const QString path = installRoot + QString::fromUtf8(relativePath);
    if (!plain) {
        addHashListText(digests, decodeHashListFile(path));
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        addHashListText(digests, file.readAll());
}

void addHashListText(HashDigestSet &digests, const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // Lists may come with CRLF line ends; only a CR right before a LF belongs to the end.
        const bool endedByLineFeed = i + 1 < lines.size();
        if (endedByLineFeed && line.endsWith('\r'))
            line.chop(1);
        addHashListLine(digests, line);
    }
}

QByteArray decodeHashListFile(const QString &sourcePath)
{
    // Decoding happens in memory: a decoded copy beside the list could be swapped by another
    // process between writing and reading it.
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const qint64 size = file.size();
    uchar prefix[kLengthPrefixSize];
    if (file.read(reinterpret_cast<char *>(prefix), kLengthPrefixSize) != kLengthPrefixSize)
        return QByteArray();
    const quint32 length = qFromLittleEndian<quint32>(prefix);
    if (length == 0 || qint64(length) > size)
        return QByteArray();
    // The read may return fewer bytes than the prefix announces, so the steps below go by
    // text.size() and not by length.
    const QByteArray text = file.read(length);
    QByteArray decoded(int(base64DecodedSize(std::size_t(text.size()))), Qt::Uninitialized);
    const std::size_t written = base64Decode(text.constData(), std::size_t(text.size()),
                                             reinterpret_cast<unsigned char *>(decoded.data()));
    decoded.truncate(int(written));
    return decoded;
}

// An upper bound for base64Decode(): 4 characters give 3, and 5 give 6 although only 3 bytes get
// written.
std::size_t base64DecodedSize(std::size_t length)
{
    return ((length + 3) / 4) * 3;
}

std::size_t base64Decode(const char *text, std::size_t length, unsigned char *out)
{
    if (!text || !out || length == 0)
        return 0;
    while (length > 0 && text[length - 1] == '=')
        --length;
    std::size_t written = 0;
    for (std::size_t start = 0; start < length; start += 4) {
        const std::size_t count = std::min<std::size_t>(4, length - start);
        // Four 6-bit values make 24 bits, written from the top byte down: "TWFu" gives 0x4D616E,
        // three bytes. "TWE=" loses its '=' above, is padded with a zero value to 0x4D6100 and
        // gives the two bytes 4D 61. A single leftover character gives none.
        quint32 bits = 0;
        for (std::size_t i = 0; i < 4; ++i)
            bits = (bits << 6) | quint32(i < count ? base64Value(text[start + i]) : 0);
        const std::size_t bytes = count == 4 ? 3 : count - 1; // 3 characters give 2 bytes, 2 give 1
        for (std::size_t i = 0; i < bytes; ++i)
            out[written++] = uchar(bits >> (16 - 8 * i));
    }
    return written;
}

void logHashVerifyError(const QString &message)
{
    if (const HostLogExport hostLog = hostLogExport()) {
        // utf16() is null-terminated and points into message, which outlives this call.
        hostLog(u"Error", u"HashVerify", reinterpret_cast<const char16_t *>(message.utf16()));
        return;
    }
    logWriteFmt(1, "", 0, "corvolite::logHashVerifyError", "photo", "%s", qUtf8Printable(message),
                kLogEnd);
}

} // namespace corvolite
