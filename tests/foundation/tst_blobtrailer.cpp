/*
 * Checks the two steps that protect cached blobs: a four-byte CRC-32 appended to the body, and a
 * scramble that changes the bytes in place and undoes itself when run again. The trailer is first
 * compared with known values and then tested against damage. The last test runs both steps
 * together in the order the cache needs.
 */
#include "foundation/helpers/CacheBlobTrailer.h"

#include <QTest>

class TestBlobTrailer : public QObject
{
    Q_OBJECT

private slots:
    void trailerOfKnownBytes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("trailer");
        // CRC-32 of no bytes is 0; of "123456789" it is the standard check value 0xCBF43926.
        QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("00000000");
        // The checksum is stored with its lowest byte first, so 0xCBF43926 ends the blob as 26 39
        // f4 cb.
        QTest::newRow("check value") << QByteArray("123456789") << QByteArray::fromHex("2639f4cb");
    }
    void trailerOfKnownBytes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, trailer);
        QByteArray blob = body;
        appendCrcTrailer(blob);
        QCOMPARE(blob, body + trailer);
        QVERIFY(hasValidCrcTrailer(blob));
    }

    void shortBlobsFail_data()
    {
        // Fewer than four bytes cannot hold a trailer. Zeros are the telling content, since four
        // of them form a valid blob with an empty body.
        QTest::addColumn<QByteArray>("blob");
        QTest::newRow("0 bytes") << QByteArray();
        QTest::newRow("1 byte") << QByteArray(1, '\0');
        QTest::newRow("3 bytes") << QByteArray(3, '\0');
    }
    void shortBlobsFail()
    {
        QFETCH(QByteArray, blob);
        QVERIFY(!hasValidCrcTrailer(blob));
    }

    void anyFlippedBitIsDetected()
    {
        QByteArray blob;
        for (int i = 0; i < 37; ++i)
            blob.append(char(i * 29 + 3));
        appendCrcTrailer(blob);
        QVERIFY(hasValidCrcTrailer(blob));
        // The loop also covers the trailer: 37 + 4 bytes of 8 bits give 328 damaged copies, each
        // with one wrong bit.
        for (int byte = 0; byte < blob.size(); ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray damaged = blob;
                damaged[byte] = char(damaged.at(byte) ^ (1 << bit));
                QVERIFY2(!hasValidCrcTrailer(damaged),
                         qPrintable(QStringLiteral("byte %1 bit %2").arg(byte).arg(bit)));
            }
        }
    }

    void scrambleIsItsOwnInverse()
    {
        QByteArray empty;
        scrambleClipBlob(empty);
        QVERIFY(empty.isEmpty());
        // The length is given because of the binary content; 32 takes in the 31 written characters
        // and the literal's terminating zero.
        QByteArray blob("\x89PNG\r\n\x1a\n and the rest of a tile", 32);
        const QByteArray original = blob;
        scrambleClipBlob(blob);
        QVERIFY(blob != original);
        scrambleClipBlob(blob);
        QCOMPARE(blob, original);
    }

    // Cache files on disk depend on the key: scrambling zeros shows it, repeating every 8 bytes.
    void scrambleKeyStaysFixed()
    {
        // Twenty bytes are two full repeats and half of a third, so a length that is no multiple
        // of 8 is covered too.
        QByteArray zeros(20, '\0');
        scrambleClipBlob(zeros);
        QCOMPARE(zeros, QByteArray::fromHex("e1963c5a482d7b0fe1963c5a482d7b0fe1963c5a"));
    }

    // The order the tile cache uses: scramble, trail, check, unscramble with the trailer on.
    void cachedTileRoundTrips()
    {
        const QByteArray tile = QByteArrayLiteral("\x89PNG\r\n\x1a\n....IEND");
        QByteArray blob = tile;
        scrambleClipBlob(blob);
        appendCrcTrailer(blob);
        QCOMPARE(blob.size(), tile.size() + 4);
        QVERIFY(hasValidCrcTrailer(blob));
        // This restores the tile but garbles the four trailer bytes, so the checksum must be
        // checked before it, and left() then drops them.
        scrambleClipBlob(blob);
        QCOMPARE(blob.left(tile.size()), tile);
    }
};

QTEST_GUILESS_MAIN(TestBlobTrailer)
#include "tst_blobtrailer.moc"
