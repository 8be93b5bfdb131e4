/*
 * Fixes the exact search text built from a size range, from excluded path patterns and from the
 * stored filter settings. The first two builders get their input from table rows; the last case
 * stores settings through MultiHelper and compares the joined text, so it also holds the order and
 * the blanks between the parts.
 */
#include "foundation/settings/BrowserSettings.h"
#include "system/search/EverythingQuery.h"

#include <QTest>

// The picture query the page of all pictures sends to the search engine.
class TestEverythingQuery : public QObject
{
    Q_OBJECT

private slots:
    void sizeTerm_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<QString>("term");
        // A bound of -1 means that side is open; with both open the term is empty.
        QTest::newRow("no bound") << qint64(-1) << qint64(-1) << QString();
        QTest::newRow("lower only") << qint64(1024) << qint64(-1) << "size:>=1024";
        QTest::newRow("upper only") << qint64(-1) << qint64(2048) << "size:<=2048";
        QTest::newRow("equal bounds") << qint64(500) << qint64(500) << "size:500";
        // Bounds that cross, here 2048 to 1024, give an empty term and not a reversed range.
        QTest::newRow("upper below lower") << qint64(2048) << qint64(1024) << QString();
        QTest::newRow("range") << qint64(1024) << qint64(2048) << "size:1024-2048";
    }
    void sizeTerm()
    {
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(QString, term);
        QCOMPARE(buildSizeQuery(minimum, maximum), term);
    }

    void exclusionTerms_data()
    {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QString>("terms");
        // Every term ends in its own blank, so terms follow each other without a separator.
        QTest::newRow("two paths")
            << QStringList { "/home/u/A", "*/.*" } << "!path:\"/home/u/A\" !path:\"*/.*\" ";
        QTest::newRow("blank inside a pattern")
            << QStringList { "/home/u/My Pictures" } << "!path:\"/home/u/My Pictures\" ";
        // The pattern holding the quotation mark is dropped whole, while the one after it is kept.
        QTest::newRow("a quotation mark would end the term early")
            << QStringList { "/a\" size:1", "/b" } << "!path:\"/b\" ";
        QTest::newRow("none") << QStringList() << QString();
    }
    void exclusionTerms()
    {
        QFETCH(QStringList, patterns);
        QFETCH(QString, terms);
        QCOMPARE(buildExcludePathsQuery(patterns), terms);
    }

    void queryComesFromTheFilterSettings()
    {
        MultiHelper::setIncludedPictureExtensions({ "jpg", "png" });
        MultiHelper::setIncludedPictureFileSize(1024, -1);
        MultiHelper::setExcludedPicturePaths({ "/data/a", "/data/b" });
        QCOMPARE(buildEverythingQuery(),
                 QStringLiteral("ext:jpg;png size:>=1024 !path:\"/data/a\" !path:\"/data/b\" "));
        MultiHelper::setIncludedPictureFileSize(-1, -1);
        MultiHelper::setExcludedPicturePaths({});
        // The blanks after the extensions and after the size term stay even when both later parts
        // are empty, hence two at the end.
        QCOMPARE(buildEverythingQuery(), QStringLiteral("ext:jpg;png  "));
    }
};

QTEST_GUILESS_MAIN(TestEverythingQuery)
#include "tst_everythingquery.moc"
