/*
 * Checks the natural name order and the sorts built on it. naturalCompare is tested first on
 * single pairs and then as an ordering over a list of awkward names, and naturalSortKey has to
 * give the same order when its keys are compared as strings. sortNatural sorts a list in place.
 * sortByType and sortByModifiedTime are run on a list that sortNatural has already ordered in the
 * same direction, and they leave names with equal keys in that order.
 */
#include "foundation/folders/NaturalCompare.h"
#include "foundation/folders/PvFolderListTool.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Names chosen to sit on every boundary of the comparison: case, digit runs against the
// characters around "0".."9", leading zeros, runs longer than any integer type.
const QStringList kTrickyNames = {
    "img2.jpg",
    "img10.jpg",
    "IMG3.jpg",
    "img02.jpg",
    "img002.jpg",
    "Img2.jpg",
    "img.jpg",
    "img",
    "img2",
    "a-1",
    "a_1",
    "a1",
    "a01",
    "a 1",
    "a(1)",
    "A1b",
    "a1B",
    "x99999999999999999999",
    "x100000000000000000000",
    "x0",
    "",
    "\u00e9t\u00e91",
    "\u00c9T\u00c910",
    "z",
    "Z",
    "1",
    "01",
    "-",
    "a\u0663",
    "a\u06634",
    "a\uffff",
    "\u5199\u771f2.jpg",
    "\u5199\u771f10.jpg",
    "a\ufffe",
};

// Creates an empty file with a chosen modification time. setFileTime works on an open file, so the
// open has to come first.
void touch(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestFolderOrder : public QObject
{
    Q_OBJECT

private slots:
    void naturalCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // As plain text "img10" would come first, because "1" is below "2"; read as numbers, 2 is
        // less than 10.
        QTest::newRow("digit runs by value") << "img2.jpg"
                                             << "img10.jpg" << -1;
        QTest::newRow("case ignored before value") << "IMG3.jpg"
                                                   << "img10.jpg" << -1;
        QTest::newRow("leading zeros carry no value") << "img002"
                                                      << "img10" << -1;
        // Both numbers exceed the 64-bit maximum of about 1.8e19, so converting the runs to
        // integers would overflow. The run of 20 nines has one digit less than the other and is
        // the smaller.
        QTest::newRow("runs beyond 64 bits") << "x99999999999999999999"
                                             << "x100000000000000000000" << -1;
        QTest::newRow("prefix first") << "img"
                                      << "img2" << -1;
        // The hyphen (0x2D) lies below "0" (0x30), while the underscore of the next row (0x5F)
        // lies above "9" (0x39).
        QTest::newRow("hyphen below digits") << "a-1"
                                             << "a1" << -1;
        QTest::newRow("underscore above digits") << "a_1"
                                                 << "a1" << 1;
        QTest::newRow("letters above digits") << "ab"
                                              << "a1" << 1;
        // Without folding, the small letter (0xE9) would rank above the capital (0xC9) and reverse
        // the result. Folded, the letters tie and 2 against 10 decides.
        QTest::newRow("non-ASCII case folded") << "\u00e9t\u00e92"
                                               << "\u00c9T\u00c910" << -1;
        // Both runs have the value 1, so the raw text breaks the tie: "0" in "a01" is below "1" in
        // "a1".
        QTest::newRow("same value: code units decide") << "a01"
                                                       << "a1" << -1;
        QTest::newRow("same letters: code units decide") << "ABC"
                                                         << "abc" << -1;
        QTest::newRow("identical") << "img2.jpg"
                                   << "img2.jpg" << 0;
    }
    void naturalCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(sign(::naturalCompare(a, b)), expected);
        // Swapping the arguments must flip the sign; for identical names both directions give 0.
        QCOMPARE(sign(::naturalCompare(b, a)), -expected);
    }

    // std::sort needs a strict weak ordering; anything less is undefined behaviour there.
    void naturalCompareIsATotalOrder()
    {
        for (const QString &a : kTrickyNames) {
            QCOMPARE(::naturalCompare(a, a), 0);
            for (const QString &b : kTrickyNames) {
                // Different names must not compare equal. std::sort does not keep the order of
                // equal elements, so a tie would make the result depend on the input.
                if (a != b)
                    QVERIFY2(::naturalCompare(a, b) != 0, qPrintable(a + " ~ " + b));
                for (const QString &c : kTrickyNames) {
                    // Checks transitivity over every triple of names: a before b and b before c
                    // requires a before c.
                    if (::naturalCompare(a, b) < 0 && ::naturalCompare(b, c) < 0)
                        QVERIFY2(::naturalCompare(a, c) < 0, qPrintable(a + " < " + b + " < " + c));
                }
            }
        }
    }

    // Long lists sort by precomputed keys; the keys must order exactly as the comparison does.
    void sortKeysAgreeWithTheComparison()
    {
        for (const QString &a : kTrickyNames) {
            for (const QString &b : kTrickyNames) {
                const std::string keyA = naturalSortKey(a);
                const std::string keyB = naturalSortKey(b);
                // std::string compares its bytes as unsigned values, so bytes above 0x7F in a key
                // rank after the ASCII ones.
                const int byKey = keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
                QVERIFY2(byKey == sign(::naturalCompare(a, b)), qPrintable(a + " vs " + b));
            }
        }
        QStringList byComparison = kTrickyNames;
        // Since no two of these names tie, there is just one sorted order, and the two lists can
        // be compared as wholes.
        std::sort(byComparison.begin(), byComparison.end(),
                  [](const QString &a, const QString &b) { return ::naturalCompare(a, b) < 0; });
        QStringList bySort = kTrickyNames;
        PvFolderListTool::sortNatural(bySort, 0);
        QCOMPARE(bySort, byComparison);
    }

    void sortNaturalDoesNotDependOnInputOrder()
    {
        QStringList first = kTrickyNames;
        QStringList second = kTrickyNames;
        std::reverse(second.begin(), second.end());
        // The global generator gives a different shuffle on each run, so a failure here need not
        // repeat with the same input order.
        std::shuffle(first.begin(), first.end(), *QRandomGenerator::global());
        PvFolderListTool::sortNatural(first, 0);
        PvFolderListTool::sortNatural(second, 0);
        QCOMPARE(first, second);
    }

    void sortNatural_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("descending");
        QTest::addColumn<QStringList>("expected");
        const QStringList shuffled = { "img10.jpg", "img2.jpg", "Img1.jpg" };
        QTest::newRow("ascending")
            << shuffled << 0 << QStringList { "Img1.jpg", "img2.jpg", "img10.jpg" };
        QTest::newRow("descending")
            << shuffled << 1 << QStringList { "img10.jpg", "img2.jpg", "Img1.jpg" };
        // A flag of 2 sorts ascending just as 0 does, so callers must pass exactly 1 and not some
        // other non-zero value.
        QTest::newRow("only 1 means descending")
            << shuffled << 2 << QStringList { "Img1.jpg", "img2.jpg", "img10.jpg" };
        QTest::newRow("empty") << QStringList() << 1 << QStringList();
        QTest::newRow("one name") << QStringList { "a" } << 1 << QStringList { "a" };
    }
    void sortNatural()
    {
        QFETCH(QStringList, names);
        QFETCH(int, descending);
        QFETCH(QStringList, expected);
        PvFolderListTool::sortNatural(names, descending);
        QCOMPARE(names, expected);
    }

    void sortByType_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("descending");
        QTest::addColumn<QStringList>("expected");
        const QStringList mixed = { "b.JPG", "z.BMP", "a.jpg" };
        QTest::newRow("ascending: .jpg and .JPG equal, natural order decides")
            << mixed << 0 << QStringList { "z.BMP", "a.jpg", "b.JPG" };
        // The natural descending pass gives z.BMP, b.JPG, a.jpg. Sorting by type descending then
        // moves the .jpg group to the front and keeps b before a.
        QTest::newRow("descending keeps natural descending within a type")
            << mixed << 1 << QStringList { "b.JPG", "a.jpg", "z.BMP" };
        QTest::newRow("last dot only")
            << QStringList { "a.b.JPG", "c.png" } << 0 << QStringList { "a.b.JPG", "c.png" };
        // The keys are "(notes", ".png" and the whole of "README". "(" (0x28) is below "." (0x2E),
        // and letters are above both, which gives the expected order.
        QTest::newRow("no dot: the whole name is the key")
            << QStringList { "README", "a.png", "(notes" } << 0
            << QStringList { "(notes", "a.png", "README" };
    }
    void sortByType()
    {
        QFETCH(QStringList, names);
        QFETCH(int, descending);
        QFETCH(QStringList, expected);
        // The natural pass has to come first and use the same direction, because sortByType
        // settles equal types by the order it finds.
        PvFolderListTool::sortNatural(names, descending);
        PvFolderListTool::sortByType(names, descending);
        QCOMPARE(names, expected);
    }

    void sortByModifiedTime_data()
    {
        QTest::addColumn<int>("descending");
        QTest::addColumn<QStringList>("expected");
        // "missing.jpg" is not created by the test. A file whose time cannot be read sorts as
        // older than the rest: first when ascending, last when descending.
        QTest::newRow("ascending: oldest first, same second in natural order")
            << 0 << QStringList { "missing.jpg", "old.jpg", "img1.jpg", "img2.jpg", "img10.jpg" };
        QTest::newRow("descending: newest first, same second in natural descending order")
            << 1 << QStringList { "img10.jpg", "img2.jpg", "img1.jpg", "old.jpg", "missing.jpg" };
    }
    void sortByModifiedTime()
    {
        QFETCH(int, descending);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDateTime second = QDateTime::fromSecsSinceEpoch(1700000000);
        // Three files within one second (sub-second times differ), one a minute older.
        touch(dir.filePath("img10.jpg"), second.addMSecs(100));
        // Ordered by milliseconds the three would run img10 (100), img1 (500), img2 (900). The
        // expected img1, img2, img10 shows that only whole seconds count.
        touch(dir.filePath("img2.jpg"), second.addMSecs(900));
        touch(dir.filePath("img1.jpg"), second.addMSecs(500));
        touch(dir.filePath("old.jpg"), second.addSecs(-60));
        QStringList names = { "img2.jpg", "old.jpg", "img10.jpg", "missing.jpg", "img1.jpg" };
        PvFolderListTool::sortNatural(names, descending);
        // The list holds bare names, so the folder is passed along to find each file's time.
        PvFolderListTool::sortByModifiedTime(names, dir.path(), descending);
        QCOMPARE(names, expected);
    }
};

QTEST_GUILESS_MAIN(TestFolderOrder)
#include "tst_folderorder.moc"
