/*
 * Checks what PvFolderListTool lists from a folder and in which order. initTestCase fills one
 * shared folder, and the later tests only read it. Each listing test sets the order on a record
 * first and then asks it for pictures and sub-folders, because both lists follow the stored kind
 * and direction. The remaining tests cover folders that cannot be listed and the values of a fresh
 * record.
 */
#include "foundation/folders/PvFolderListTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// The patterns match without regard to case: "Img1.PNG" is listed through "*.png".
const QStringList kPictureFilters = { "*.jpg", "*.png" };

void writeFile(const QString &path, int bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(bytes, 'x')), qint64(bytes));
}

} // namespace

// A folder with pictures of distinct sizes whose size order differs from their natural order,
// sub-folders, and the entries that must never be listed.
class TestFolderListing : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so its content stays available to every slot and is
    // removed at the end.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // QTest runs this slot before the others and before their data functions. If it fails, the
    // remaining tests are not run, so they can rely on the folder's content.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // By size the pictures run img2 (10), Img1 (20), img10 (30), .hidden (40); by name .hidden
        // comes first and img10 last. A mix-up of the two orders therefore shows.
        writeFile(path("img10.jpg"), 30);
        writeFile(path("img2.jpg"), 10);
        writeFile(path("Img1.PNG"), 20);
        writeFile(path(".hidden.jpg"), 40);
        writeFile(path("notes.txt"), 50);
        QVERIFY(QFile::link(path("img2.jpg"), path("link.jpg")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("x.jpg")).constData(), 0600), 0);
        for (const char *folder : { "sub10", "sub2", "Sub1", ".hiddensub" })
            QVERIFY(QDir(m_dir.path()).mkdir(folder));
    }

    void listings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("descending");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        const QStringList naturalFiles = { ".hidden.jpg", "Img1.PNG", "img2.jpg", "img10.jpg" };
        const QStringList naturalFolders = { "Sub1", "sub2", "sub10" };
        // The list is taken by value, so the natural order stays intact for the other rows.
        auto reversed = [](QStringList list) {
            std::reverse(list.begin(), list.end());
            return list;
        };
        QTest::newRow("Unset ascending") << int(Unset) << 0 << naturalFiles << naturalFolders;
        QTest::newRow("ByName descending")
            << int(ByName) << 1 << reversed(naturalFiles) << reversed(naturalFolders);
        QTest::newRow("unknown kind orders by name") << 42 << 0 << naturalFiles << naturalFolders;
        // The direction applies to the files only; the folders keep their ascending name order
        // although descending is 1.
        QTest::newRow("BySize descending: largest files first, folders ascending")
            << int(BySize) << 1
            << QStringList { ".hidden.jpg", "img10.jpg", "Img1.PNG", "img2.jpg" } << naturalFolders;
        QTest::newRow("BySize ascending: smallest files first")
            << int(BySize) << 0
            << QStringList { "img2.jpg", "Img1.PNG", "img10.jpg", ".hidden.jpg" } << naturalFolders;
        // Folder names without "." are their own type keys, which compare as plain text.
        QTest::newRow("ByType: .jpg before .PNG")
            << int(ByType) << 0
            << QStringList { ".hidden.jpg", "img2.jpg", "img10.jpg", "Img1.PNG" }
            << QStringList { "Sub1", "sub10", "sub2" };
    }
    // Hidden files are listed; the link, the FIFO named x.jpg, files no filter matches and
    // hidden folders are not.
    void listings()
    {
        QFETCH(int, kind);
        QFETCH(int, descending);
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        PvFolderListTool record;
        record.setOrderKind(kind, descending);
        QCOMPARE(record.listPictureFilesWithEntryList(m_dir.path(), kPictureFilters), files);
        QCOMPARE(record.sortedSubFolders(m_dir.path()), folders);
        // -1 is not a value the rows use, so an output that was left unwritten fails the
        // comparison.
        int kindAfter = -1;
        int descendingAfter = -1;
        record.orderKind(&kindAfter, &descendingAfter);
        QCOMPARE(kindAfter, kind);
        QCOMPARE(descendingAfter, descending);
    }

    void missingFolderListsNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("absent") << m_dir.filePath("absent");
        // A path that exists but is not a folder is treated like a missing one.
        QTest::newRow("a file") << m_dir.filePath("img2.jpg");
        QTest::newRow("empty path") << QString();
    }
    void missingFolderListsNothing()
    {
        QFETCH(QString, folder);
        PvFolderListTool record;
        QVERIFY(record.listPictureFilesWithEntryList(folder, kPictureFilters).isEmpty());
        QVERIFY(record.sortedSubFolders(folder).isEmpty());
    }

    void initialRecord()
    {
        const PvFolderListTool record;
        int kind = -1;
        int descending = -1;
        record.orderKind(&kind, &descending);
        // The starting values 99 and -1 differ from the expected 0 and 1, so the checks prove that
        // sortKey wrote both.
        quint16 column = 99;
        int forward = -1;
        record.sortKey(&column, &forward);
        QCOMPARE(kind, int(Unset));
        QCOMPARE(descending, 0);
        QCOMPARE(column, quint16(0));
        QCOMPARE(forward, 1);
        QVERIFY(!record.isSorrelDisk());
    }
};

QTEST_GUILESS_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
