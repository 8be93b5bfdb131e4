/*
 * Checks which pictures a PictureQuery lets through and how PvFilesWidgetThread reports them while
 * it walks a folder tree. The size, suffix and exclusion rules are first tried on single files
 * through matchesFile(). The walks then run the thread on real trees, with a query built from the
 * stored settings or given directly, and collect the batches until the end signal arrives. The
 * stored settings are shared state: they must be written before fromSettings() reads them.
 */
#include "browser/grid/PictureQuery.h"
#include "browser/grid/PvFilesWidgetThread.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PhotoLumigridSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 10000;

// Creates missing parent folders too, so tests can name a nested path directly. The byte count is
// the exact file size, which the size rules depend on.
void writeFile(const QString &path, int bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(bytes, 'x')) == bytes);
}

// Everything the walk below root reported, in order, and whether it ended.
QStringList walk(const QString &root, const PictureQuery &query, bool *ended = nullptr)
{
    PvFilesWidgetThread thread(root, query);
    QStringList paths;
    bool finished = false;
    // Batches that carry a folder name are ignored here, and likewise only an end signal with an
    // empty key ends the wait below.
    QObject::connect(&thread, &PvFilesWidgetThread::getCurrentFiles,
                     [&](const QStringList &batch, const QString &folder) {
                         if (folder.isEmpty())
                             paths.append(batch);
                     });
    QObject::connect(&thread, &PvFilesWidgetThread::currentDirFinished,
                     [&](const QString &key) { finished = key.isEmpty(); });
    thread.start();
    // On a timeout the caller gets a marker that no expected list contains, so the comparison
    // fails visibly, and *ended keeps the value the caller gave it.
    if (!QTest::qWaitFor([&] { return finished; }, kWaitMs))
        return { QStringLiteral("no end") };
    if (ended)
        *ended = finished;
    return paths;
}

} // namespace

// The listing of all pictures under the picture filter settings.
class TestPictureQuery : public QObject
{
    Q_OBJECT

private slots:
    void sizeBounds_data()
    {
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<QList<int>>("kept");
        // Two of the sizes, 1024 and 2048, sit exactly on the bounds used below, so the rows show
        // that both bounds are inclusive. A bound of -1 means no limit on that side.
        const QList<int> all { 500, 1024, 1500, 2048, 4096 };
        QTest::newRow("unset") << qint64(-1) << qint64(-1) << all;
        QTest::newRow("at least 1024")
            << qint64(1024) << qint64(-1) << QList<int> { 1024, 1500, 2048, 4096 };
        QTest::newRow("at most 2048")
            << qint64(-1) << qint64(2048) << QList<int> { 500, 1024, 1500, 2048 };
        QTest::newRow("exactly 500") << qint64(500) << qint64(500) << QList<int> { 500 };
        // An upper bound below the lower one switches the size rule off, so all files are kept and
        // not none.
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

    // An "@" in an excluded path stands for the temporary directory, whose name is known only when
    // the test runs.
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
        // A plain path excludes a folder and what lies below it, but only at a separator: "@/a"
        // covers "a/p.jpg" and not "ab/p.jpg".
        QTest::newRow("a longer name is another folder")
            << QStringList { "@/a" } << "ab/p.jpg" << true;
        // Letter case matters in excluded paths, although it does not in suffixes.
        QTest::newRow("case counts") << QStringList { "@/A" } << "a/p.jpg" << true;
        // A star also matches separators. Here the first one takes everything up to "/.", and the
        // last one takes "hidden/p.jpg".
        QTest::newRow("hidden pattern") << QStringList { "*/.*" } << "a/.hidden/p.jpg" << false;
        QTest::newRow("hidden file") << QStringList { "*/.*" } << "a/.p.jpg" << false;
        QTest::newRow("pattern spans folders")
            << QStringList { "@/*/cache/*" } << "a/b/cache/p.jpg" << false;
        QTest::newRow("question mark") << QStringList { "@/?/p.jpg" } << "a/p.jpg" << false;
        // The pattern has to fit from the first character: after "@/" it wants a "b", but the path
        // goes on with "a", so the later folder "b" does not count.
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
        // The folder that holds the picture must not match in any row, even where the picture
        // itself does.
        QCOMPARE(query.matchesFile(QFileInfo(QFileInfo(path).absolutePath())), false);
    }

    void walkKeepsWhatTheSettingsLetThrough()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        writeFile(root + "/b.jpg", 10);
        writeFile(root + "/a.png", 10);
        writeFile(root + "/notes.txt", 10);
        writeFile(root + "/sub/c.jpg", 10);
        writeFile(root + "/sub/deeper/d.jpg", 10);
        writeFile(root + "/skip/e.jpg", 10);
        writeFile(root + "/.cache/f.jpg", 10);
        writeFile(root + "/big.jpg", 5000);
        // A link back into the tree. If the walk followed it, c.jpg and d.jpg would be reported a
        // second time under "loop".
        QVERIFY(QFile::link(root + "/sub", root + "/loop"));
        // With these settings a.png and notes.txt fail on the suffix, big.jpg on its 5000 bytes
        // against 4096, and e.jpg and f.jpg on the excluded paths.
        MultiHelper::setIncludedPictureExtensions({ "jpg" });
        MultiHelper::setIncludedPictureFileSize(-1, 4096);
        MultiHelper::setExcludedPicturePaths({ root + "/skip", "*/.*" });

        bool ended = false;
        const QStringList seen = walk(root, PictureQuery::fromSettings(), &ended);
        QVERIFY(ended);
        // The order is part of the check: names ascend, and a folder's own files come before those
        // deeper down. The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(
            seen,
            (QStringList { root + "/b.jpg", root + "/sub/c.jpg", root + "/sub/deeper/d.jpg" }));

        // Removing the keys brings the defaults back for the second walk and leaves no values of
        // this test in the store.
        MultiHelper::PhotoLumigridSetting settings;
        settings.remove(QStringLiteral("includePicExts"));
        settings.remove(QStringLiteral("includePicFileSize"));
        settings.remove(QStringLiteral("excludePicPaths"));
        // The defaults list both formats, bound nothing and leave hidden folders out.
        const QStringList defaults = walk(root, PictureQuery::fromSettings());
        QCOMPARE(defaults,
                 (QStringList { root + "/a.png", root + "/b.jpg", root + "/big.jpg",
                                root + "/skip/e.jpg", root + "/sub/c.jpg",
                                root + "/sub/deeper/d.jpg" }));
    }

    void walkComesInBatches()
    {
        QTemporaryDir dir;
        // The numbers are padded to three digits, p000 to p249, so 250 different files are
        // written.
        for (int i = 0; i < 250; ++i)
            writeFile(dir.filePath(QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar('0'))), 1);
        PvFilesWidgetThread thread(dir.path(), PictureQuery({ "jpg" }, { -1, -1 }, {}));
        QSignalSpy batches(&thread, &PvFilesWidgetThread::getCurrentFiles);
        QSignalSpy finished(&thread, &PvFilesWidgetThread::currentDirFinished);
        thread.start();
        // wait() reports only a signal that arrives while it is waiting. The count covers a walk
        // that ended before the wait began.
        QVERIFY(finished.wait(kWaitMs) || finished.count() == 1);
        // The 250 files arrive as 100, 100 and 50. In the spy, the first index picks the emission
        // and the second its argument.
        QCOMPARE(batches.count(), 3);
        QCOMPARE(batches.at(0).at(0).toStringList().size(), 100);
        QCOMPARE(batches.at(2).at(0).toStringList().size(), 50);
    }

    void stoppedWalkReportsNothing()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("p.jpg"), 1);
        PvFilesWidgetThread thread(dir.path(), PictureQuery({ "jpg" }, { -1, -1 }, {}));
        QSignalSpy batches(&thread, &PvFilesWidgetThread::getCurrentFiles);
        QSignalSpy finished(&thread, &PvFilesWidgetThread::currentDirFinished);
        // The stop is requested before the thread starts and must still hold once it runs. The end
        // signal is sent all the same, so a listener is not left waiting, but the one matching
        // picture is not reported.
        thread.requestStop();
        thread.start();
        QVERIFY(finished.wait(kWaitMs) || finished.count() == 1);
        QCOMPARE(batches.count(), 0);
    }
};

QTEST_MAIN(TestPictureQuery)
#include "tst_picturequery.moc"
