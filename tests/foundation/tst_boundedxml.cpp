/*
 * Checks the limits placed on XML before it is used: the verdict on a document's size, depth and
 * form, the bounded unpacking of compressed content, and the bounded reading of a file. Test
 * documents are built from the limits themselves, so they stay on the right side when a limit
 * changes. Unpacking and reading both stop one byte past their limit, which lets a caller tell
 * content that just fits from content that is too large.
 */
#include "foundation/helpers/BoundedXml.h"

#include <QTemporaryFile>
#include <QTest>
#include <zlib.h>

// QFETCH and addColumn carry the verdict in a QVariant-like cell, which needs a registered type.
Q_DECLARE_METATYPE(BoundedXml::Verdict)

namespace {
QByteArray nested(int depth)
{
    // A depth of 2 gives <a><a></a></a>.
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// A document of exactly bytes bytes: the rest is a comment.
QByteArray documentOfSize(qint64 bytes)
{
    // The frame takes 14 bytes, so a document of 100 bytes gets 86 filler characters. Sizes below
    // 14 cannot be made.
    const QByteArray frame = "<r><!--" + QByteArray("--></r>");
    return "<r><!--" + QByteArray(int(bytes - frame.size()), 'x') + "--></r>";
}
QByteArray gzipped(const QByteArray &bytes)
{
    z_stream stream {};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for these settings, so one deflate call with Z_FINISH
    // can complete. It therefore has to follow deflateInit2.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really written.
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}
} // namespace

class TestBoundedXml : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<BoundedXml::Verdict>("verdict");
        using V = BoundedXml::Verdict;
        QTest::newRow("small document") << QByteArray("<skin><name>x</name></skin>") << V::Accepted;
        QTest::newRow("64 deep") << nested(BoundedXml::kMaxDepth) << V::Accepted;
        QTest::newRow("65 deep") << nested(BoundedXml::kMaxDepth + 1) << V::TooDeep;
        QTest::newRow("two roots") << nested(2) + nested(2) << V::Malformed;
        // Depth falls back after each sibling: 180 elements are opened inside the root, but no
        // more than 61 are open at once.
        QTest::newRow("siblings do not add up")
            << "<r>" + nested(60).repeated(3) + "</r>" << V::Accepted;
        QTest::newRow("exactly the limit") << documentOfSize(BoundedXml::kMaxBytes) << V::Accepted;
        QTest::newRow("a byte over the limit")
            << documentOfSize(BoundedXml::kMaxBytes + 1) << V::TooLarge;
        QTest::newRow("empty") << QByteArray() << V::Malformed;
        QTest::newRow("unclosed") << QByteArray("<a><b></a>") << V::Malformed;
        // The nesting alone would be too deep, but the bad bytes come first, and the first problem
        // decides the verdict.
        QTest::newRow("invalid UTF-8 before deep nesting")
            << "<r>\xff\xfe" + nested(1000) + "</r>" << V::Malformed;
        QTest::newRow("declared entity")
            << QByteArray("<!DOCTYPE svg [<!ENTITY ns \"http://www.w3.org/2000/svg\">]>"
                          "<svg xmlns=\"&ns;\"/>")
            << V::Accepted;
        // The references in the text expand to at most kMaxBytes, because the division rounds
        // down. The one in the attribute adds another 4000 and takes the total past the limit, so
        // attribute values must count as well.
        QTest::newRow("entity expanding past the limit")
            << "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><r a=\"&e;\">"
                + QByteArray("&e;").repeated(int(BoundedXml::kMaxBytes / 4000)) + "</r>"
            << V::TooLarge;
    }
    void verdicts()
    {
        QFETCH(QByteArray, content);
        QString reason;
        QTEST(BoundedXml::check(content, &reason), "verdict");
        QFETCH(BoundedXml::Verdict, verdict);
        // A reason is given exactly when the document is refused.
        QCOMPARE(reason.isEmpty(), verdict == BoundedXml::Verdict::Accepted);
    }

    // A compressed document is inflated no further than one byte past the limit, whatever it
    // would grow to; plain content passes as it is and broken compressed content gives nothing.
    void inflatingStopsPastTheLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray document = "<svg>" + QByteArray(1000, ' ') + "</svg>";
        QTest::newRow("plain") << document << document;
        QTest::newRow("compressed") << gzipped(document) << document;
        // The test's limit is 2000, so 3000 blanks come back as 2001.
        QTest::newRow("compressed past the limit")
            << gzipped(QByteArray(3000, ' ')) << QByteArray(2001, ' ');
        // A stream that ends early yields nothing, not the part that could be unpacked.
        QTest::newRow("cut short") << gzipped(document).left(20) << QByteArray();
    }
    void inflatingStopsPastTheLimit()
    {
        QFETCH(QByteArray, content);
        QTEST(BoundedXml::inflatedBounded(content, 2000), "expected");
    }

    void readingStopsPastTheLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("read");
        QTest::newRow("small file") << qint64(10) << qint64(10);
        QTest::newRow("at the limit") << BoundedXml::kMaxBytes << BoundedXml::kMaxBytes;
        QTest::newRow("far over the limit")
            << BoundedXml::kMaxBytes * 2 << BoundedXml::kMaxBytes + 1;
    }
    void readingStopsPastTheLimit()
    {
        QFETCH(qint64, size);
        QTemporaryFile file;
        QVERIFY(file.open());
        // Resizing gives the file its length without writing the content; reading does not care
        // what the bytes are.
        QVERIFY(file.resize(size));
        QVERIFY(file.seek(0));
        QTEST(qint64(BoundedXml::readBounded(file).size()), "read");
    }
};

QTEST_GUILESS_MAIN(TestBoundedXml)
#include "tst_boundedxml.moc"
