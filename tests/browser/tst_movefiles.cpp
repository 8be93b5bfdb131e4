/*
 * Moves real files between two folders of a temporary directory and checks where each one lands
 * and what the mover reports afterwards. init() gives every test and every data row a fresh pair
 * of folders. Most tests build a PvMoveFilesThread, start it, wait for it to end and only then
 * read its lists and the disk. One test skips the thread and drives uniqueCopyPath with
 * NoReplaceFile directly, so that it can act between the choice of a name and the move.
 */
#include "browser/folders/PvMoveFilesThread.h"
#include "browser/folders/UniqueCopyPath.h"
#include "platform/files/NoReplaceFile.h"
#include "platform/settings/IniSettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::NoReplaceFile;

namespace {

// Upper limit for one thread run. QThread::wait returns false when it passes, so a mover that
// hangs turns into a failed check and not an endless test.
constexpr int kWaitMs = 10000;

// A failed QVERIFY returns from this helper only. The calling test is marked as failed but goes on
// with its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestMoveFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(), so both values are stored before any mover thread
    // starts.
    void initTestCase()
    {
        // The staged log library, found through the install root, records failure lines.
        platform::IniSettingsStore settings;
        settings.setValues(
            platform::SettingsScope::User,
            { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
              { QStringLiteral("zoalog/level"), 3 } });
    }

    void init()
    {
        // QTemporaryDir deletes its folder when it is destroyed, so replacing the old one also
        // removes whatever the previous test or row left behind. Both paths below point into the
        // new directory and must be set again each time.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_from = m_dir->filePath("from");
        m_target = m_dir->filePath("target");
        QVERIFY(QDir().mkpath(m_from));
        QVERIFY(QDir().mkpath(m_target));
    }

    // The folder already holds the names in "held"; the picture lands under the first free name
    // and everything that was there keeps its bytes.
    void movedPictureTakesTheFirstFreeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("landed");
        QTest::newRow("free") << "x.jpg" << QStringList {} << "x.jpg";
        // The copy is named from the stem, then " - copy file", then the suffix: "x" and "jpg"
        // give "x - copy file.jpg". Numbers begin at (1), once that plain copy name is taken too.
        QTest::newRow("taken") << "x.jpg" << QStringList { "x.jpg" } << "x - copy file.jpg";
        QTest::newRow("copy taken")
            << "x.jpg" << QStringList { "x.jpg", "x - copy file.jpg" } << "x - copy file (1).jpg";
        QTest::newRow("three taken")
            << "x.jpg" << QStringList { "x.jpg", "x - copy file.jpg", "x - copy file (1).jpg" }
            << "x - copy file (2).jpg";
        // Named from the name up to its first dot, as a paste names its copy.
        QTest::newRow("inner dot") << "a.b.jpg" << QStringList { "a.b.jpg" } << "a - copy file.jpg";
        // The dot is written even when there is no suffix to follow it, so the expected name ends
        // in a dot.
        QTest::newRow("no suffix") << "README" << QStringList { "README" } << "README - copy file.";
        // The trailing slash tells the test body to create a folder, not a file. A folder blocks
        // the name just as a file does.
        QTest::newRow("folder of that name")
            << "x.jpg" << QStringList { "x.jpg/" } << "x - copy file.jpg";
    }
    void movedPictureTakesTheFirstFreeName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, held);
        QFETCH(QString, landed);
        // Each held file contains its own name, so an overwritten or swapped file shows up in the
        // byte comparison at the end.
        for (const QString &taken : held) {
            if (taken.endsWith('/'))
                QVERIFY(QDir(m_target).mkdir(taken.chopped(1)));
            else
                writeFile(QDir(m_target).filePath(taken), "held " + taken.toUtf8());
        }
        const QString picture = QDir(m_from).filePath(name);
        writeFile(picture, "moved picture");

        PvMoveFilesThread thread(m_target, { picture });
        thread.start();
        // The thread's result lists are read only after this wait, when the worker no longer
        // changes them.
        QVERIFY(thread.wait(kWaitMs));

        QVERIFY(!QFileInfo::exists(picture));
        QCOMPARE(bytesOf(QDir(m_target).filePath(landed)), QByteArray("moved picture"));
        for (const QString &taken : held) {
            // Folder entries have no bytes to compare.
            if (!taken.endsWith('/'))
                QCOMPARE(bytesOf(QDir(m_target).filePath(taken)), "held " + taken.toUtf8());
        }
        // One successful move records the folder the picture came from, spelled as it was in the
        // path handed to the thread.
        QCOMPARE(thread.sourceFolders(), QSet<QString> { m_from });
        QVERIFY(thread.failedFiles().isEmpty());
    }

    // Another writer takes the copy name after the wanted name was found taken: the move does
    // not replace that file but takes the next name.
    void writerTakingTheNextNameIsNotReplaced()
    {
        const QString picture = QDir(m_from).filePath("x.jpg");
        writeFile(picture, "moved picture");
        writeFile(QDir(m_target).filePath("x.jpg"), "held");
        const QString copyName = QDir(m_target).filePath("x - copy file.jpg");
        const QString landed
            = uniqueCopyPath("x", QDir(m_target).filePath("x.jpg"), [&](const QString &to) {
                  // The rival file appears after the name was chosen and just before the move onto
                  // it. A check made earlier could not see it, so only a move that refuses an
                  // existing target keeps "other writer" intact. The refusal sends uniqueCopyPath
                  // on to "x - copy file (1).jpg".
                  if (to == copyName)
                      writeFile(copyName, "other writer");
                  return NoReplaceFile::move(picture, to);
              });
        QCOMPARE(landed, QDir(m_target).filePath("x - copy file (1).jpg"));
        QCOMPARE(bytesOf(copyName), QByteArray("other writer"));
        QCOMPARE(bytesOf(landed), QByteArray("moved picture"));
        QCOMPARE(bytesOf(QDir(m_target).filePath("x.jpg")), QByteArray("held"));
    }

    // A picture already in the target stays and its folder is not recorded; the others move.
    void pictureInTheTargetStays()
    {
        const QString inside = QDir(m_target).filePath("in.jpg");
        const QString outside = QDir(m_from).filePath("out.jpg");
        writeFile(inside, "in");
        writeFile(outside, "out");

        // The target is given with a trailing slash, while the folder of in.jpg has none. The two
        // must still count as the same folder.
        PvMoveFilesThread thread(m_target + "/", { inside, outside });
        thread.start();
        QVERIFY(thread.wait(kWaitMs));

        QCOMPARE(bytesOf(inside), QByteArray("in"));
        // Moving the picture onto its own name would find that name taken and end up here as a
        // copy.
        QVERIFY(!QFileInfo::exists(QDir(m_target).filePath("in - copy file.jpg")));
        QCOMPARE(bytesOf(QDir(m_target).filePath("out.jpg")), QByteArray("out"));
        QCOMPARE(thread.sourceFolders(), QSet<QString> { m_from });
    }

    // A picture that cannot be moved stays, is reported and logged; its folder still counts.
    void failedMoveIsReported()
    {
        // This file is never written, so its move has no source. It comes first in the list, and
        // the arrival of here.jpg then shows that a failure does not end the run.
        const QString missing = QDir(m_from).filePath("gone.jpg");
        const QString present = QDir(m_from).filePath("here.jpg");
        writeFile(present, "here");

        PvMoveFilesThread thread(m_target, { missing, present });
        thread.start();
        QVERIFY(thread.wait(kWaitMs));

        QCOMPARE(thread.failedFiles(), QStringList { missing });
        QCOMPARE(thread.sourceFolders(), QSet<QString> { m_from });
        QCOMPARE(bytesOf(QDir(m_target).filePath("here.jpg")), QByteArray("here"));
        // The path lies in this test's own temporary directory, so a line logged by another test
        // does not match it.
        QVERIFY(logFileText().contains(QStringLiteral("move failed[file:%1]").arg(missing)));
    }

    // Nothing moves into a folder that does not exist, nor after a stop.
    void nothingMoves_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("missing target") << false << false;
        QTest::newRow("stopped") << true << true;
    }
    void nothingMoves()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, stopped);
        // init() has already created the target, so this row has to take it away again.
        if (!targetExists)
            QVERIFY(QDir(m_target).removeRecursively());
        QStringList pictures;
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            pictures.append(QDir(m_from).filePath(name));
            writeFile(pictures.last(), name);
        }

        PvMoveFilesThread thread(m_target, pictures);
        // The stop comes before start(), so the request has to survive the start for the row to
        // pass.
        if (stopped)
            thread.stop();
        thread.start();
        QVERIFY(thread.wait(kWaitMs));

        for (const QString &picture : pictures)
            QVERIFY(QFileInfo::exists(picture));
        QVERIFY(thread.sourceFolders().isEmpty());
        // The target is reported with native separators, even when no picture was moved.
        QCOMPARE(thread.targetFolder(), QDir::toNativeSeparators(m_target));
    }

private:
    // Owns the directory on disk; the two paths below are valid only as long as it lives.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_from;
    QString m_target;
};

// The guiless main creates a QCoreApplication, which is enough here because no widget is involved.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMoveFiles)
#include "tst_movefiles.moc"
