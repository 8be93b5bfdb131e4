/*
 * Exercises the store that keeps one picture in anonymous shared memory and copies it in and out
 * through mapped windows of limited size. A fake wraps the system's memory: real blocks do the
 * work, while the wrapper counts creations, maps and unmaps and can make one of them fail. The
 * tests write generated pictures, read them back and compare them byte for byte, then check the
 * counters to see that each window was released. The header tests map the block directly and alter
 * the stored fields between write and read.
 */
#include "foundation/helpers/PhotoAnonymousSharedMem.h"
#include "foundation/helpers/PhotoAnonymousSharedMemPrivate.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LogFile.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <QtEndian>
#include <cerrno>
#include <cstring>

namespace {

// The system's memory, with counts of what the store asked for and failures on request.
class FakeMemory : public platform::AnonymousMemory
{
public:
    // Forwards to a real block and reports each map and unmap to the owner. It holds the owner by
    // reference, so the FakeMemory must outlive the store; the tests declare it first for that
    // reason.
    class Block : public platform::AnonymousMemoryBlock
    {
    public:
        Block(FakeMemory &owner, std::unique_ptr<platform::AnonymousMemoryBlock> real)
            : m_owner(owner)
            , m_real(std::move(real))
        {
        }
        int token() const override { return m_real->token(); }
        qint64 size() const override { return m_real->size(); }
        void *mapWindow(qint64 offset, qint64 length, bool writable, int &error) override
        {
            // The counter includes the failing call, so after a failure it is one ahead of the
            // windows really mapped. With failMapAt at 1 the first call succeeds and the second
            // fails.
            if (m_owner.mapCalls++ == m_owner.failMapAt) {
                error = ENOMEM;
                return nullptr;
            }
            // Noted only for calls let through, so the list holds no length for a failure made on
            // request.
            m_owner.windowLengths << length;
            return m_real->mapWindow(offset, length, writable, error);
        }
        void unmapWindow(void *view, qint64 offset, qint64 length) override
        {
            ++m_owner.unmapCalls;
            m_real->unmapWindow(view, offset, length);
        }

    private:
        FakeMemory &m_owner;
        std::unique_ptr<platform::AnonymousMemoryBlock> m_real;
    };

    std::unique_ptr<platform::AnonymousMemoryBlock> create(qint64 size, int &error) override
    {
        ++createCalls;
        // Recorded before the failure switch is looked at, so refused requests count too.
        lastCreatedSize = size;
        if (failCreate) {
            error = ENOMEM;
            return nullptr;
        }
        auto real = platform::AnonymousMemory::system().create(size, error);
        if (!real)
            return nullptr;
        auto block = std::make_unique<Block>(*this, std::move(real));
        // A plain pointer to a block the caller owns: it is valid only until the store lets go of
        // that block.
        lastBlock = block.get();
        return block;
    }

    bool failCreate = false;
    // Index of the map call to fail, counted from 0; the counter never reaches -1, so by default
    // none fails.
    int failMapAt = -1;
    int createCalls = 0;
    int mapCalls = 0;
    int unmapCalls = 0;
    qint64 lastCreatedSize = 0;
    QVector<qint64> windowLengths;
    platform::AnonymousMemoryBlock *lastBlock = nullptr;
};

// Builds a picture of repeatable noise: the seed comes from the size alone, so 500 x 400 always
// starts from 15900. The bytes between the end of a row's pixels and the next row are filled as
// well, because the comparison covers them. Indexed pixels may exceed a small colour table, which
// does no harm as they are only compared as bytes.
QImage noisyPicture(int width, int height, QImage::Format format, int colours)
{
    QImage picture(width, height, format);
    QRandomGenerator generator(quint32(width * 31 + height));
    uchar *bits = picture.bits();
    for (qsizetype i = 0; i < picture.sizeInBytes(); ++i)
        bits[i] = uchar(generator.bounded(256));
    if (colours > 0) {
        QVector<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table << qRgba(i, 255 - i, (i * 7) & 0xff, 255 - (i & 0x0f));
        picture.setColorTable(table);
    }
    return picture;
}

// Size of a picture in the store: a 40 byte header, 4 bytes per colour table entry and the pixel
// rows with their padding. An Indexed8 picture of 10 x 10 with 16 colours takes 40 + 64 + 120 =
// 224 bytes, as its rows are padded to 12.
qint64 storedBytes(const QImage &picture)
{
    return 40 + 4 * qint64(picture.colorTable().size()) + picture.sizeInBytes();
}

// Compares raw memory, including row padding, so both pictures need the same line length. A failed
// check returns only from this helper; the calling test is marked failed but runs on.
void compareExactly(const QImage &actual, const QImage &expected)
{
    QCOMPARE(actual.format(), expected.format());
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual.colorTable(), expected.colorTable());
    QCOMPARE(actual.sizeInBytes(), expected.sizeInBytes());
    QVERIFY(std::memcmp(actual.constBits(), expected.constBits(), size_t(expected.sizeInBytes()))
            == 0);
}

} // namespace

class TestPageFileStore : public QObject
{
    Q_OBJECT

private:
    platform::FakeSettingsStore m_settings;

private slots:
    void initTestCase()
    {
        // The staged log library, with the store's information lines switched on.
        m_settings.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                            QStringLiteral(PHOTO_STAGE_DIR));
        platform::SettingsStore::setInstance(&m_settings);
        // The temporary settings object writes its value out when it is destroyed at the end of
        // this statement, before the first log call of the tests.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "talmere", "Vedevu")
            .setValue("zoalog/level", 3);
    }
    void cleanupTestCase() { platform::SettingsStore::setInstance(nullptr); }

    void roundTrip_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("windows");
        // 500 x 400 x 4 bytes plus the header make 800040, which leaves 275752 after one full
        // window.
        QTest::newRow("200000 ARGB pixels in windows of 524288 and 275752")
            << noisyPicture(500, 400, QImage::Format_ARGB32, 0) << 2;
        // 1001 pixels take 3003 bytes, padded to 3004 per row. A window's end doesn't fall on a
        // row's end, so rows must be copied in pieces.
        QTest::newRow("padded RGB888 rows across windows mid-row")
            << noisyPicture(1001, 700, QImage::Format_RGB888, 0) << 5;
        QTest::newRow("indexed with 256 colours")
            << noisyPicture(1000, 1000, QImage::Format_Indexed8, 256) << 2;
        // 33 one-bit pixels need 5 bytes, padded to 8: nine rows, two colours and the header are
        // 120 bytes in one window.
        QTest::newRow("mono with 2 colours") << noisyPicture(33, 9, QImage::Format_Mono, 2) << 1;
        QTest::newRow("one pixel") << noisyPicture(1, 1, QImage::Format_Grayscale8, 0) << 1;
    }
    void roundTrip()
    {
        QFETCH(QImage, picture);
        QFETCH(int, windows);
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        QVERIFY(store.write(picture));
        QCOMPARE(memory.mapCalls, windows);
        QCOMPARE(memory.lastCreatedSize, storedBytes(picture));
        const qint64 window = PhotoAnonymousSharedMemPrivate::kWindowBytes;
        // All windows but the last are full; the last holds the remainder. Header, colour table
        // and pixels are counted as one run of bytes.
        QVector<qint64> expectedWindows(windows - 1, window);
        expectedWindows << storedBytes(picture) - (windows - 1) * window;
        QCOMPARE(memory.windowLengths, expectedWindows);
        QImage out;
        QVERIFY(store.read(out));
        compareExactly(out, picture);
        // Writing maps each window once; reading maps the header first and then all windows again.
        // Two windows therefore give 2 + 1 + 2 = 5 calls.
        QCOMPARE(memory.mapCalls, 2 * windows + 1);
        QCOMPARE(memory.unmapCalls, memory.mapCalls);
        // Skips the lengths of the write and the one header window, leaving those of the read.
        QCOMPARE(memory.windowLengths.mid(windows + 1), expectedWindows);

        // A second read must give the same picture, as reading does not use up the stored one.
        QImage again;
        QVERIFY(store.read(again));
        compareExactly(again, picture);
    }

    // Decoders may hand over pictures whose rows carry padding beyond Qt's own line length; the
    // stored picture must read back with the same pixels all the same.
    void paddedRowsReadBack()
    {
        const QImage source = noisyPicture(101, 37, QImage::Format_RGB888, 0);
        // 101 pixels take 303 bytes, which Qt pads to 304; the extra 64 make rows of 368 bytes.
        // The filler 0x7f would turn up in the result if rows were copied without regard to the
        // line length.
        const int paddedLine = source.bytesPerLine() + 64;
        QByteArray rows(paddedLine * source.height(), '\x7f');
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(rows.data() + y * paddedLine, source.constScanLine(y),
                        size_t(source.bytesPerLine()));
        // This constructor does not copy the pixels, so the buffer must outlive the picture.
        const QImage padded(reinterpret_cast<const uchar *>(rows.constData()), source.width(),
                            source.height(), paddedLine, source.format());
        QCOMPARE(padded.bytesPerLine(), paddedLine);
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        QVERIFY(store.write(padded));
        QImage out;
        QVERIFY(store.read(out));
        // Compared with the source and not the padded picture, since the one read back has Qt's
        // own line length.
        compareExactly(out, source);
    }

    void handlesShareOneStore()
    {
        FakeMemory memory;
        PhotoAnonymousSharedMem first(memory);
        // Copying the handle copies no picture: what is written through one is read through the
        // other.
        PhotoAnonymousSharedMem second = first;
        const QImage picture = noisyPicture(64, 48, QImage::Format_ARGB32_Premultiplied, 0);
        QVERIFY(first.write(picture));
        QImage out;
        QVERIFY(second.read(out));
        compareExactly(out, picture);
    }

    void nullPictureIsRefused_data()
    {
        QTest::addColumn<QImage>("refused");
        QTest::newRow("default") << QImage();
        QTest::newRow("zero size") << QImage(0, 0, QImage::Format_ARGB32);
    }
    void nullPictureIsRefused()
    {
        QFETCH(QImage, refused);
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        QVERIFY(!store.write(refused));
        QVERIFY(!store.hasMapping());
        // A refused write must also leave a picture stored earlier readable.
        const QImage earlier = noisyPicture(10, 10, QImage::Format_RGB32, 0);
        QVERIFY(store.write(earlier));
        QVERIFY(!store.write(refused));
        QImage out;
        QVERIFY(store.read(out));
        compareExactly(out, earlier);
    }

    void capacityOnlyGrows()
    {
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        const QImage small = noisyPicture(10, 10, QImage::Format_Indexed8, 16);
        const QImage large = noisyPicture(300, 200, QImage::Format_ARGB32, 0);
        QVERIFY(store.write(small));
        QCOMPARE(store.capacity(), storedBytes(small));
        QVERIFY(store.write(large));
        // The small picture needs 224 bytes and the large one 240040, so the second write needs a
        // new block.
        QCOMPARE(memory.createCalls, 2);
        QCOMPARE(store.capacity(), storedBytes(large));
        QVERIFY(store.write(small));
        // Going back to the small picture reuses the large block, and the capacity stays at
        // 240040. The read must then go by the header and not by the capacity.
        QCOMPARE(memory.createCalls, 2);
        QCOMPARE(store.capacity(), storedBytes(large));
        QImage out;
        QVERIFY(store.read(out));
        compareExactly(out, small);
    }

    void failedCreationReportsFailure()
    {
        FakeMemory memory;
        memory.failCreate = true;
        PhotoAnonymousSharedMemPrivate store(memory);
        QVERIFY(!store.write(noisyPicture(8, 8, QImage::Format_RGB32, 0)));
        QVERIFY(!store.hasMapping());
        // Starts with a picture of its own so that a failed read which touched it would be
        // noticed.
        QImage out = noisyPicture(2, 2, QImage::Format_RGB32, 0);
        const QImage before = out;
        QVERIFY(!store.read(out));
        compareExactly(out, before);
    }

    void failedExpansionDropsTheMapping()
    {
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        QVERIFY(store.write(noisyPicture(8, 8, QImage::Format_RGB32, 0)));
        memory.failCreate = true;
        // 296 bytes are mapped and 25640 are needed, so the write has to ask for a new block and
        // fails. The old picture is given up with it.
        QVERIFY(!store.write(noisyPicture(80, 80, QImage::Format_RGB32, 0)));
        QVERIFY(!store.hasMapping());
        QImage out;
        QVERIFY(!store.read(out));
        QVERIFY(out.isNull());
        // The failure is not lasting: the next write creates a block afresh.
        memory.failCreate = false;
        const QImage next = noisyPicture(4, 4, QImage::Format_RGB32, 0);
        QVERIFY(store.write(next));
        QVERIFY(store.read(out));
        compareExactly(out, next);
    }

    void failedWindowStopsTheCopy_data()
    {
        QTest::addColumn<bool>("duringWrite");
        QTest::addColumn<int>("failingWindow");
        QTest::newRow("write, first window") << true << 0;
        QTest::newRow("write, second window") << true << 1;
        QTest::newRow("read, header") << false << 0;
        // Reading maps the header as call 0 and the two windows as calls 1 and 2, so 2 is the
        // last.
        QTest::newRow("read, last window") << false << 2;
    }
    void failedWindowStopsTheCopy()
    {
        QFETCH(bool, duringWrite);
        QFETCH(int, failingWindow);
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        const QImage picture = noisyPicture(500, 400, QImage::Format_ARGB32, 0);
        if (!duringWrite) {
            QVERIFY(store.write(picture));
            // The counters start again here so that the failing index counts from the read and not
            // from the write before it.
            memory.mapCalls = 0;
            memory.unmapCalls = 0;
        }
        memory.failMapAt = failingWindow;
        QImage out = noisyPicture(3, 3, QImage::Format_RGB32, 0);
        const QImage before = out;
        QVERIFY(duringWrite ? !store.write(picture) : !store.read(out));
        // After a failed read the caller's picture is unchanged, even if earlier windows had been
        // copied.
        compareExactly(out, before);
        // All but the failed call were mapped, and each of those must have been unmapped on the
        // way out.
        QCOMPARE(memory.unmapCalls, memory.mapCalls - 1);
    }

    void unwrittenMappingReadsAsNullPicture()
    {
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        // Fresh anonymous memory is zero filled, so the header states a size of zero. That counts
        // as a successful read of a null picture, unlike a store without a mapping, where read
        // fails.
        QVERIFY(store.init(4096));
        QImage out = noisyPicture(3, 3, QImage::Format_RGB32, 0);
        QVERIFY(store.read(out));
        QVERIFY(out.isNull());
    }

    void oversizedMappingIsRefused()
    {
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        QVERIFY(!store.init(PhotoAnonymousSharedMemPrivate::kMaxBytes + 1));
        // The limit is checked before any memory is requested.
        QCOMPARE(memory.createCalls, 0);
        QVERIFY(!store.hasMapping());
    }

    // Width x height x 8 bytes wraps around 64 bits to exactly the stated byte count, which fits
    // the mapping: only overflow-checked arithmetic refuses this header.
    void overflowingHeaderIsRefused()
    {
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        // Provides a block of 1280040 bytes, so that the 537592 claimed below fit and the size
        // check against the mapping cannot be what refuses them.
        QVERIFY(store.write(noisyPicture(400, 400, QImage::Format_RGBA64, 0)));
        const qint64 wrappedBytes = 537552;
        QVERIFY(40 + wrappedBytes <= store.capacity());
        int error = 0;
        char *header = static_cast<char *>(memory.lastBlock->mapWindow(0, 40, true, error));
        QVERIFY(header);
        // Header fields: pixel bytes at 0, width at 8, height at 16, colour table bytes at 24,
        // format at 32. The two sides multiply to 2^61 + 67194; times 8 bytes per pixel this is
        // 2^64 + 537552, which wraps to 537552.
        qToLittleEndian<qint64>(wrappedBytes, header);
        qToLittleEndian<qint64>(2147437309, header + 8);
        qToLittleEndian<qint64>(1073764994, header + 16);
        qToLittleEndian<qint64>(0, header + 24);
        qToLittleEndian<qint32>(QImage::Format_RGBA64, header + 32);
        memory.lastBlock->unmapWindow(header, 0, 40);
        // Earlier refusals may already be in the log, so only the increase is checked. The message
        // shows which check refused the header.
        const int refusalsBefore = logFileText().count(QStringLiteral("header size err"));
        QImage out;
        QVERIFY(!store.read(out));
        QVERIFY(out.isNull());
        QCOMPARE(logFileText().count(QStringLiteral("header size err")), refusalsBefore + 1);
    }

    // A header claiming more pixel bytes than the picture holds must not make read overrun.
    void inconsistentHeaderIsRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<qint64>("value");
        // 2147483652 does not fit a signed 32-bit int; narrowed to one it would turn negative.
        QTest::newRow("pixel bytes above 2 GiB") << 0 << (qint64(1) << 31) + 4;
        QTest::newRow("pixel bytes past the mapping") << 0 << qint64(1 << 20);
        // 16 x 1000 indexed pixels need 16000 bytes, while the header still states 256.
        QTest::newRow("height without pixels") << 16 << qint64(1000);
        QTest::newRow("colour table past the mapping") << 24 << qint64(4 << 20);
        // Entries take 4 bytes each, so 6 is one and a half.
        QTest::newRow("colour table not whole entries") << 24 << qint64(6);
        QTest::newRow("unknown format") << 32 << qint64(999);
    }
    void inconsistentHeaderIsRefused()
    {
        QFETCH(int, field);
        QFETCH(qint64, value);
        FakeMemory memory;
        PhotoAnonymousSharedMemPrivate store(memory);
        // Stores 40 + 16 + 256 = 312 bytes, the valid state from which each row changes a single
        // field.
        QVERIFY(store.write(noisyPicture(16, 16, QImage::Format_Indexed8, 4)));
        int error = 0;
        char *header = static_cast<char *>(memory.lastBlock->mapWindow(0, 40, true, error));
        QVERIFY(header);
        // The format is the one 32-bit field tested; a 64-bit write here would also alter the 4
        // bytes after it.
        if (field == 32)
            qToLittleEndian<qint32>(qint32(value), header + field);
        else
            qToLittleEndian<qint64>(value, header + field);
        memory.lastBlock->unmapWindow(header, 0, 40);
        QImage out = noisyPicture(3, 3, QImage::Format_RGB32, 0);
        const QImage before = out;
        QVERIFY(!store.read(out));
        compareExactly(out, before);
    }
};

QTEST_GUILESS_MAIN(TestPageFileStore)
#include "tst_pagefilestore.moc"
