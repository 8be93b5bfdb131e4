/*
 * Builds a PictureQuery from a suffix list, a pair of size bounds and a list of excluded path
 * patterns, then asks it about real files written to a fresh temporary folder. The size test keeps
 * one suffix and no exclusions while the bounds change; the path test leaves both bounds at -1 and
 * changes the file's place, its suffix and the patterns. Because the files exist on disk, sizes
 * and folder checks come from the file system.
 */
#include "foundation/settings/PictureQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failing QVERIFY returns from this helper only. The failure is recorded, but the calling test
// still goes on to its own comparison.
void writeFile(const QString &path, int bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(bytes, 'x')) == bytes);
}

} // namespace

// The picture filter settings as one test of a file: suffixes, size bounds, excluded paths.
class TestPictureQuery : public QObject
{
    Q_OBJECT

private slots:
    void sizeBounds_data()
    {
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<QList<int>>("kept");
        const QList<int> all { 500, 1024, 1500, 2048, 4096 };
        QTest::newRow("unset") << qint64(-1) << qint64(-1) << all;
        QTest::newRow("at least 1024")
            << qint64(1024) << qint64(-1) << QList<int> { 1024, 1500, 2048, 4096 };
        QTest::newRow("at most 2048")
            << qint64(-1) << qint64(2048) << QList<int> { 500, 1024, 1500, 2048 };
        // Both bounds are inclusive: 500 to 500 still keeps the file of exactly 500 bytes.
        QTest::newRow("exactly 500") << qint64(500) << qint64(500) << QList<int> { 500 };
        // An inverted pair counts as no bounds at all, so with 2048 and 1024 even the 500-byte
        // file is kept.
        QTest::newRow("upper below lower") << qint64(2048) << qint64(1024) << all;
        QTest::newRow("1024 to 2048")
            << qint64(1024) << qint64(2048) << QList<int> { 1024, 1500, 2048 };
    }
    void sizeBounds()
    {
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(QList<int>, kept);
        QTemporaryDir dir;
        const PictureQuery query({ "jpg" }, { lower, upper }, {});
        QList<int> seen;
        for (int bytes : { 500, 1024, 1500, 2048, 4096 }) {
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(bytes));
            writeFile(path, bytes);
            if (query.matchesFile(QFileInfo(path)))
                seen.append(bytes);
        }
        QCOMPARE(seen, kept);
    }

    void pathsAndSuffixes_data()
    {
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("kept");
        const QStringList none;
        QTest::newRow("listed suffix") << none << "a/p.jpg" << true;
        QTest::newRow("suffix in capitals") << none << "a/P.JPG" << true;
        QTest::newRow("other suffix") << none << "a/p.txt" << false;
        QTest::newRow("excluded folder") << QStringList { "@/a" } << "a/p.jpg" << false;
        QTest::newRow("with its separator") << QStringList { "@/a/" } << "a/b/p.jpg" << false;
        // An excluded folder has to end at a separator in the path: "@/a" covers "a/p.jpg" but not
        // "ab/p.jpg".
        QTest::newRow("a longer name is another folder")
            << QStringList { "@/a" } << "ab/p.jpg" << true;
        QTest::newRow("case counts") << QStringList { "@/A" } << "a/p.jpg" << true;
        QTest::newRow("hidden pattern") << QStringList { "*/.*" } << "a/.hidden/p.jpg" << false;
        QTest::newRow("hidden file") << QStringList { "*/.*" } << "a/.p.jpg" << false;
        QTest::newRow("pattern spans folders")
            << QStringList { "@/*/cache/*" } << "a/b/cache/p.jpg" << false;
        QTest::newRow("question mark") << QStringList { "@/?/p.jpg" } << "a/p.jpg" << false;
        QTest::newRow("pattern is the whole path") << QStringList { "@/b*" } << "a/b/p.jpg" << true;
    }
    void pathsAndSuffixes()
    {
        QFETCH(QStringList, excluded);
        QFETCH(QString, relative);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        for (QString &path : excluded)
            path.replace(QLatin1Char('@'), dir.path());
        const PictureQuery query({ "jpg", "png" }, { -1, -1 }, excluded);
        const QString path = dir.filePath(relative);
        writeFile(path, 10);
        QCOMPARE(query.matchesFile(QFileInfo(path)), kept);
        // The folder holding the file must be turned down in each row, also where the file itself
        // is kept.
        QCOMPARE(query.matchesFile(QFileInfo(QFileInfo(path).absolutePath())), false);
    }
};

QTEST_GUILESS_MAIN(TestPictureQuery)
#include "tst_picturequery.moc"
