/*
 * Checks three steps of the file search: parsing query text into extensions, size bounds and
 * excluded paths, building the pattern that matches file extensions, and starting the engine. The
 * engine reports its start through one of two signals, which the test turns into a single code.
 * Its settings and the home folder are found through environment variables, so the start test
 * redirects them before it builds the engine and puts them back after init().
 */
#include "peers/everythingsearch/EverythingTextQuery.h"
#include "peers/everythingsearch/KEverythingEngineHelper.h"
#include "peers/everythingsearch/PictureIndexSearch.h"
#include "platform/search/EverythingIniPath.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 5000;
const QString kInstance = QStringLiteral("Talmere-OvraPhoto-Ablum");

void writeSettings(const QByteArray &text)
{
    // Settings are stored under kInstance whatever instance name a row later passes to the engine.
    const QString path = platform::everythingIniPath(kInstance);
    // The row's data folder is new and empty, and QFile::open() does not create missing folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// The search add-on's engine: the query language it reads and the initialisation errors it
// reports for what it cannot work with.
class TestSearchEngine : public QObject
{
    Q_OBJECT

private slots:
    void queryTerms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<QStringList>("excluded");
        // A range sets both bounds, and the quotes are stripped from excluded paths, which may
        // contain spaces and wildcards.
        QTest::newRow("the program's query")
            << "  ext:jpg;png size:1024-2048 !path:\"/home/u/My Pictures\" !path:\"*/.*\" "
            << QStringList { "jpg", "png" } << qint64(1024) << qint64(2048)
            << QStringList { "/home/u/My Pictures", "*/.*" };
        // A bound that the query does not give stays at -1, so 0 remains usable as a real size.
        QTest::newRow("lower bound") << "ext:gif size:>=10" << QStringList { "gif" } << qint64(10)
                                     << qint64(-1) << QStringList();
        QTest::newRow("upper bound") << "ext:gif size:<=10" << QStringList { "gif" } << qint64(-1)
                                     << qint64(10) << QStringList();
        QTest::newRow("exact size")
            << "ext:gif size:7" << QStringList { "gif" } << qint64(7) << qint64(7) << QStringList();
        // A size that is no number, a range that runs backwards, an unknown key and a quote that
        // is never closed are dropped one by one; the good terms beside them still count.
        QTest::newRow("bad terms are left out")
            << "ext:jpg size:lots size:9-3 colour:red !path:\"/b\" !path:\"/open /a"
            << QStringList { "jpg" } << qint64(-1) << qint64(-1) << QStringList { "/b" };
    }
    void queryTerms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, extensions);
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(QStringList, excluded);
        const EverythingTextQuery query = EverythingTextQuery::parse(text);
        QCOMPARE(query.extensions, extensions);
        QCOMPARE(query.minimumSize, minimum);
        QCOMPARE(query.maximumSize, maximum);
        QCOMPARE(query.excludedPaths, excluded);
    }

    void extensionsReachTheIndexLiterally()
    {
        // The dot and the plus signs are escaped, so "a.b" does not match "axb", and the final $
        // ties the match to the end of the name.
        QCOMPARE(PictureIndexSearch::extensionPattern({ "jpg", "c++", "a.b" }),
                 QStringLiteral("\\.(jpg|c\\+\\+|a\\.b)$"));
    }

    void initialisationErrors_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("code");
        QTest::newRow("no index and no home folder") << kInstance << "no home" << 1;
        QTest::newRow("no index program") << kInstance << "no plocate" << 2;
        QTest::newRow("instance name with a separator") << "../elsewhere"
                                                        << "" << 7;
        QTest::newRow("empty instance name") << ""
                                             << "" << 7;
        // Without an index file the engine falls back to walking the home folder, which counts as
        // success.
        QTest::newRow("walk of the home folder") << kInstance << "" << 0;
    }
    void initialisationErrors()
    {
        QFETCH(QString, instance);
        QFETCH(QString, trouble);
        QFETCH(int, code);
        QTemporaryDir dir;
        // Every row reads settings of its own: QSettings takes a file rewritten at the same size
        // within the same millisecond for the one it read before, and the rows' files differ
        // only in their temporary folder's name.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        const QString database = dir.filePath("index.db");
        // Only this row has an index, and the program that would read it is missing. The length 8
        // is given because the text starts with a zero byte, at which a plain C string would end.
        if (trouble == QLatin1String("no plocate")) {
            QFile index(database);
            QVERIFY(index.open(QIODevice::WriteOnly));
            index.write(QByteArray("\0plocate", 8));
        }
        writeSettings("[Everything]\ndatabase=" + database.toUtf8() + '\n');
        const QByteArray home = qgetenv("HOME");
        // The folder "gone" is never created, so there is neither an index nor a home folder to
        // walk.
        if (trouble == QLatin1String("no home"))
            qputenv("HOME", QFile::encodeName(dir.filePath("gone")));
        KEverythingEngineHelper engine(dir.filePath("plocate"));
        // Both spies exist before init(), so a signal sent from within it is counted too.
        QSignalSpy ready(&engine, &KEverythingEngineHelper::initialized);
        QSignalSpy errors(&engine, &KEverythingEngineHelper::initializedError);
        engine.init(false, instance, 1);
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", dataHome);
        // Either signal ends the wait, and their sum must be exactly 1.
        QTRY_COMPARE_WITH_TIMEOUT(ready.count() + errors.count(), 1, kWaitMs);
        // No error is mapped to 0, the code that the successful row expects.
        QCOMPARE(errors.isEmpty() ? 0 : errors.at(0).at(0).toInt(), code);
    }
};

QTEST_GUILESS_MAIN(TestSearchEngine)
#include "tst_searchengine.moc"
