/*
 * Pins down small value types and texts that the transfers share: how file records compare as map
 * keys, what default records hold, and how upload flags, cache keys and the backup path are
 * spelled. Nothing is set up between tests and no service is needed, as each calls the functions
 * directly.
 */
#include "cloud/http/CloudFileCacheInfo.h"
#include "cloud/http/CloudFileFlagInfo.h"
#include "cloud/http/TransferFlags.h"

#include <QMap>
#include <QtTest>

class TestCloudFileRecords : public QObject
{
    Q_OBJECT

private slots:
    // Keys compare by file id alone. QMap::insert on an equal key replaces the value but keeps the
    // stored key, so the entry ends with mtime 100 and the text "second".
    void oneEntryPerFileKeepsTheFirstMtime()
    {
        QMap<CloudFileFlagInfo, QString> files;
        files.insert({ 5, 100 }, QStringLiteral("first"));
        files.insert({ 5, 200 }, QStringLiteral("second"));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.firstKey().mtime, qint64(100));
        QCOMPARE(files.first(), QStringLiteral("second"));
        QVERIFY(files.contains({ 5, 0 }));
    }

    // Inserted as 0, -1, 7 and read back as -1, 0, 7; an unsigned comparison would put -1 last.
    // The mtimes run against this order and have no say.
    void orderedBySignedId()
    {
        QMap<CloudFileFlagInfo, int> files;
        files.insert({ 0, 1 }, 0);
        files.insert({ -1, 9 }, 0);
        files.insert({ 7, 0 }, 0);
        QCOMPARE(files.keys().at(0).fileId, qint64(-1));
        QCOMPARE(files.keys().at(1).fileId, qint64(0));
        QCOMPARE(files.keys().at(2).fileId, qint64(7));
    }

    void defaultRecords()
    {
        const CloudFileFlagInfo flag;
        QCOMPARE(flag.fileId, qint64(0));
        QCOMPARE(flag.mtime, qint64(0));
        const CloudFileCacheInfo cache;
        // -1 keeps an unset state apart from 0.
        QCOMPARE(cache.state, -1);
        QVERIFY(cache.fileId.isEmpty() && cache.localPath.isEmpty());
    }

    void backupFolderFlag_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("flag");
        QTest::newRow("trailing separator") << "/p/Pics/"
                                            << "upload_backupFolder/p/Pics";
        QTest::newRow("plain") << "/p/Pics"
                               << "upload_backupFolder/p/Pics";
        // The folder is normalised first: the doubled slash and the final dot go, and "x/.."
        // cancels out, leaving /p/Pics. Different spellings of one folder thus share a flag.
        QTest::newRow("dots and doubled") << "/p//x/../Pics/."
                                          << "upload_backupFolder/p/Pics";
        QTest::newRow("case kept") << "/P/pics"
                                   << "upload_backupFolder/P/pics";
    }
    void backupFolderFlag()
    {
        QFETCH(QString, folder);
        QFETCH(QString, flag);
        QCOMPARE(backupFolderUploadFlag(folder), flag);
        // A backup flag begins with the plain upload flag as well, so code telling them apart has
        // to test the longer prefix first.
        QVERIFY(backupFolderUploadFlag(folder).startsWith(backupFolderFlagPrefix()));
        QVERIFY(backupFolderUploadFlag(folder).startsWith(plainUploadFlag()));
    }

    void fixedTexts()
    {
        QCOMPARE(cloudFileCacheKey(QStringLiteral("42")), QStringLiteral("cloudfilecache_42"));
        QCOMPARE(downloadFlag(), QStringLiteral("download"));
        QVERIFY(albumUploadFlagPrefix().startsWith(plainUploadFlag()));
        // Exactly one backslash: it separates the first part of the path from the folder name.
        QCOMPARE(cloudBackupPicturesPath().count(QLatin1Char('\\')), 1);
        QVERIFY(cloudBackupPicturesPath().endsWith(QLatin1Char('\\') + backupPicturesName()));
        QCOMPARE(backupPicturesName().size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestCloudFileRecords)
#include "tst_cloudfilerecords.moc"
