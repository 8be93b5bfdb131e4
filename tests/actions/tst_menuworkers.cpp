/*
 * Runs the delete, paste and save workers as real threads on small files and checks what is left
 * on disk afterwards. Each test writes its files into folder A or B of a new temporary directory,
 * builds a worker, lets runToEnd() start it and wait for it, and then compares folder listings and
 * bytes. Deleting goes through a trash object, either the real one or one that first refuses, and
 * cloud deletions go to a fake that records the request. Stop requests are made before the start
 * or from within the trash call, so their timing does not depend on thread scheduling.
 */
#include "actions/seams/TopMenuCloud.h"
#include "actions/workers/PvMultiDeletePicThread.h"
#include "actions/workers/PvMultiPastePicThread.h"
#include "actions/workers/PvSaveImageThread.h"
#include "platform/shell/FreedesktopTrash.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// An upper bound in milliseconds for a hung worker; wait() returns as soon as the thread ends.
constexpr unsigned long kWorkerWaitMs = 60000;

// Hands the path back even if the file could not be opened, so that it can be used inside
// initialisers; a failed write shows up in the later comparisons.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Keeps the arguments of the latest remove() call and reports success, so the test can see what
// the worker asked for without a cloud.
class RecordingCloud : public TopMenuCloud
{
public:
    bool remove(const QList<qint64> &ids, bool isFile) override
    {
        removed = ids;
        removedAsFiles = isFile;
        return true;
    }
    QString albumRemovePhoto(qint64, const QList<qint64> &, bool) override { return {}; }
    QList<qint64> removed;
    bool removedAsFiles = false;
};

// Refuses each file the given number of times, then trashes it for real; may act on each call.
class FlakyTrash : public platform::Trash
{
public:
    explicit FlakyTrash(int refusals)
        : m_refusals(refusals)
    {
    }
    bool moveToTrash(const QString &path) override
    {
        // Runs before the file is counted or moved, so a stop requested here arrives while the
        // worker is still busy with this file.
        if (onCall)
            onCall();
        // Counts per path, starting from 0. With one refusal the first call sees 0 < 1 and fails,
        // and the second sees 1 < 1 and goes on to the real trash. With two refusals both of the
        // first calls fail.
        if (m_seen[path]++ < m_refusals)
            return false;
        return m_real.moveToTrash(path);
    }
    std::function<void()> onCall;

private:
    int m_refusals;
    QHash<QString, int> m_seen;
    platform::FreedesktopTrash m_real;
};

// Waits on the thread itself: a spy on finished() misses the signal when a short run ends
// before the spy starts waiting, and then reports a timeout.
void runToEnd(PvMenuThread &worker)
{
    worker.start();
    QVERIFY(worker.wait(kWorkerWaitMs));
}

} // namespace

class TestMenuWorkers : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Replacing m_dir deletes the previous temporary
    // directory, but the trash lies outside it and has to be emptied separately, or old entries
    // would appear in the listings.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(folderA()));
        QVERIFY(QDir().mkpath(folderB()));
        QDir(trashFolder()).removeRecursively();
    }

    void deleteMovesToTheTrashWithItsRecord()
    {
        const QString x = writeFile(folderA() + "/x.jpg", "x"),
                      y = writeFile(folderA() + "/y.jpg", "y");
        platform::FreedesktopTrash trash;
        PvMultiDeletePicThread worker({ x, y }, folderA(), false, {}, trash, m_cloud);
        runToEnd(worker);
        QVERIFY(namesIn(folderA()).isEmpty());
        QCOMPARE(namesIn(trashFolder() + "/files"), QStringList({ "x.jpg", "y.jpg" }));
        const QByteArray info = bytesOf(trashFolder() + "/info/x.jpg.trashinfo");
        QVERIFY(info.startsWith("[Trash Info]"));
        QVERIFY(
            info.contains("Path=" + QUrl::fromLocalFile(x).toEncoded(QUrl::FullyEncoded).mid(7)));
        QCOMPARE(worker.filesLeft(), 0);
    }

    void deleteTriesRefusedFilesOnceMore_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("left");
        // Two files, each tried in two passes. With one refusal, pass one moves nothing and pass
        // two moves both, so 0 are left. With two refusals all four attempts fail and both files
        // stay.
        QTest::newRow("free by pass two") << 1 << 0;
        QTest::newRow("refused twice") << 2 << 2;
    }
    void deleteTriesRefusedFilesOnceMore()
    {
        QFETCH(int, refusals);
        QFETCH(int, left);
        const QString x = writeFile(folderA() + "/x.jpg", "x"),
                      y = writeFile(folderA() + "/y.jpg", "y");
        FlakyTrash trash(refusals);
        PvMultiDeletePicThread worker({ x, y }, folderA(), false, {}, trash, m_cloud);
        runToEnd(worker);
        QCOMPARE(worker.filesLeft(), left);
        // Never a delete for good: what the trash refused is still where it was.
        QCOMPARE(namesIn(folderA()).size(), left);
    }

    // The stop flag is looked at between files, never in the middle of one. It is set during the
    // call for 0.jpg, which still reaches the trash, while 1.jpg and 2.jpg are not started.
    void deleteStopsBetweenFiles()
    {
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files << writeFile(folderA() + QString("/%1.jpg").arg(i), "x");
        FlakyTrash trash(0);
        PvMultiDeletePicThread worker(files, folderA(), false, {}, trash, m_cloud);
        // Set before the thread starts, so the worker thread never reads the callback while it is
        // being assigned.
        trash.onCall = [&worker] { worker.stop(); };
        runToEnd(worker);
        QCOMPARE(namesIn(folderA()), QStringList({ "1.jpg", "2.jpg" }));
    }

    void cloudDeleteAsksTheCloudManager()
    {
        FlakyTrash trash(0);
        // In cloud mode the list of paths holds ids as text and the folder is an id as well; the
        // numeric list is what must reach the cloud manager.
        PvMultiDeletePicThread worker({ "11", "12" }, "5", true, { 11, 12 }, trash, m_cloud);
        runToEnd(worker);
        QCOMPARE(m_cloud.removed, QList<qint64>({ 11, 12 }));
        QVERIFY(m_cloud.removedAsFiles);
    }

    void pasteCopiesUnderCopyNames()
    {
        const QString x = writeFile(folderA() + "/x.jpg", "source");
        // Each round pastes x.jpg into its own folder, so the plain name is always taken. The
        // rounds give "x - copy file", then the same with (1), then with (2).
        for (int round = 0; round < 3; ++round) {
            PvMultiPastePicThread worker({ { x }, false }, folderA());
            runToEnd(worker);
        }
        QCOMPARE(namesIn(folderA()),
                 QStringList({ "x - copy file (1).jpg", "x - copy file (2).jpg",
                               "x - copy file.jpg", "x.jpg" }));
        QCOMPARE(bytesOf(folderA() + "/x - copy file (2).jpg"), QByteArray("source"));
    }

    void pasteNeverReplaces()
    {
        const QString x = writeFile(folderB() + "/x.jpg", "new");
        writeFile(folderA() + "/x.jpg", "kept");
        // Leaves a dangling link on the first copy name. An existence check that follows links
        // would call that name free, and a copy through it would create nowhere.jpg. The worker
        // must treat the name as taken and go on to (1).
        QVERIFY(QFile::link(folderA() + "/nowhere.jpg", folderA() + "/x - copy file.jpg"));
        PvMultiPastePicThread worker({ { x }, false }, folderA());
        runToEnd(worker);
        QCOMPARE(bytesOf(folderA() + "/x.jpg"), QByteArray("kept"));
        QCOMPARE(bytesOf(folderA() + "/x - copy file (1).jpg"), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(folderA() + "/nowhere.jpg"));
    }

    void cutMovesAndRecordsTheSourceFolder()
    {
        const QString x = writeFile(folderB() + "/x.jpg", "x");
        PvMultiPastePicThread worker({ { x }, true }, folderA());
        runToEnd(worker);
        QCOMPARE(namesIn(folderA()), QStringList({ "x.jpg" }));
        QVERIFY(namesIn(folderB()).isEmpty());
        // The worker reports the folder that files were cut from, in native separators, so the
        // expected value is converted in the same way.
        QCOMPARE(worker.touchedFolders(), QSet<QString>({ QDir::toNativeSeparators(folderB()) }));
    }

    // A cut whose source and target folder are the same still sees its own name as taken, so the
    // single file is renamed and no second one appears.
    void cutIntoItsOwnFolderRenamesToTheCopyName()
    {
        const QString x = writeFile(folderA() + "/x.jpg", "x");
        PvMultiPastePicThread worker({ { x }, true }, folderA());
        runToEnd(worker);
        QCOMPARE(namesIn(folderA()), QStringList({ "x - copy file.jpg" }));
    }

    void stoppedPasteStartsNothing()
    {
        const QString x = writeFile(folderB() + "/x.jpg", "x");
        PvMultiPastePicThread worker({ { x }, false }, folderA());
        // The flag is set before start() and must survive it; a worker that cleared it on starting
        // would copy the file.
        worker.stop();
        runToEnd(worker);
        QVERIFY(namesIn(folderA()).isEmpty());
    }

    // The number goes before the extension, or at the end if there is none. Round one finds x.jpg
    // taken and writes x(1).jpg and notes; round two writes x(2).jpg and notes(1). Both rounds
    // complete although stop() was called first, unlike a paste.
    void saveNumbersAndIgnoresTheStopFlag()
    {
        const QString x = writeFile(folderB() + "/x.jpg", "x"),
                      notes = writeFile(folderB() + "/notes", "n");
        writeFile(folderA() + "/x.jpg", "kept");
        for (int round = 0; round < 2; ++round) {
            PvSaveImageThread worker({ x, notes }, folderA());
            worker.stop();
            runToEnd(worker);
        }
        QCOMPARE(namesIn(folderA()),
                 QStringList({ "notes", "notes(1)", "x(1).jpg", "x(2).jpg", "x.jpg" }));
        QCOMPARE(bytesOf(folderA() + "/x.jpg"), QByteArray("kept"));
    }

private:
    QString folderA() const { return m_dir->filePath("A"); }
    QString folderB() const { return m_dir->filePath("B"); }
    // XDG_DATA_HOME must point to a scratch directory for the run, because init() deletes the
    // Trash folder below it with all its contents.
    static QString trashFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash"; }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by the tests and not reset in init(), so a new test reading it has to allow for
    // values from an earlier delete.
    RecordingCloud m_cloud;
};

QTEST_GUILESS_MAIN(TestMenuWorkers)
#include "tst_menuworkers.moc"
