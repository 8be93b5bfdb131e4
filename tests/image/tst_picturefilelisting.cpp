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
    // The matcher must accept exactly what QDir's own wildcard matching accepts.
    void matchesLikeQDir_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("name");
        const QStringList registry = ImageFormats().nameFilters();
        QTest::newRow("upper-case suffix") << registry << "IMG_1.JPG";
        QTest::newRow("two dots") << registry << "a.b.png";
        QTest::newRow("suffix only") << registry << ".jpg";
        QTest::newRow("picture suffix inside") << registry << "photo.jpg.zip";
        QTest::newRow("no dot") << registry << "jpg";
        QTest::newRow("trailing dot") << registry << "photo.";
        QTest::newRow("unsupported") << registry << "doc.pdf";
        QTest::newRow("wildcard pattern hit") << QStringList{"IMG_?.png"} << "img_1.PNG";
        QTest::newRow("wildcard pattern miss") << QStringList{"IMG_?.png"} << "img_12.png";
        QTest::newRow("pattern with a set") << QStringList{"*.[jp]pg"} << "x.PPG";
    }
    void matchesLikeQDir()
    {
        QFETCH(QStringList, filters);
        QFETCH(QString, name);
        QCOMPARE(PictureNameMatcher(filters).matches(name), QDir::match(filters, name));
    }

    void listsRegularPictureFilesOnly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"a.jpg", ".hidden.PNG", "notes.txt"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("link.jpg")));
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);

        const PictureNameMatcher matcher(ImageFormats().nameFilters());
        QStringList names = listPictureFileNames(dir.path(), matcher);
        names.sort();
        QCOMPARE(names, QStringList({".hidden.PNG", "a.jpg"}));
        QVERIFY(listPictureFileNames(dir.filePath("absent"), matcher).isEmpty());

        const QFileInfoList infos = fileInfos(dir.path(), names);
        QCOMPARE(infos.size(), 2);
        QCOMPARE(infos.at(1).absoluteFilePath(), dir.filePath("a.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestPictureFileListing)
#include "tst_picturefilelisting.moc"
