/*
 * Runs the file helpers against real files in temporary folders: listing sub-folders, finding and
 * opening free file names, moving to the trash, measuring occupied disk space, cleaning paths and
 * revealing files. Nearly every test makes its own QTemporaryDir, which is removed when the test
 * returns, so the tests share no files there. The trash test also writes below XDG_DATA_HOME.
 * Several test slots bear the name of the function they call, which is why those calls are written
 * with a leading "::".
 */
#include "foundation/helpers/FileHelpers.h"
#include "platform/shell/FileRevealer.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// QVERIFY and QCOMPARE return only from this helper. After a failure here the test is marked as
// failed, but the calling slot carries on. The file is closed when the local QFile goes out of
// scope, so the content is on disk for the next step.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Stands in for the platform's revealer and notes the paths it is asked to show, so no file
// manager is needed.
class RecordingRevealer : public platform::FileRevealer
{
public:
    void revealFile(const QString &path) override { revealed.append(path); }
    QStringList revealed;
};

} // namespace

class TestFileHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Only visible folders: files, hidden folders and special files stay out.
    void listSubFolders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir root(dir.path());
        QVERIFY(root.mkdir("normal"));
        QVERIFY(root.mkdir(".hidden"));
        writeFile(dir.filePath("file.jpg"), "x");
        // A FIFO is neither a file nor a folder, so it shows that the listing picks folders and
        // does not merely leave out regular files.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
        // Without "::" the name would resolve to this slot, which takes no arguments.
        const QList<QFileInfo> folders = ::listSubFolders(dir.path());
        QCOMPARE(fileNamesOf(folders), QStringList { "normal" });
        QCOMPARE(folders.first().absoluteFilePath(), dir.filePath("normal"));
        // A folder that does not exist gives an empty list.
        QVERIFY(::listSubFolders(dir.filePath("absent")).isEmpty());
    }

    void uniqueFilePath_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<bool>("baseHasSuffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free name") << QStringList() << "photo" << false << "photo.jpg";
        QTest::newRow("first number")
            << QStringList { "photo.jpg" } << "photo" << false << "photo(1).jpg";
        // Numbers are tried upwards from 1: "photo.jpg" and "photo(1).jpg" are taken, so the
        // result is "photo(2).jpg".
        QTest::newRow("next free number")
            << QStringList { "photo.jpg", "photo(1).jpg" } << "photo" << false << "photo(2).jpg";
        QTest::newRow("base loses its own suffix")
            << QStringList() << "photo.png" << true << "photo.jpg";
        QTest::newRow("only the last suffix goes")
            << QStringList() << "a.b.png" << true << "a.b.jpg";
        QTest::newRow("base without dot stays whole")
            << QStringList() << "photo" << true << "photo.jpg";
        // With the flag off the dot counts as part of the base name, so "photo.png" gets the new
        // suffix added: "photo.png.jpg".
        QTest::newRow("suffix kept when not asked")
            << QStringList() << "photo.png" << false << "photo.png.jpg";
    }
    void uniqueFilePath()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, baseName);
        QFETCH(bool, baseHasSuffix);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString &name : present)
            writeFile(dir.filePath(name), "x");
        QCOMPARE(::uniqueFilePath(dir.path(), baseName, "jpg", baseHasSuffix),
                 dir.filePath(expected));
    }

    void nameWithoutSuffixGetsNoTrailingDot()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The empty suffix also drops the dot, both here and in the numbered name "notes(1)"
        // below.
        QCOMPARE(::uniqueFilePath(dir.path(), "notes", "", true), dir.filePath("notes"));
        writeFile(dir.filePath("notes"), "x");
        QCOMPARE(::uniqueFilePath(dir.path(), "notes", "", true), dir.filePath("notes(1)"));
    }

    // Writing through a dangling link would create a file where the link points.
    void danglingLinkIsTaken()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The link's target is not created. A check that follows links, as QFileInfo::exists does,
        // would call "photo.jpg" free.
        QVERIFY(QFile::link(dir.filePath("elsewhere.jpg"), dir.filePath("photo.jpg")));
        QCOMPARE(::uniqueFilePath(dir.path(), "photo", "jpg", false), dir.filePath("photo(1).jpg"));
        QFile file;
        QCOMPARE(openUniqueFile(file, dir.path(), "photo", "jpg", false),
                 dir.filePath("photo(1).jpg"));
        // Opening must not have gone through the link, which would have created its target.
        QVERIFY(!QFileInfo::exists(dir.filePath("elsewhere.jpg")));
    }

    // Two writers asking one after the other, before either wrote a byte, get two files; what
    // was there is never touched.
    void openUniqueFileCreatesExclusively()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("photo.jpg"), "original");
        QFile first;
        QFile second;
        const QString firstPath = openUniqueFile(first, dir.path(), "photo", "jpg", false);
        // The first file is still open and empty, but opening it created "photo(1).jpg" on disk,
        // so this call has to move on to number 2.
        const QString secondPath = openUniqueFile(second, dir.path(), "photo", "jpg", false);
        QCOMPARE(firstPath, dir.filePath("photo(1).jpg"));
        QCOMPARE(secondPath, dir.filePath("photo(2).jpg"));
        QVERIFY(first.isOpen() && second.isOpen());
        QFile original(dir.filePath("photo.jpg"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), QByteArray("original"));

        QFile nowhere;
        // When no file can be created the returned path is empty and the QFile stays closed;
        // callers can test either.
        QVERIFY(openUniqueFile(nowhere, dir.filePath("absent"), "photo", "jpg", false).isEmpty());
        QVERIFY(!nowhere.isOpen());
    }

    // The trash of the private data home lies on the fixture's volume, so the file goes to
    // $XDG_DATA_HOME/Trash with its record.
    void moveToRecycleBin()
    {
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QVERIFY(trash.startsWith('/'));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString victim = dir.filePath("victim.jpg");
        writeFile(victim, "picture");
        QVERIFY(::moveToRecycleBin(victim));
        QVERIFY(!QFileInfo::exists(victim));
        QFile trashed(trash + "/files/victim.jpg");
        QVERIFY(trashed.open(QIODevice::ReadOnly));
        QCOMPARE(trashed.readAll(), QByteArray("picture"));
        QFile record(trash + "/info/victim.jpg.trashinfo");
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray info = record.readAll();
        QVERIFY(info.startsWith("[Trash Info]"));
        // The record holds the path percent-encoded, with "/" exempted so that the separators stay
        // as they are; a space, for instance, would be written as "%20".
        QVERIFY(info.contains("Path=" + QUrl::toPercentEncoding(victim, "/")));

        // A missing file and an empty path are reported through the return value.
        QVERIFY(!::moveToRecycleBin(dir.filePath("absent.jpg")));
        QVERIFY(!::moveToRecycleBin(QString()));
    }

    void fileSizeOnDisk_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("clusters");
        // Row data is built before a test folder exists, so the cluster size comes from the
        // temporary path, where QTemporaryDir creates its folders by default.
        const int cluster = QStorageInfo(QDir::tempPath()).blockSize();
        QTest::newRow("empty file takes nothing") << 0 << 0;
        QTest::newRow("one byte takes one cluster") << 1 << 1;
        QTest::newRow("a full cluster") << cluster << 1;
        // With clusters of 4096 bytes this row writes 4097 bytes and expects 2 clusters, or 8192
        // bytes.
        QTest::newRow("one byte more takes another") << cluster + 1 << 2;
    }
    void fileSizeOnDisk()
    {
        QFETCH(int, bytes);
        QFETCH(int, clusters);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qint64 cluster = QStorageInfo(dir.path()).blockSize();
        QVERIFY(cluster > 0);
        writeFile(dir.filePath("f"), QByteArray(bytes, 'x'));
        QCOMPARE(::fileSizeOnDisk(dir.filePath("f")), clusters * cluster);
    }

    void fileSizeOnDiskUnknown()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An unknown size is reported as 0, the same value as for an empty file, so 0 alone does
        // not tell a caller that the file exists.
        QCOMPARE(::fileSizeOnDisk(dir.filePath("absent")), qint64(0));
        QCOMPARE(::fileSizeOnDisk(dir.path()), qint64(0));
        // Opening a FIFO for reading waits for a writer; the size of one is simply unknown.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);
        QCOMPARE(::fileSizeOnDisk(dir.filePath("pipe.jpg")), qint64(0));
    }

    void fileSizeOnDiskFollowsLinks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qint64 cluster = QStorageInfo(dir.path()).blockSize();
        writeFile(dir.filePath("f"), "x");
        QVERIFY(QFile::link(dir.filePath("f"), dir.filePath("link")));
        // The result is the space of the one-byte target, a full cluster, and not that of the link
        // itself.
        QCOMPARE(::fileSizeOnDisk(dir.filePath("link")), cluster);
    }

    void fullPathName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // The folder "a" does not have to exist: "a/.." cancels out in the text of the path,
        // leaving "b.jpg" below the current folder.
        QTest::newRow("relative against the current folder")
            << "a/../b.jpg" << QDir::currentPath() + "/b.jpg";
        QTest::newRow("absolute gets cleaned") << "/x/./y//z.jpg"
                                               << "/x/y/z.jpg";
        // An empty path is not resolved, since that would turn it into the current folder.
        QTest::newRow("empty stays empty") << QString() << QString();
    }
    void fullPathName()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(::fullPathName(path), expected);
    }

    void revealOnlyExistingFiles()
    {
        RecordingRevealer revealer;
        platform::FileRevealer::setCurrent(&revealer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("shown.jpg"), "x");
        revealInExplorer(dir.filePath("absent.jpg"));
        revealInExplorer(dir.filePath("shown.jpg"));
        // The recorder lives on this function's stack, so it is deregistered before the
        // comparison, which returns at once when it fails.
        platform::FileRevealer::setCurrent(nullptr);
        // Two paths were passed in and one was recorded, so the request for the absent file ended
        // before it reached the revealer.
        QCOMPARE(revealer.revealed, QStringList { dir.filePath("shown.jpg") });
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
