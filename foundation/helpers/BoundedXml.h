#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The one gate for XML that comes from outside the program (skin themes, skin descriptions, SVG
// icons) before it reaches a parser or painter that recurses per element and loads the whole
// document: content larger than kMaxBytes, nested deeper than kMaxDepth, or that the strict
// streaming reader cannot read to its end is refused. The streaming reader keeps no stack of
// its own, so it can look at any input safely; the last rule makes sure that what it counted is
// what the other parsers will see (a lenient parser reads on where the strict one stopped).
namespace BoundedXml {

// Generous for every shipped file: themes, descriptions and icons are a few KB, nested a few
// levels deep.
constexpr qint64 kMaxBytes = qint64(8) << 20;
constexpr int kMaxDepth = 64;

enum class Verdict { Accepted, TooLarge, TooDeep, Malformed };

// The bounds of one kind of document; the defaults are the skin files'.
struct Limits
{
    qint64 maxBytes = kMaxBytes;
    int maxDepth = kMaxDepth;
};

// Pure and safe on any bytes; reason (when given) says why for a log line.
Verdict check(const QByteArray &content, QString *reason = nullptr,
              const Limits &limits = Limits());

// check(), with one log line at level 2 from function naming what was refused ("[path:...]").
bool accept(const QByteArray &content, const char *function, const QString &what,
            const Limits &limits = Limits());

// A gzip-compressed document (an svgz) inflated, but never past maxBytes + 1 bytes, so that
// check() refuses what would grow larger; empty when it is not valid gzip. Other content is
// returned as it is.
QByteArray inflatedBounded(const QByteArray &content, qint64 maxBytes);

// The content of the opened device, but no more than one byte past kMaxBytes: enough for
// check() to refuse it. A file is read by its size, so a small one never costs the limit.
QByteArray readBounded(QIODevice &device);

// readBounded(), then accept(). False when refused or unreadable.
bool readAccepted(QIODevice &device, QByteArray *content, const char *function,
                  const QString &what);

} // namespace BoundedXml
