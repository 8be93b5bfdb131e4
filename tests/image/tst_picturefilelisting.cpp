/*
 * Checks the name filter by itself and then the folder listing that uses it. The listing test
 * fills a temporary folder with ordinary files and with entries that only look like pictures by
 * name, lists it with the patterns from ImageFormats, and turns the names found into file infos.
 */
#include "foundation/folders/WildcardNameFilter.h"
#include "image/folder/PictureFileListing.h"
#include "image/formats/ImageFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class TestPictureFileListing : public QObject
{
    Q_OBJECT

private slots:
    // Suffixes of several lengths, with and without a dot, next to a general pattern.
    void nameFilterMatchesWholeNamesIgnoringCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("suffix") << "a.jpg" << true;
        QTest::newRow("suffix in capitals") << "A.JPEG" << true;
        QTest::newRow("two-dot suffix") << "scan.Tar.GZ" << true;
        QTest::newRow("suffix without a dot") << "photoraw" << true;
        // The star may stand for nothing at all.
        QTest::newRow("suffix alone") << ".jpg" << true;
        QTest::newRow("suffix inside the name") << "a.jpg.txt" << false;
        // Comparing from the end must not run past the start of so short a name.
        QTest::newRow("shorter than every suffix") << "jp" << false;
        QTest::newRow("no dot before the suffix") << "ajpg" << false;
        QTest::newRow("general pattern") << "img_0001.bmp" << true;
        // Each question mark takes exactly one character, so five digits do not fit four marks.
        QTest::newRow("general pattern, too long") << "IMG_00001.bmp" << false;
    }
    void nameFilterMatchesWholeNamesIgnoringCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, matches);
        const WildcardNameFilter filter({ "*.jpg", "*.jpeg", "*.tar.gz", "*raw", "IMG_????.*" });
        QCOMPARE(filter.matchesAny(name), matches);
    }

    void listsRegularPictureFilesOnly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : { "a.jpg", ".hidden.PNG", "notes.txt" }) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The link, the folder and the pipe carry a picture suffix, so only their type can keep
        // them out. The link is left out even though it points to a real picture.
        QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("link.jpg")));
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);

        const WildcardNameFilter matcher(ImageFormats().nameFilters());
        QStringList names = listPictureFileNames(dir.path(), matcher);
        // Sorting frees the test from the order in which the folder is read, and puts "a.jpg" at
        // index 1 for the check below.
        names.sort();
        QCOMPARE(names, QStringList({ ".hidden.PNG", "a.jpg" }));
        // A folder that does not exist gives an empty list, the same as one without pictures.
        QVERIFY(listPictureFileNames(dir.filePath("absent"), matcher).isEmpty());

        const QFileInfoList infos = fileInfos(dir.path(), names);
        QCOMPARE(infos.size(), 2);
        QCOMPARE(infos.at(1).absoluteFilePath(), dir.filePath("a.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestPictureFileListing)
#include "tst_picturefilelisting.moc"
