/*
 * Guards XML parsing against oversized, deeply nested or malformed input. Bytes are read or
 * inflated up to one past a limit, so that excess shows in the length, and a trial parse then
 * checks them before a caller uses them.
 */
#include "foundation/helpers/BoundedXml.h"

#include "foundation/core/LogFacade.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <zlib.h>

namespace BoundedXml {

namespace {
Verdict refuse(Verdict verdict, QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return verdict;
}

qint64 expandedText(const QXmlStreamReader &reader, QXmlStreamReader::TokenType token)
{
    // Counts the text that a token hands out after entities are replaced: character data, or the
    // attribute values of a start tag.
    if (token == QXmlStreamReader::Characters)
        return reader.text().size();
    if (token != QXmlStreamReader::StartElement)
        return 0;
    qint64 length = 0;
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        length += attribute.value().size();
    return length;
}

} // namespace

Verdict check(const QByteArray &content, QString *reason, const Limits &limits)
{
    // Tested before parsing, so oversized content costs no parse at all.
    if (content.size() > limits.maxBytes)
        return refuse(Verdict::TooLarge, reason,
                      QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
    QXmlStreamReader reader(content);
    int depth = 0;
    // Entities make text longer than the bytes that hold it; what the parsers would hold counts.
    qint64 expanded = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        expanded += expandedText(reader, token);
        if (expanded > limits.maxBytes)
            return refuse(Verdict::TooLarge, reason,
                          QStringLiteral("text expands past %1 characters").arg(limits.maxBytes));
        // The root element has depth 1, and a depth equal to maxDepth still passes.
        if (token == QXmlStreamReader::StartElement && ++depth > limits.maxDepth)
            return refuse(Verdict::TooDeep, reason,
                          QStringLiteral("nested deeper than %1").arg(limits.maxDepth));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // An error also ends the loop above, so it has to be told apart here from a proper end.
    if (reader.hasError())
        return refuse(Verdict::Malformed, reason,
                      QStringLiteral("line %1, column %2: %3")
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(reader.errorString()));
    return Verdict::Accepted;
}

bool accept(const QByteArray &content, const char *function, const QString &what,
            const Limits &limits)
{
    QString reason;
    if (check(content, &reason, limits) == Verdict::Accepted)
        return true;
    logWriteFmt(2, "", 0, function, "photo", "xml refused%s[%s]", qUtf8Printable(what),
                qUtf8Printable(reason), kLogEnd);
    return false;
}

QByteArray inflatedBounded(const QByteArray &content, qint64 maxBytes)
{
    // In zlib, 15 is the largest window and the added 16 selects the gzip wrapper.
    constexpr int kGzipWindow = 15 + 16;
    constexpr int kChunk = 1 << 16;
    // Content without the gzip signature is returned whole, whatever its size; maxBytes bounds
    // inflated output only.
    if (!content.startsWith("\x1f\x8b"))
        return content;
    z_stream stream {};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    QByteArray out;
    char chunk[kChunk];
    int status = Z_OK;
    while (status == Z_OK && out.size() <= maxBytes) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = kChunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END)
            out.append(chunk, kChunk - int(stream.avail_out));
        // Input used up with output space to spare means the stream was cut short. A full chunk
        // may still have output pending, so the loop goes on.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    // Damaged data gives an empty result, unless the limit was already passed.
    if (status != Z_STREAM_END && out.size() <= maxBytes)
        return QByteArray();
    // With maxBytes 100, a 500-byte text comes back as 101 bytes, which tells the caller it was
    // too long.
    return out.left(int(qMin<qint64>(out.size(), maxBytes + 1)));
}

QByteArray readBounded(QIODevice &device)
{
    // QIODevice::read allocates all it is asked for. The byte past the size catches a file that
    // grows while it is read.
    const qint64 wanted = device.isSequential()
        ? kMaxBytes + 1
        : qBound<qint64>(0, device.size() - device.pos(), kMaxBytes) + 1;
    return device.read(wanted);
}

// The content is filled even when refused, so callers must heed the result. A failed read leaves
// it empty, which is refused as malformed.
bool readAccepted(QIODevice &device, QByteArray *content, const char *function, const QString &what)
{
    *content = readBounded(device);
    return accept(*content, function, what);
}

} // namespace BoundedXml
