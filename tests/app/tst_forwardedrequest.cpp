/*
 * Checks the text and byte form in which one launch hands its request to a running window. Options
 * and a file become a command line, which is encoded as zero-terminated UTF-16 and decoded again
 * on the other side. The data tables pin down each step by itself, including cut-off and
 * unterminated input. The last test chains building, encoding, decoding and parsing, and expects
 * the same options and file to come out.
 */
#include "app/instance/ForwardedRequest.h"
#include "foundation/settings/CommandLineParsing.h"

#include <QTemporaryDir>
#include <QtTest>

class ForwardedRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void buildsText_data();
    void buildsText();
    void optionsFollowTableOrder();
    void encodesWithTerminatingZero_data();
    void encodesWithTerminatingZero();
    void decodeStopsAtFirstZero_data();
    void decodeStopsAtFirstZero();
    void receiverReadsTheRequestBack();
};

void ForwardedRequestTest::buildsText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QString() << QString() << QString() << QString();
    QTest::newRow("option only") << "tab"
                                 << "cloud" << QString() << "-tab=cloud";
    // The blank between options and file is there even when the options are empty, so the text
    // begins with it.
    QTest::newRow("file only: a blank first") << QString() << QString() << "/pics/a b.jpg"
                                              << " \"/pics/a b.jpg\"";
    QTest::newRow("option and file") << "src"
                                     << "photo_rightclick"
                                     << "/pics/a.jpg"
                                     << "-src=photo_rightclick \"/pics/a.jpg\"";
    QTest::newRow("value goes unquoted") << "src"
                                         << "a b" << QString() << "-src=a b";
}

void ForwardedRequestTest::buildsText()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QHash<QString, QString> options;
    // An empty key stands for a request without options, not for an option with an empty name.
    if (!key.isEmpty())
        options.insert(key, value);
    QCOMPARE(ForwardedRequest::buildText(options, file), expected);
}

void ForwardedRequestTest::optionsFollowTableOrder()
{
    // QHash promises no particular order, so the expected text is built by walking the same table
    // instead of being written out.
    QHash<QString, QString> options { { "k", "v" }, { "k2", "v2" } };
    QStringList expected;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        expected << QStringLiteral("-%1=%2").arg(it.key(), it.value());
    QCOMPARE(ForwardedRequest::buildText(options, QString()), expected.join(' '));
}

void ForwardedRequestTest::encodesWithTerminatingZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << "-tab=cloud";
    // The UTF-8 bytes are one character that takes two UTF-16 units, a surrogate pair. The text
    // has 4 + 2 + 5 = 11 units, which makes 24 bytes with the terminating zero.
    QTest::newRow("outside the BMP") << QString::fromUtf8("\"/p/\xF0\x9F\x93\xB7.jpg\"");
}

void ForwardedRequestTest::encodesWithTerminatingZero()
{
    QFETCH(QString, text);
    const QByteArray bytes = ForwardedRequest::encode(text);
    QCOMPARE(ForwardedRequest::kTag, quint32(0x1010));
    QCOMPARE(bytes.size(), (text.size() + 1) * 2);
    QCOMPARE(bytes.right(2), QByteArray(2, '\0'));
    // UTF-16 little-endian, unit by unit.
    for (int i = 0; i < text.size(); ++i) {
        // The low byte comes first: the unit 0xD83D must appear as 3D, then D8.
        QCOMPARE(quint8(bytes.at(2 * i)), quint8(text.at(i).unicode() & 0xff));
        QCOMPARE(quint8(bytes.at(2 * i + 1)), quint8(text.at(i).unicode() >> 8));
    }
    QCOMPARE(ForwardedRequest::decode(bytes), text);
}

void ForwardedRequestTest::decodeStopsAtFirstZero_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The length is given because the literal holds zeros, at which a plain C string would end.
    // The eight bytes are the units a, b, 0 and c, and what follows the zero unit is dropped.
    QTest::newRow("zero in the middle") << QByteArray("a\0b\0\0\0c\0", 8) << "ab";
    QTest::newRow("no zero at all") << QByteArray("a\0b\0", 4) << "ab";
    // Three bytes hold one whole unit; the lone last byte can't form another and is ignored.
    QTest::newRow("odd trailing byte") << QByteArray("a\0b", 3) << "a";
    QTest::newRow("empty") << QByteArray() << QString();
}

void ForwardedRequestTest::decodeStopsAtFirstZero()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(ForwardedRequest::decode(bytes), expected);
}

void ForwardedRequestTest::receiverReadsTheRequestBack()
{
    // What the running window does with the text: options and the first file come back, also
    // for a file whose absolute path opens the text.
    QTemporaryDir dir;
    // The replacement runs over the whole path and leaves "a _quoted_ name.jpg" as the name:
    // blanks stay in, but no quote can clash with the ones buildText puts around the file.
    const QString file = dir.filePath("a \"quoted\" name.jpg").replace('"', '_');
    QFile touch(file);
    QVERIFY(touch.open(QIODevice::WriteOnly));
    touch.close();
    // Without an option the text starts with the blank and the quoted path; with one, the option
    // comes before them.
    for (const bool withOption : { false, true }) {
        QHash<QString, QString> options;
        if (withOption)
            options.insert("src", "photo_rightclick");
        const QString text = ForwardedRequest::decode(
            ForwardedRequest::encode(ForwardedRequest::buildText(options, file)));
        QHash<QString, QString> parsed;
        QStringList files;
        MultiHelper::parseCommandLine(text, &parsed, &files);
        // For the run without options this also shows that no part of the path was taken for an
        // option.
        QCOMPARE(parsed, options);
        QCOMPARE(files, QStringList { file });
    }
}

QTEST_GUILESS_MAIN(ForwardedRequestTest)
#include "tst_forwardedrequest.moc"
