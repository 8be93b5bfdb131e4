/*
 * Holds the table of picture formats to its contract: look-ups by suffix and by code, the filter
 * texts built from it, and the free functions that sort codes into families and decoders. Tests
 * that need the table build their own ImageFormats, so none depends on another having run. Their
 * numbers hang together: codes run from 0 to 46 and code 35 has no record, which leaves 46
 * records. A miss comes in two forms: an unknown suffix or an out-of-range code gives the fallback
 * record with code -1, while code 35 gives null.
 */
#include "image/formats/ImageFormats.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <vector>

class TestImageFormats : public QObject
{
    Q_OBJECT

private slots:
    void formatForSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("code");
        QTest::newRow("lower case") << "jpg" << 1;
        QTest::newRow("upper case") << "JPG" << 1;
        QTest::newRow("mixed case") << "Jpg" << 1;
        QTest::newRow("wap keeps its own code") << "wap" << 42;
        QTest::newRow("wbmp keeps its own code") << "WBMP" << 41;
        QTest::newRow("last code") << "qoi" << 46;
        QTest::newRow("empty suffix") << "" << -1;
        // The look-up expects the bare suffix; a leading dot is not stripped, so this misses just
        // as an unlisted suffix does.
        QTest::newRow("suffix with its dot") << ".jpg" << -1;
        QTest::newRow("unlisted suffix") << "pdf" << -1;
    }
    void formatForSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(int, code);
        ImageFormats formats;
        const ImageFormat *format = formats.formatForSuffix(suffix);
        // A miss still yields a record, which lets callers read its code without testing for null.
        QVERIFY(format);
        QCOMPARE(format->code, code);
        // Pointers are compared here: a miss must return the one fallback object, with no
        // description, suffixes or flags in it, and not some other record whose code happens to be
        // -1.
        if (code == -1) {
            QCOMPARE(format, formats.fallbackFormat());
            QVERIFY(format->description.isEmpty());
            QVERIFY(format->suffixes.isEmpty());
            QCOMPARE(format->flags, 0);
        }
    }

    void formatForCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<int>("expectedCode");
        QTest::newRow("first") << 0 << false << 0;
        // The null result skips the code comparison, so the 0 in the last column is only a filler.
        QTest::newRow("retired 35") << 35 << true << 0;
        QTest::newRow("last") << 46 << false << 46;
        QTest::newRow("past the table") << 47 << false << -1;
        QTest::newRow("negative") << -1 << false << -1;
        // The lowest int there is. It has no positive counterpart, so a range check that negated
        // the code would overflow on it.
        QTest::newRow("very negative") << int(0x80000000) << false << -1;
    }
    void formatForCode()
    {
        QFETCH(int, code);
        QFETCH(bool, isNull);
        QFETCH(int, expectedCode);
        ImageFormats formats;
        const ImageFormat *format = formats.formatForCode(code);
        // Null is settled first; only then may the record be read, and the null row ends here.
        QCOMPARE(format == nullptr, isNull);
        if (format)
            QCOMPARE(format->code, expectedCode);
    }

    void everySuffixMapsBackToItsRecord()
    {
        ImageFormats formats;
        QSet<QString> seen;
        // Visits the whole table. Gaps are skipped without complaint inside the loop, and the
        // count after it is what catches a gap too many.
        for (int code = 0; code < ImageFormats::kTableSize; ++code) {
            const ImageFormat *format = formats.formatForCode(code);
            if (!format)
                continue;
            QCOMPARE(format->code, code);
            QCOMPARE(format->suffixes.size(), 1);
            const QString suffix = format->suffixes.first();
            // Two records sharing a suffix would make the look-up by suffix ambiguous.
            QVERIFY2(!seen.contains(suffix), qPrintable(suffix));
            seen.insert(suffix);
            QCOMPARE(suffix, suffix.toLower());
            // Both look-ups must reach the same object, so comparing pointers also rules out an
            // equal copy.
            QCOMPARE(formats.formatForSuffix(suffix), format);
        }
        // 47 slots less the empty one at 35.
        QCOMPARE(seen.size(), 46);
    }

    void flags_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("flags");
        QTest::newRow("bmp saves") << "bmp" << int(ImageFormat::CanSave);
        QTest::newRow("jfif saves and scales")
            << "jfif" << int(ImageFormat::CanSave | ImageFormat::CanDecodeScaled);
        QTest::newRow("gif animates only") << "gif" << int(ImageFormat::CanAnimate);
        QTest::newRow("webp animates only") << "webp" << int(ImageFormat::CanAnimate);
        QTest::newRow("xpm saves") << "xpm" << int(ImageFormat::CanSave);
        QTest::newRow("png saves, no scaled decode") << "png" << int(ImageFormat::CanSave);
        QTest::newRow("heic nothing") << "heic" << 0;
    }
    void flags()
    {
        QFETCH(QString, suffix);
        QFETCH(int, flags);
        ImageFormats formats;
        // The comparison is exact, so a flag too many fails just as a missing one does. The
        // pointer needs no test, because a miss would give the fallback record.
        QCOMPARE(formats.formatForSuffix(suffix)->flags, flags);
    }

    void nameFiltersFollowBuildingOrder()
    {
        ImageFormats formats;
        const QStringList filters = formats.nameFilters();
        QCOMPARE(filters.size(), 46);
        QCOMPARE(filters.first(), QStringLiteral("*.bmp"));
        QCOMPARE(filters.last(), QStringLiteral("*.qoi"));
        QVERIFY(filters.indexOf("*.wap") >= 0);
        // In this list wap stands before wbmp. The dot-suffix list and the open-file filter have
        // wbmp first, in line with their codes 41 and 42, so the two orders must not be merged.
        QCOMPARE(filters.indexOf("*.wbmp"), filters.indexOf("*.wap") + 1);
        QCOMPARE(filters.indexOf("*.wbm"), filters.indexOf("*.wbmp") + 1);
    }

    void dotSuffixListFollowsCodeOrder()
    {
        ImageFormats formats;
        const QString list = formats.dotSuffixList();
        QVERIFY(list.startsWith(".bmp|"));
        QVERIFY(list.endsWith(".qoi|"));
        QVERIFY(list.contains(".wbmp|.wap|.wbm|"));
        // A bar follows each suffix, the last one included, so there are as many bars as records.
        QCOMPARE(list.count('|'), 46);
        QVERIFY(list.contains("|.xmind|.pcx|"));
    }

    void openFileFilter()
    {
        ImageFormats formats;
        const QString filter = formats.openFileFilter();
        const int firstEnd = filter.indexOf(");;");
        // The 3 keeps the closing ");;" in the first entry, which the checks below rely on.
        const QString first = filter.left(firstEnd + 3);
        QVERIFY(first.startsWith("All Pictures(*.bmp;*.jpg;"));
        QVERIFY(first.endsWith(";*.qoi);;"));
        // 46 patterns are parted by 45 semicolons, and the closing ";;" adds 2.
        QCOMPARE(first.count(';'), 45 + 2);
        QVERIFY(first.contains("*.wbmp;*.wap;*.wbm"));

        // The text ends with ";;", which would leave an empty last part; skipping empty parts
        // gives exactly one entry per record.
        const QStringList entries = filter.mid(firstEnd + 3).split(";;", Qt::SkipEmptyParts);
        QVERIFY(filter.endsWith(";;"));
        QCOMPARE(entries.size(), 46);
        QCOMPARE(entries.first(), QStringLiteral("Bitmap(*.bmp)"));
        QCOMPARE(entries.last(), QStringLiteral("QOI(*.qoi)"));
        // A description without brackets of its own, then a single pattern of lower-case letters
        // or digits, such as "Bitmap(*.bmp)". A record with two patterns in one entry would fail.
        const QRegularExpression entryShape(QStringLiteral("^[^()]+\\(\\*\\.[a-z0-9]+\\)$"));
        for (const QString &entry : entries)
            QVERIFY2(entryShape.match(entry).hasMatch(), qPrintable(entry));
        QVERIFY(filter.contains("JPEG File Interchange Format(*.jfif);;"));
    }

    void families_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("svg");
        QTest::addColumn<bool>("tiff");
        // The rows sit at the edges: 0 and 6 are not JPEG while 1 and 5 are, and 31 is not raw
        // while 30 is, so a bound that is off by one shows up.
        QTest::newRow("bmp") << 0 << false << false << false << false;
        QTest::newRow("jpg") << 1 << true << false << false << false;
        QTest::newRow("jfif") << 5 << true << false << false << false;
        QTest::newRow("png") << 6 << false << false << false << false;
        QTest::newRow("tif") << 8 << false << false << false << true;
        QTest::newRow("tiff") << 9 << false << false << false << true;
        QTest::newRow("svg") << 14 << false << false << true << false;
        QTest::newRow("svgz") << 15 << false << false << true << false;
        QTest::newRow("crw") << 19 << false << true << false << false;
        QTest::newRow("rw2") << 30 << false << true << false << false;
        QTest::newRow("webp") << 31 << false << false << false << false;
        QTest::newRow("fallback") << -1 << false << false << false << false;
    }
    void families()
    {
        QFETCH(int, code);
        // QTEST compares with the column of that name in the current row, which is why only the
        // code is fetched.
        QTEST(isJpegFormat(code), "jpeg");
        QTEST(isRawFormat(code), "raw");
        QTEST(isSvgFormat(code), "svg");
        QTEST(isTiffFormat(code), "tiff");
    }

    void decoderKind_data()
    {
        QTest::addColumn<int>("code");
        // The kind travels as an int, so the enum needs no registration with the meta-type system.
        QTest::addColumn<int>("kind");
        QTest::newRow("gif") << 7 << int(ImageDecoderKind::Gif);
        QTest::newRow("svg") << 14 << int(ImageDecoderKind::Svg);
        QTest::newRow("svgz") << 15 << int(ImageDecoderKind::Svg);
        QTest::newRow("wmf") << 32 << int(ImageDecoderKind::Gdi);
        QTest::newRow("emf") << 33 << int(ImageDecoderKind::Gdi);
        QTest::newRow("ai through the default decoder") << 45 << int(ImageDecoderKind::Pixmap);
        QTest::newRow("jpg") << 1 << int(ImageDecoderKind::Pixmap);
        QTest::newRow("fallback") << -1 << int(ImageDecoderKind::Pixmap);
    }
    void decoderKind()
    {
        QFETCH(int, code);
        QTEST(int(decoderKindForCode(code)), "kind");
    }

    // Decoders look formats up from several threads at once; under ThreadSanitizer this shows
    // that look-ups write no shared state.
    void concurrentLookups()
    {
        const ImageFormats formats;
        std::atomic<int> mismatches { 0 };
        std::vector<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // Workers only count what went wrong; the verdict is given on the test's own thread,
            // because a failing QVERIFY in here would merely leave the lambda. The counter is
            // atomic since four threads may raise it at once.
            threads.push_back(QThread::create([&formats, &mismatches] {
                for (int i = 0; i < 2000; ++i) {
                    // 2000 rounds over 47 codes bring up each code at least 42 times per thread,
                    // the empty slot 35 among them.
                    const int code = i % ImageFormats::kTableSize;
                    const ImageFormat *byCode = formats.formatForCode(code);
                    const bool codeOk = code == 35 ? !byCode : byCode && byCode->code == code;
                    if (!codeOk || formats.formatForSuffix(QStringLiteral("JPG"))->code != 1
                        || formats.nameFilters().size() != 46)
                        ++mismatches;
                }
            }));
            threads.back()->start();
        }
        for (QThread *thread : threads) {
            // Waiting comes before deleting, as a QThread must not be destroyed while it runs.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(mismatches.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestImageFormats)
#include "tst_imageformats.moc"
