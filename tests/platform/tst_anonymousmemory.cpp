/*
 * Tests creating an anonymous memory block and mapping windows of it. Bytes written through one
 * window must still be there when a second window maps the whole block after the first is gone.
 * The other cases ask for impossible ranges or an empty block and expect no result plus a nonzero
 * error.
 */
#include "platform/memory/AnonymousMemory.h"

#include <QTest>
#include <cstring>

class TestAnonymousMemory : public QObject
{
    Q_OBJECT

private slots:
    void windowsSeeTheSameBytes()
    {
        // Starts nonzero so that the later comparison with 0 proves create stored a result.
        int error = -1;
        // 12388 bytes is no multiple of 4096, so size() must report the requested size and not one
        // rounded up to 16384.
        auto block = platform::AnonymousMemory::system().create(3 * 4096 + 100, error);
        QVERIFY(block);
        QCOMPARE(error, 0);
        QCOMPARE(block->size(), qint64(3 * 4096 + 100));
        QVERIFY(block->token() >= 0);

        // An offset inside a page, spanning a page boundary.
        char *view = static_cast<char *>(block->mapWindow(4000, 200, true, error));
        QVERIFY(view);
        std::memcpy(view, "across the page", 15);
        block->unmapWindow(view, 4000, 200);

        const char *whole
            = static_cast<const char *>(block->mapWindow(0, block->size(), false, error));
        QVERIFY(whole);
        QCOMPARE(QByteArray(whole + 4000, 15), QByteArray("across the page"));
        // Bytes nobody wrote must read as zero.
        QCOMPARE(QByteArray(whole, 8), QByteArray(8, '\0'));
        block->unmapWindow(const_cast<char *>(whole), 0, block->size());
    }

    void badRequestsFail_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        // 4096 + 4097 = 8193, one byte more than the 8192-byte block holds.
        QTest::newRow("past the end") << qint64(4096) << qint64(4097);
        QTest::newRow("negative offset") << qint64(-1) << qint64(10);
        QTest::newRow("empty") << qint64(0) << qint64(0);
    }
    void badRequestsFail()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        int error = 0;
        auto block = platform::AnonymousMemory::system().create(8192, error);
        QVERIFY(block);
        QVERIFY(!block->mapWindow(offset, length, true, error));
        QVERIFY(error != 0);
    }

    void emptyBlockIsRefused()
    {
        int error = 0;
        QVERIFY(!platform::AnonymousMemory::system().create(0, error));
        QVERIFY(error != 0);
    }
};

QTEST_GUILESS_MAIN(TestAnonymousMemory)
#include "tst_anonymousmemory.moc"
