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
    void listsRegularPictureFilesOnly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : { "a.jpg", ".hidden.PNG", "notes.txt" }) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("link.jpg")));
        QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);

        const WildcardNameFilter matcher(ImageFormats().nameFilters());
        QStringList names = listPictureFileNames(dir.path(), matcher);
        names.sort();
        QCOMPARE(names, QStringList({ ".hidden.PNG", "a.jpg" }));
        QVERIFY(listPictureFileNames(dir.filePath("absent"), matcher).isEmpty());

        const QFileInfoList infos = fileInfos(dir.path(), names);
        QCOMPARE(infos.size(), 2);
        QCOMPARE(infos.at(1).absoluteFilePath(), dir.filePath("a.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestPictureFileListing)
#include "tst_picturefilelisting.moc"
