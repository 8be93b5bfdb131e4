/*
 * Checks copies and moves that must not replace what lies at the target, and the search for a free
 * name. init() gives each test a fresh folder with a 70000-byte source and an unused target name.
 * Moves within that folder stay on one file system; the tests that cross file systems take their
 * source from /dev/shm and are skipped where that is no separate one. Where the cause of a Failed
 * result matters, it is read from errno.
 */
#include "platform/files/NoReplaceFile.h"
#include "tests/support/FileBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::NoReplaceFile;

namespace {

// QVERIFY leaves only this helper when it fails: the failure is recorded, but the caller goes on.
// The buffered bytes reach the file when the QFile closes at the end of the scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives 0 when the path cannot be examined.
dev_t deviceOf(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : dev_t(0);
}

// A folder on a RAM file system, so that a move from there to the test's folder on disk crosses
// file systems; null when the machine has none.
std::unique_ptr<QTemporaryDir> otherFileSystemFolder(const QString &diskFolder)
{
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/photo-move-XXXXXX"));
    // Validity comes first, as a folder that was not created has no path to examine. Equal device
    // numbers mean a plain rename would do, and the copying branch of move() would go untested.
    if (!folder->isValid() || deviceOf(folder->path()) == deviceOf(diskFolder))
        return nullptr;
    return folder;
}

} // namespace

class TestNoReplaceFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the old object also deletes the previous test's folder with its contents.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_source = m_dir->filePath("source.jpg");
        m_target = m_dir->filePath("target.jpg");
        writeFile(m_source, QByteArray(70000, 's'));
    }

    void copyMakesTheTargetWithBytesAndMode()
    {
        // Mode 0600 is narrower than what a new file gets under a common umask, so finding it on
        // the target shows that it was carried over.
        QVERIFY(QFile::setPermissions(m_source, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(NoReplaceFile::copy(m_source, m_target), NoReplaceFile::Done);
        QCOMPARE(bytesOf(m_target), bytesOf(m_source));
        struct stat status
        {
        };
        QCOMPARE(::stat(QFile::encodeName(m_target).constData(), &status), 0);
        // The mask drops the file type bits and leaves the permissions.
        QCOMPARE(int(status.st_mode & 0777), 0600);
    }

    // Whatever lies at the target (a file, a folder, a link that points nowhere) stays as it is.
    void takenTargetIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "link";
    }
    void takenTargetIsLeftAlone()
    {
        QFETCH(QString, kind);
        if (kind == "file")
            writeFile(m_target, "kept");
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(m_target));
        else
            QVERIFY(QFile::link(m_dir->filePath("nowhere.jpg"), m_target));
        // Both calls meet the same untouched target, and the source must outlive the refused move.
        QCOMPARE(NoReplaceFile::copy(m_source, m_target), NoReplaceFile::Exists);
        QCOMPARE(NoReplaceFile::move(m_source, m_target), NoReplaceFile::Exists);
        QVERIFY(QFileInfo::exists(m_source));
        if (kind == "file")
            QCOMPARE(bytesOf(m_target), QByteArray("kept"));
        // Writing through the dangling link would have created this file.
        QVERIFY(!QFileInfo::exists(m_dir->filePath("nowhere.jpg")));
    }

    void moveRenames()
    {
        const QByteArray before = bytesOf(m_source);
        QCOMPARE(NoReplaceFile::move(m_source, m_target), NoReplaceFile::Done);
        QVERIFY(!QFileInfo::exists(m_source));
        QCOMPARE(bytesOf(m_target), before);
    }

    void onlyRegularFilesAreCopied()
    {
        // A folder and a missing source both give Failed, and neither may leave even an empty
        // target.
        QCOMPARE(NoReplaceFile::copy(m_dir->path(), m_target), NoReplaceFile::Failed);
        QCOMPARE(NoReplaceFile::copy(m_dir->filePath("absent.jpg"), m_target),
                 NoReplaceFile::Failed);
        QVERIFY(!QFileInfo::exists(m_target));
    }

    // Across file systems the move copies: the bytes and the modification time arrive, the source
    // goes. A copy larger than one step of the stop check shows the chunks join up.
    void moveAcrossFileSystemsKeepsBytesAndTime()
    {
        const auto other = otherFileSystemFolder(m_dir->path());
        if (!other)
            QSKIP("no second file system to move from");
        const QString source = other->filePath("big.jpg");
        // The odd 17 bytes keep the size from being a whole number of power-of-two chunks, so the
        // last piece is a short one.
        QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
        // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so shifted data
        // shows: index 37 gives 259, stored as 3.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        writeFile(source, bytes);
        // A time long past cannot be mistaken for the moment of the copy, and whole seconds avoid
        // rounding differences.
        const QDateTime taken = QDateTime::fromSecsSinceEpoch(1500000000);
        {
            // The inner block closes the file before the move starts.
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(taken, QFileDevice::FileModificationTime));
        }
        QCOMPARE(NoReplaceFile::move(source, m_target), NoReplaceFile::Done);
        QVERIFY(!QFileInfo::exists(source));
        QCOMPARE(bytesOf(m_target), bytes);
        QCOMPARE(QFileInfo(m_target).lastModified(), taken);
    }

    // A file still being written while it moves keeps every byte: the growth is seen, the
    // source stays with all its bytes and the copy stays beside it, and the move reports it.
    void sourceGrowingWhileMovedAcrossFileSystemsIsKept()
    {
        const auto other = otherFileSystemFolder(m_dir->path());
        if (!other)
            QSKIP("no second file system to move from");
        const QString source = other->filePath("growing.jpg");
        // The size makes the copy last long enough for the writer, which pauses about 200
        // microseconds between appends, to grow the source meanwhile.
        const QByteArray start(64 * 1024 * 1024, 'g');
        writeFile(source, start);
        QFile appender(source);
        QVERIFY(appender.open(QIODevice::Append));
        std::atomic<bool> writing { true };
        std::atomic<qint64> appended { 0 };
        QSemaphore firstWrite;
        std::thread writer([&] {
            const QByteArray chunk(4096, 'a');
            while (writing) {
                // flush() hands Qt's buffer to the system. Bytes count as appended only after both
                // calls succeed, so the total can be compared with the file's size later.
                if (appender.write(chunk) == chunk.size() && appender.flush())
                    appended += chunk.size();
                // Released on each pass, also after a failed write; the test waits only for the
                // first.
                firstWrite.release();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        // Without this wait the move could finish before the thread has written anything.
        QVERIFY(firstWrite.tryAcquire(1, 5000));
        const NoReplaceFile::Result result = NoReplaceFile::move(source, m_target);
        // Saved at once, because the calls that follow may change errno.
        const int reason = errno;
        // The thread is stopped and joined before the comparisons: a failing QCOMPARE returns from
        // the function, and destroying a joinable std::thread ends the program.
        writing = false;
        writer.join();
        appender.close();
        QCOMPARE(result, NoReplaceFile::Failed);
        QCOMPARE(reason, EBUSY);
        QCOMPARE(QFileInfo(source).size(), start.size() + appended.load());
        // At least, because the copy may also have picked up some of the appended bytes.
        QVERIFY(QFileInfo(m_target).size() >= start.size());
    }

    // A stop asked for before the copy's next step ends it: no partial copy stays behind and the
    // source keeps its place.
    void stoppedMoveAcrossFileSystemsLeavesNoCopy()
    {
        const auto other = otherFileSystemFolder(m_dir->path());
        if (!other)
            QSKIP("no second file system to move from");
        const QString source = other->filePath("big.jpg");
        writeFile(source, QByteArray(2 * 1024 * 1024, 'b'));
        // Set before the call, so the outcome does not depend on timing.
        const std::atomic<bool> stop { true };
        QCOMPARE(NoReplaceFile::move(source, m_target, &stop), NoReplaceFile::Failed);
        QCOMPARE(errno, ECANCELED);
        QVERIFY(!QFileInfo::exists(m_target));
        QCOMPARE(QFileInfo(source).size(), qint64(2 * 1024 * 1024));
    }

    // Taken names lead to the next candidate; the first other failure ends the search.
    void claimTriesCandidatesUntilOneIsFree_data()
    {
        // The answers are the scripted replies to successive attempts; claimedAt is the index of
        // the attempt that wins, or -1 when the search fails.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("claimedAt");
        QTest::newRow("first free") << QStringList { "done" } << 0;
        QTest::newRow("two taken") << QStringList { "exists", "exists", "done" } << 2;
        // The last answer is there to show that the search does not go on after a failure.
        QTest::newRow("failure") << QStringList { "exists", "failed", "done" } << -1;
    }
    void claimTriesCandidatesUntilOneIsFree()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, claimedAt);
        QStringList tried;
        const QString claimed = NoReplaceFile::claimFirstFreeName(
            [](int attempt) { return QStringLiteral("name%1").arg(attempt); },
            [&](const QString &path) {
                // Before the append, the size of the list is the number of the current attempt.
                // Past the end value() gives an empty string, which counts as Failed.
                const QString answer = answers.value(tried.size());
                tried.append(path);
                return answer == "done"  ? NoReplaceFile::Done
                    : answer == "exists" ? NoReplaceFile::Exists
                                         : NoReplaceFile::Failed;
            });
        QCOMPARE(claimed, claimedAt < 0 ? QString() : QStringLiteral("name%1").arg(claimedAt));
        // With two names taken, name2 wins after 3 tries. In the failure row the second try ends
        // the search, so 2 were tried and the result is empty.
        QCOMPARE(tried.size(), claimedAt < 0 ? 2 : claimedAt + 1);
        QCOMPARE(tried.first(), QStringLiteral("name0"));
    }

private:
    // Owns the folder of the current test; both paths below lie in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_target;
};

QTEST_GUILESS_MAIN(TestNoReplaceFile)
#include "tst_noreplacefile.moc"
