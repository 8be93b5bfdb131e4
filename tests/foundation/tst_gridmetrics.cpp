/*
 * Checks the helpers that size a thumbnail grid and its folder pane, along with small file helpers
 * for picture suffixes, SHA-1 digests and path keys. One fake store, a settings object built on it
 * and one fake shell live for the whole class; tests that need them wire them through a scoped
 * guard. Some state in the tested code outlives a single test: the suffix set, the kept cell size
 * and the DPI factor. The first suffix test therefore has to run before the table-driven one, and
 * tests that change the factor set it back to 1.0.
 */
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "platform/suite/DpiScale.h"
#include "support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace MultiHelper;
using platform::SettingsScope;

namespace {
// Full store paths, because the tests write to the fake store directly. They have to match what
// the tested code reads, or the written values would go unnoticed.
const QString kScaleKey = QStringLiteral("6.0/plugins/photo/lumigrid/scale");
const QString kListWidthKey = QStringLiteral("6.0/plugins/photo/lumigrid/listWidth");
} // namespace

class TestGridMetrics : public QObject
{
    Q_OBJECT

private:
    platform::FakeSettingsStore m_store;
    // Lent to the shell as a raw pointer. The store it is built on is declared first and so is
    // destroyed after it.
    std::unique_ptr<PSettings> m_settings;
    FakeShell m_shell;

    // The bundle points at m_shell, so a test can change the fake after wiring and the tested code
    // sees the change.
    HelperServices services()
    {
        HelperServices wired;
        wired.shell = &m_shell;
        return wired;
    }

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        m_settings = std::make_unique<PSettings>(m_store);
        m_shell.settingsObject = m_settings.get();
    }
    void cleanupTestCase() { setDpiScaleFactorOverride(0); }

    // Runs first: nothing in the process has asked for the suffixes before.
    void supportedSuffixesWaitForTheRegistry()
    {
        const QString picture = QStringLiteral("/pics/A.JPG");
        QVERIFY(!isSupportedImageFile(picture));
        {
            ScopedHelperServices wired(services());
            // Wired services without a registry still give no match, and this miss must not be
            // kept: the same call succeeds once the registry is there.
            QVERIFY(!isSupportedImageFile(picture));
            m_shell.hasRegistry = true;
            // The bare "*" names no suffix. Had it entered the set as an empty one, "/pics/a." in
            // supportedSuffixes() could count as a picture.
            m_shell.filters = QStringList { "*.jpg", "*.png", "*" };
            QVERIFY(isSupportedImageFile(picture));
            // Once built the set is kept, whatever the registry says later.
            m_shell.filters = QStringList { "*.gif" };
            QVERIFY(isSupportedImageFile(QStringLiteral("b.png")));
            QVERIFY(!isSupportedImageFile(QStringLiteral("b.gif")));
        }
        QVERIFY(isSupportedImageFile(picture));
    }

    // The rows rely on the jpg and png set left by supportedSuffixesWaitForTheRegistry(), as no
    // services are wired here. Qt Test runs slots in the order of declaration, so moving this test
    // up would fail the rows that expect true.
    void supportedSuffixes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("supported");
        QTest::newRow("capital suffix") << "/pics/A.JPG" << true;
        QTest::newRow("no dot") << "/pics/jpg" << false;
        QTest::newRow("dot in the folder only") << "/pics.jpg/readme" << false;
        QTest::newRow("last suffix counts") << "/pics/a.jpg.txt" << false;
        QTest::newRow("trailing dot") << "/pics/a." << false;
        QTest::newRow("hidden file named like a suffix") << "/pics/.png" << true;
    }
    void supportedSuffixes()
    {
        QFETCH(QString, path);
        QTEST(isSupportedImageFile(path), "supported");
    }

    // The small size fits the lesser of the cell and 116: 88 stays 88, while 128 and 221 both give
    // 116.
    void cellSizeFromTheSetting_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("small");
        QTest::newRow("index 0") << 0 << 88 << 88;
        QTest::newRow("index 1") << 1 << 128 << 116;
        QTest::newRow("index 2") << 2 << 221 << 116;
        QTest::newRow("index 5 counts as 0") << 5 << 88 << 88;
        QTest::newRow("negative index counts as 0") << -1 << 88 << 88;
    }
    void cellSizeFromTheSetting()
    {
        QFETCH(int, index);
        ScopedHelperServices wired(services());
        m_store.setValue(SettingsScope::User, kScaleKey, index);
        // Zero drops the kept size, so the next call reads the setting again instead of returning
        // the previous row's size.
        setCachedThumbnailCellSize(0);
        QTEST(thumbnailCellSize(), "cell");
        QTEST(smallThumbnailSize(), "small");
    }

    void cellSizeIsKept()
    {
        ScopedHelperServices wired(services());
        m_store.setValue(SettingsScope::User, kScaleKey, 2);
        setCachedThumbnailCellSize(0);
        QCOMPARE(thumbnailCellSize(), 221);
        // Counted after the first read, so the equality at the end shows that neither the store
        // change nor the size set by hand led to another read.
        const int reads = m_store.readCount(SettingsScope::User, kScaleKey);
        m_store.setValue(SettingsScope::User, kScaleKey, 0);
        QCOMPARE(thumbnailCellSize(), 221);
        setCachedThumbnailCellSize(128);
        QCOMPARE(thumbnailCellSize(), 128);
        QCOMPARE(m_store.readCount(SettingsScope::User, kScaleKey), reads);
    }

    void cellSizeScalesTruncated()
    {
        setCachedThumbnailCellSize(221);
        setDpiScaleFactorOverride(1.5);
        QCOMPARE(thumbnailCellSize(), 331); // 331.5
        // The limit of 116 is scaled too: 116 * 1.5 = 174.
        QCOMPARE(smallThumbnailSize(), 174);
        setDpiScaleFactorOverride(1.0);
    }

    // The gap is 6 pixels times the factor. Columns are (length + gap) / (cell + gap) rounded down
    // but at least 1; cells are the same quotient rounded up. The spacing divides what the columns
    // leave free among the spaces between them.
    void grid_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("cells");
        // 1006 / 134 = 7.5: seven columns, (1000 - 896) / 6 = 17.3 between them.
        QTest::newRow("width 1000") << 1.0 << 1000 << 128 << 7 << 17 << 8;
        // 56 / 134 holds no whole column, yet the count stays at 1. A single column has no space
        // beside it to fill, hence spacing 0.
        QTest::newRow("narrower than a cell") << 1.0 << 50 << 128 << 1 << 0 << 1;
        // 268 is twice 134.
        QTest::newRow("exact multiple") << 1.0 << 262 << 128 << 2 << 6 << 2;
        // 269 / 134 is just above 2: still two columns, but a third cell is needed to cover the
        // length.
        QTest::newRow("one pixel over") << 1.0 << 263 << 128 << 2 << 7 << 3;
        // Rounding 6 / 134 up would give one cell, so a length of 0 needs its own case.
        QTest::newRow("no length") << 1.0 << 0 << 128 << 1 << 0 << 0;
        // gap 9: 1009 / 137 = 7.36.
        QTest::newRow("factor 1.5") << 1.5 << 1000 << 128 << 7 << 17 << 8;
        // gap 7.5: the spans 270.5 and 135.5 truncate to an exact multiple, but 270.5 / 135.5
        // is just below 2; one cell would leave 135 pixels uncovered.
        QTest::newRow("factor 1.25 exact spans") << 1.25 << 263 << 128 << 1 << 0 << 2;
        // gap 12: 140 / 140 exactly.
        QTest::newRow("factor 2 exact") << 2.0 << 128 << 128 << 1 << 0 << 1;
    }
    void grid()
    {
        QFETCH(qreal, factor);
        QFETCH(int, length);
        QFETCH(int, cell);
        setDpiScaleFactorOverride(factor);
        QTEST(gridColumnCount(length, cell), "columns");
        QTEST(gridColumnSpacing(length, cell), "spacing");
        QTEST(gridCellsForLength(length, cell), "cells");
        setDpiScaleFactorOverride(1.0);
    }

    // A negative cell argument selects the kept thumbnail cell, here 128, so the results equal
    // those of grid_data() for lengths 1000 and 263.
    void negativeCellIsTheThumbnailCell()
    {
        setCachedThumbnailCellSize(128);
        QCOMPARE(gridColumnCount(1000, -1), 7);
        QCOMPARE(gridColumnSpacing(1000, -5), 17);
        QCOMPARE(gridCellsForLength(263, -1), 3);
    }

    // The divisor comes first: 7 over 3 rounds up to 3. A divisor of 0 yields 1 instead of
    // dividing.
    void ceilDivision_data()
    {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("divisor 0") << 0 << 7 << 1;
        QTest::newRow("remainder") << 3 << 7 << 3;
        QTest::newRow("exact") << 3 << 6 << 2;
        QTest::newRow("nothing to divide") << 3 << 0 << 0;
    }
    void ceilDivision()
    {
        QFETCH(int, divisor);
        QFETCH(int, value);
        QTEST(ceilDivide(divisor, value), "result");
    }

    // 130 is returned while a link from the services over window and view to the pane is absent.
    // dirListPaneWidth() takes the larger of saved and current width, 170 over 150 and then 190
    // over 170, capped at a third of the window width: 600 / 3 = 200, and 601 / 3 truncates to 200
    // as well.
    void paneWidth()
    {
        QCOMPARE(dirListPaneCurrentWidth(), 130);
        ScopedHelperServices wired(services());
        FakeMultiWindow window;
        FakePhotoView view;
        FakeDirListPane pane;
        m_shell.window = &window;
        m_shell.windowSize = QSize(600, 400);
        QCOMPARE(dirListPaneCurrentWidth(), 130);
        window.view = &view;
        QCOMPARE(dirListPaneCurrentWidth(), 130);
        view.pane = &pane;
        pane.width = 150;
        QCOMPARE(dirListPaneCurrentWidth(), 150);

        m_store.setValue(SettingsScope::User, kListWidthKey, 170);
        QCOMPARE(dirListPaneWidth(), 170);
        pane.width = 190;
        QCOMPARE(dirListPaneWidth(), 190);
        m_store.setValue(SettingsScope::User, kListWidthKey, 300);
        QCOMPARE(dirListPaneWidth(), 200);
        m_shell.windowSize = QSize(601, 400);
        QCOMPARE(dirListPaneWidth(), 200);
        // The window is local to this test, so the shared shell must let go of it before the test
        // returns.
        m_shell.window = nullptr;
    }

    // 4294967296 is 2^32 and passes, so parsing must use more than 32 bits; a value that overflows
    // 64 bits counts as not positive.
    void positiveNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("positive");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-5" << false;
        QTest::newRow("trailing letter") << "12a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("hexadecimal") << "0x10" << false;
        QTest::newRow("plain") << "42" << true;
        QTest::newRow("beyond 32 bits") << "4294967296" << true;
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << false;
    }
    void positiveNumbers()
    {
        QFETCH(QString, text);
        QTEST(isPositiveNumber(text), "positive");
    }

    void sha1OfFiles()
    {
        QTemporaryDir dir;
        // The QFile closes when the lambda returns, which flushes the bytes before the returned
        // path is hashed.
        const auto write = [&dir](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        QCOMPARE(fileSha1Hex(write(QStringLiteral("empty"), QByteArray())),
                 QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
        QCOMPARE(fileSha1Hex(write(QStringLiteral("abc"), QByteArrayLiteral("abc"))),
                 QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
        const QByteArray large(3 * 1024 * 1024 + 7, 'x');
        QCOMPARE(
            fileSha1Hex(write(QStringLiteral("large"), large)),
            QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Sha1).toHex()));
        // Content over several read blocks, ending part-way through one, against coreutils.
        QByteArray random(2 * 256 * 1024 + 4099, Qt::Uninitialized);
        // fillRange() writes 4-byte words, and 528387 bytes leave 3 over that keep whatever they
        // held. Their value does not matter, since both digests are taken from the same file.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                              random.size() / 4);
        const QString randomFile = write(QStringLiteral("random"), random);
        QProcess sha1sum;
        sha1sum.start(QStringLiteral("sha1sum"), { randomFile });
        QVERIFY(sha1sum.waitForFinished(30000));
        QCOMPARE(sha1sum.exitCode(), 0);
        // sha1sum prints the 40 hex digits first and the file name after them.
        QCOMPARE(fileSha1Hex(randomFile),
                 QString::fromLatin1(sha1sum.readAllStandardOutput().left(40)));
        QCOMPARE(fileSha1Hex(dir.filePath(QStringLiteral("missing"))), QString());
        QCOMPARE(fileSha1Hex(dir.path()), QString());
        // A FIFO would hold the reader until some writer appears.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        QCOMPARE(fileSha1Hex(dir.filePath(QStringLiteral("pipe"))), QString());
    }

    // Keys are lower-cased and cleaned, so different spellings of one path compare equal. Paths
    // that differ in case alone share a key as well.
    void pathKeys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("case") << "/Pics/A.JPG"
                              << "/pics/a.jpg";
        QTest::newRow("doubled separators") << "/pics//a.jpg"
                                            << "/pics/a.jpg";
        QTest::newRow("dot parts") << "/pics/./x/../a.jpg"
                                   << "/pics/a.jpg";
        QTest::newRow("trailing separator") << "/pics/"
                                            << "/pics";
    }
    void pathKeys()
    {
        QFETCH(QString, path);
        QTEST(normalizedPathKey(path), "key");
    }
};

QTEST_MAIN(TestGridMetrics)
#include "tst_gridmetrics.moc"
