/*
 * Tests PUploadRecordMgr, which keeps two SQLite files per user: autobackup.db with the folder and
 * name of backed-up files, and uploadcache.db with path and SHA-1. Tests add, look up and remove
 * records through the manager, then often read the tables directly to see what was really stored.
 * The cloud checks go further: they send recorded files to the test service, and the request log
 * shows how many requests that took. The manager object is built once on the signed-in user, while
 * the user's database folder is wiped before each test.
 */
#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/core/SqliteStore.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SeededPicture.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString kUser = QStringLiteral("ann");
const QString kCheckTarget = QStringLiteral("/cloud-album/api/v1/files/batch_check_on_cloud");

// Truncate makes a second write replace the whole content, which the tests that edit a recorded
// file depend on. The parent folder has to exist.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Lowercase hex of 40 digits, the form in which the fsha column holds it.
QString sha1Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// The rows of one table as "column=value" texts, read with the program's own store.
QStringList rows(const QString &file, const QString &table, const QStringList &columns)
{
    SqliteStore store;
    QStringList found;
    SqliteQuery query;
    // The marker text keeps a database that cannot be read apart from an empty table, which gives
    // an empty list.
    if (!store.open(file, false) || !store.select(table, query))
        return { "unreadable" };
    for (; !query.atEnd(); query.nextRow()) {
        QStringList values;
        for (const QString &column : columns)
            values << column + "=" + query.stringField(column);
        found << values.join(' ');
    }
    return found;
}

// SQLite lists tables and indexes alike in sqlite_master, with the CREATE statement in the sql
// column, so this serves for both. The text is empty if there is no such entry.
QString schemaText(const QString &file, const QString &name)
{
    SqliteStore store;
    SqliteQuery query;
    if (!store.open(file, false)
        || !store.select(QStringLiteral("sqlite_master"), query, QStringLiteral("name = ?"),
                         { name }))
        return QString();
    return query.atEnd() ? QString() : query.stringField(QStringLiteral("sql"));
}

} // namespace

class TestUploadRecords : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    // Needed only for the checks that ask the service and for uploadCachedFlags; the static calls
    // work on the database files without it.
    std::unique_ptr<PUploadRecordMgr> m_records;
    std::unique_ptr<QTemporaryDir> m_pictures;

    // Relies on userFolder() ending with a slash, which userFolderOnlyForPlainIds checks.
    static QString backupFile() { return PUploadRecordMgr::userFolder(kUser) + "autobackup.db"; }
    static QString cacheFile() { return PUploadRecordMgr::userFolder(kUser) + "uploadcache.db"; }
    // Only forms the path; nothing is created on disk.
    QString picture(const QString &name) const { return m_pictures->filePath(name); }
    // A picture of its own content in the temporary folder.
    QString makePicture(const QString &name, const QByteArray &content)
    {
        const QString path = picture(name);
        return writeFile(path, content) ? path : QString();
    }
    int checkRequests()
    {
        // Counts from the start of the service, across tests, so callers take the number
        // beforehand and compare with it.
        int count = 0;
        for (const QJsonObject &entry : CloudServices::requestLog(m_services.album()))
            count += entry.value("target").toString() == kCheckTarget ? 1 : 0;
        return count;
    }
    bool waitForCheckRequests(int count)
    {
        return QTest::qWaitFor([&] { return checkRequests() >= count; }, ServicePeer::kWaitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
        m_records = std::make_unique<PUploadRecordMgr>(m_user.get());
    }
    void init()
    {
        // Removes both databases, so a test that adds nothing finds none at all. It runs before
        // each data row too.
        QDir(PUploadRecordMgr::userFolder(kUser)).removeRecursively();
        m_pictures = std::make_unique<QTemporaryDir>();
    }
    void cleanupTestCase()
    {
        // The manager was given a bare pointer to the user, so it goes first.
        m_records.reset();
        m_user.reset();
    }

    void userFolderOnlyForPlainIds_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("names");
        // The id becomes one segment of a path, so whatever could leave the folder or split the
        // segment must give no folder. The second column says whether a folder is expected.
        QTest::newRow("digits and letters") << "Ann_7-x" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << ".." << false;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("blank") << "a b" << false;
    }
    void userFolderOnlyForPlainIds()
    {
        QFETCH(QString, userId);
        QFETCH(bool, names);
        const QString folder = PUploadRecordMgr::userFolder(userId);
        // The folder is empty exactly when the id is not accepted.
        QCOMPARE(!folder.isEmpty(), names);
        if (names)
            QVERIFY(folder.endsWith("/zudidizor+/userInfo/" + userId + "/"));
    }

    void withoutDatabaseLookupsAreEmptyAndMakeNothing()
    {
        const QString file = makePicture("a.png", "a");
        // Without a database the result is an empty list, not one false per file, so callers have
        // to check the size before they index it.
        QVERIFY(PUploadRecordMgr::lookupUploadCache(kUser, { file }).isEmpty());
        QVERIFY(m_records->uploadCachedFlags(kUser, { file }).isEmpty());
        QVERIFY(m_records->checkFilesOnCloud(kUser, { file }).isEmpty());
        PUploadRecordMgr::removeBackupRecordsOfFolder(kUser, m_pictures->path());
        // Neither the lookups nor the removal may create the folder as a side effect.
        QVERIFY(!QFileInfo::exists(PUploadRecordMgr::userFolder(kUser)));
        // With no files or no user there is no task, and the id returned is empty.
        QCOMPARE(m_records->checkUploadedAsync(kUser, {}), QString());
        QCOMPARE(m_records->checkUploadedAsync(QString(), { file }), QString());
    }

    void addsCreateTheTablesAndIndexes()
    {
        const QString file = makePicture("a.png", "a");
        PUploadRecordMgr::addBackupRecords(kUser, { file });
        PUploadRecordMgr::addUploadCacheRecords(kUser, { file });
        QCOMPARE(schemaText(backupFile(), "autobackup"),
                 QStringLiteral("CREATE TABLE autobackup (id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT,dir VARCHAR(1024) NOT NULL DEFAULT '',filename "
                                "VARCHAR(1024) NOT NULL DEFAULT '')"));
        // SQLite does not enforce the declared length, so the 40 digits of a SHA-1 fit into
        // VARCHAR(20).
        QCOMPARE(schemaText(cacheFile(), "upload"),
                 QStringLiteral("CREATE TABLE upload (id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT,filepath VARCHAR(1024) NOT NULL DEFAULT '',fsha "
                                "VARCHAR(20) NOT NULL DEFAULT '')"));
        QVERIFY(schemaText(backupFile(), "autobackup_dir_filename").contains("(dir, filename)"));
        QVERIFY(schemaText(cacheFile(), "upload_filepath").contains("(filepath)"));
        // The backup table splits a path into folder, without a closing slash, and name; the cache
        // table below keeps it whole.
        QCOMPARE(rows(backupFile(), "autobackup", { "dir", "filename" }),
                 QStringList { "dir=" + m_pictures->path() + " filename=a.png" });
        QCOMPARE(rows(cacheFile(), "upload", { "filepath", "fsha" }),
                 QStringList { "filepath=" + file + " fsha=" + sha1Of("a") });
    }

    void corruptFileIsLeftByLookupsAndRebuiltByAdds()
    {
        const QString file = makePicture("a.png", "a");
        QVERIFY(QDir().mkpath(PUploadRecordMgr::userFolder(kUser)));
        // 4096 bytes of x lack the header of an SQLite file, so it cannot be opened as a database.
        const QByteArray garbage(4096, 'x');
        QVERIFY(writeFile(cacheFile(), garbage));
        QVERIFY(PUploadRecordMgr::lookupUploadCache(kUser, { file }).isEmpty());
        QFile unchanged(cacheFile());
        QVERIFY(unchanged.open(QIODevice::ReadOnly));
        // A lookup only reads, so even a damaged file must keep its bytes; the add further down is
        // what replaces it.
        QCOMPARE(unchanged.readAll(), garbage);
        // Closed before the add, which has to rebuild this very file.
        unchanged.close();

        PUploadRecordMgr::addUploadCacheRecords(kUser, { file });
        const auto hits = PUploadRecordMgr::lookupUploadCache(kUser, { file });
        QCOMPARE(hits.size(), 1);
        QVERIFY(hits.first().found);
        QCOMPARE(hits.first().fsha, sha1Of("a"));
    }

    void backupFlagsFollowTheRecords()
    {
        QVERIFY(QDir().mkpath(picture("sub")));
        const QString a = makePicture("a.png", "a");
        const QString b = makePicture("b.png", "b");
        const QString inSub = makePicture("sub/c.png", "c");
        PUploadRecordMgr::addBackupRecords(kUser, { a, inSub, a });
        // The repeated path gives a second row: backup records are not merged, so three paths make
        // three rows.
        QCOMPARE(rows(backupFile(), "autobackup", { "filename" }).size(), 3);
        // Another spelling of a recorded path is the same file, and a file listed twice gets
        // its flag in both places.
        const QString otherSpelling = m_pictures->path() + "/sub/../a.png";
        QCOMPARE(PUploadRecordMgr::backupRecordedFlags(kUser, { otherSpelling, b, inSub, a }),
                 (QList<bool> { true, false, true, true }));

        // The closing slash makes no difference. Both rows of a.png go, while the one in "sub"
        // stays, since only the named folder itself is matched and not those below it.
        PUploadRecordMgr::removeBackupRecordsOfFolder(kUser, m_pictures->path() + "/");
        QCOMPARE(PUploadRecordMgr::backupRecordedFlags(kUser, { a, inSub }),
                 (QList<bool> { false, true }));
    }

    void backupFlagsInSlicesOfAHundred()
    {
        QStringList files;
        for (int i = 0; i < 250; ++i)
            files << picture(QStringLiteral("p%1.png").arg(i));
        // One record for each slice of 0 to 99, 100 to 199 and 200 to 249, so a position counted
        // from the start of a slice and not of the list would put a flag in the wrong place. The
        // files do not exist on disk, as a backup record needs only the path.
        PUploadRecordMgr::addBackupRecords(kUser, { files.at(0), files.at(120), files.at(249) });
        const QList<bool> flags = PUploadRecordMgr::backupRecordedFlags(kUser, files);
        QCOMPARE(flags.size(), 250);
        QCOMPARE(flags.count(true), 3);
        QVERIFY(flags.at(0) && flags.at(120) && flags.at(249));
    }

    void rowsWithEmptyFieldsGoAtTheirLookup()
    {
        const QString file = makePicture("a.png", "a");
        PUploadRecordMgr::addBackupRecords(kUser, { file });
        PUploadRecordMgr::addUploadCacheRecords(kUser, { file });
        {
            // The block closes the store before the manager opens the same file.
            SqliteStore store;
            QVERIFY(store.open(cacheFile(), false));
            // The values follow the order of the question marks: first the new fsha, then the path
            // that picks the row.
            QVERIFY(store.update("upload", "fsha = ?", "filepath = ?", { QString(""), file }));
        }
        QVERIFY(!PUploadRecordMgr::lookupUploadCache(kUser, { file }).first().found);
        // The lookup itself deleted the row; the table is still there but empty.
        QCOMPARE(rows(cacheFile(), "upload", { "filepath" }), QStringList());
    }

    void uploadCacheFindsOnlyUnchangedLocalContent()
    {
        const QString kept = makePicture("kept.png", "kept");
        const QString changed = makePicture("changed.png", "before");
        const QString placeholder = picture("placeholder.png");
        QFile sparse(placeholder);
        // resize() sets the length without writing a byte, so where the file system supports
        // sparse files it reports 65536 bytes yet occupies no data blocks.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(65536));
        sparse.close();
        PUploadRecordMgr::addUploadCacheRecords(kUser, { kept, changed, placeholder });
        // A placeholder is never read, so it has no record to be found by.
        QCOMPARE(rows(cacheFile(), "upload", { "filepath" }),
                 (QStringList { "filepath=" + kept, "filepath=" + changed }));
        // The record still holds the SHA-1 of "before", so the lookup must not accept it for the
        // new content.
        QVERIFY(writeFile(changed, "after"));

        const auto hits
            = PUploadRecordMgr::lookupUploadCache(kUser, { kept, changed, placeholder, kept });
        // One entry per path asked for, in the same order; the repeated file gets its own at
        // position 3.
        QCOMPARE(hits.size(), 4);
        QVERIFY(hits.at(0).found && hits.at(3).found);
        QCOMPARE(hits.at(3).fsha, sha1Of("kept"));
        QVERIFY(!hits.at(1).found);
        QVERIFY(!hits.at(2).found);
        QCOMPARE(m_records->uploadCachedFlags(kUser, { changed, kept }),
                 (QList<bool> { false, true }));

        // Recording again replaces the row with the new content's SHA-1.
        PUploadRecordMgr::addUploadCacheRecords(kUser, { changed });
        // Exactly one row for the new content and none for the old: the cache replaces by path,
        // where the backup table adds a row.
        QCOMPARE(rows(cacheFile(), "upload", { "fsha" }).filter(sha1Of("after")).size(), 1);
        QCOMPARE(rows(cacheFile(), "upload", { "fsha" }).filter(sha1Of("before")).size(), 0);
        PUploadRecordMgr::removeUploadCacheRecords(kUser, { kept, changed });
        QCOMPARE(rows(cacheFile(), "upload", { "filepath" }), QStringList());
    }

    void cloudCheckSendsFiveFilesARequest_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("requests");
        // Five files fill one request, a sixth opens a second, and ten fill two.
        QTest::newRow("5") << 5 << 1;
        QTest::newRow("6") << 6 << 2;
        QTest::newRow("10") << 10 << 2;
    }
    void cloudCheckSendsFiveFilesARequest()
    {
        QFETCH(int, files);
        QFETCH(int, requests);
        QStringList paths;
        // Each file holds its own number, content the service does not have, so every flag comes
        // back false.
        for (int i = 0; i < files; ++i)
            paths << makePicture(QStringLiteral("n%1.png").arg(i), QByteArray::number(i));
        PUploadRecordMgr::addUploadCacheRecords(kUser, paths);
        const int before = checkRequests();
        QCOMPARE(m_records->checkFilesOnCloud(kUser, paths), QVector<bool>(files, false).toList());
        QVERIFY(waitForCheckRequests(before + requests));
        // The wait above ends at the expected number; this pause lets a surplus request show up
        // before the exact comparison.
        QTest::qWait(100);
        QCOMPARE(checkRequests(), before + requests);
    }

    void cloudCheckNeedsTheSameContentAndName()
    {
        QVERIFY(m_services.album().command("addpicture ann 10 10 beach.png"));
        const QByteArray stored = seededPictureBytes("beach.png", 10, 10);
        const QString same = makePicture("beach.png", stored);
        const QString otherCase = makePicture("BEACH.PNG", stored);
        const QString renamed = makePicture("renamed.png", stored);
        QVERIFY(QDir().mkpath(picture("x")));
        const QString unrecorded = makePicture("x/beach.png", stored);
        PUploadRecordMgr::addUploadCacheRecords(kUser, { same, otherCase, renamed });
        // The second file matches because letter case is ignored. The third has the right content
        // under another name. The last has both right but no record, and without one the answer is
        // false whatever the service holds.
        QCOMPARE(m_records->checkFilesOnCloud(kUser, { same, otherCase, renamed, unrecorded }),
                 (QList<bool> { true, true, false, false }));

        // Editing the file makes its recorded SHA-1 stale, so it no longer counts as uploaded
        // although the service still has the picture.
        QVERIFY(writeFile(same, "edited"));
        QCOMPARE(m_records->checkFilesOnCloud(kUser, { same }), QList<bool> { false });
    }

    void failedCheckKeepsTheFlagsSoFar()
    {
        QVERIFY(m_services.album().command("addpicture ann 10 10 kept.png"));
        const QString stored = makePicture("kept.png", seededPictureBytes("kept.png", 10, 10));
        PUploadRecordMgr::addUploadCacheRecords(kUser, { stored });
        QVERIFY(m_services.album().command(
            "status /cloud-album/api/v1/files/batch_check_on_cloud 500"));
        const QList<bool> flags = m_records->checkFilesOnCloud(kUser, { stored });
        // Lifted before the comparisons, because a failed QCOMPARE returns at once and this class
        // has no cleanup() to keep the 500 from the tests that follow.
        QVERIFY(m_services.album().command("clear"));
        QCOMPARE(flags, QList<bool> { false });
        // The failed request gives false but must not cost the file its record.
        QVERIFY(PUploadRecordMgr::lookupUploadCache(kUser, { stored }).first().found);
    }

    void asyncCheckAnswersUnderItsTaskId()
    {
        QVERIFY(m_services.album().command("addpicture ann 10 10 sky.png"));
        const QString stored = makePicture("sky.png", seededPictureBytes("sky.png", 10, 10));
        const QString other = makePicture("other.png", "other");
        PUploadRecordMgr::addUploadCacheRecords(kUser, { stored, other });
        // The spy is set up before the call, so the answer cannot slip past it.
        QSignalSpy answers(m_records.get(), &UploadCheck::fileUploaded);
        const QString taskId = m_records->checkUploadedAsync(kUser, { other, stored });
        QCOMPARE(taskId.size(), 32);
        // wait() looks for a signal emitted from now on, so the answer has to come through the
        // event loop, after the caller already holds the task id.
        QVERIFY(answers.wait(ServicePeer::kWaitMs));
        QCOMPARE(answers.first().at(0).toString(), taskId);
        QCOMPARE(answers.first().at(1).toString(), kUser);
        QCOMPARE(answers.first().at(2).toStringList(), (QStringList { other, stored }));
        // Flags and paths are matched by position: "other" is first and unknown to the service,
        // "stored" second and found.
        QCOMPARE(answers.first().at(3).value<QList<bool>>(), (QList<bool> { false, true }));
    }
};

int main(int argc, char **argv)
{
    // Comes before the test object, as waiting and networking need an application with an event
    // loop.
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestUploadRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uploadrecords.moc"
