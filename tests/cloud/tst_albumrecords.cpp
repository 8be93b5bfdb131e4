/*
 * Feeds small JSON literals to the cloud reply records and pins what each one makes of them,
 * malformed shapes included. The literals pass through one helper that puts the value into a
 * record's json member, runs parseJson() and hands the filled record back for field checks. Two of
 * the tests are table-driven: a _data slot supplies the rows, and the slot of the same base name
 * runs once per row. The tests share no state, so they can run in any order. A recurring rule is
 * that a value of the wrong JSON kind leaves a default behind instead of failing the parse.
 */
#include "cloud/http/Album_Agree_Add_Result.h"
#include "cloud/http/Album_Agree_Get_Result.h"
#include "cloud/http/Album_Init_Result.h"
#include "cloud/http/Album_Lists_Result.h"
#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/BatchCheckOnCloud_Result.h"
#include "cloud/http/DevicePhotos_BactchMove_Result.h"
#include "cloud/http/Empty_Result.h"
#include "cloud/http/File_BatchDelete_Process_Result.h"
#include "cloud/http/File_BatchDelete_Result.h"
#include "cloud/http/File_GetThumbnail_Result.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/User_GetUserInfo_Result.h"

#include <QJsonDocument>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The reply's "data" as the envelope hands it over.
QJsonValue data(const char *json)
{
    // Wrapping the text in an object lets a literal be any JSON value, a bare null included,
    // because the document itself always has an object at its top. A typo in a literal does not
    // stop the test here: the failed parse gives an empty object, and the lookup then returns an
    // undefined value.
    return QJsonDocument::fromJson(QByteArray("{\"data\":") + json + "}")
        .object()
        .value(QStringLiteral("data"));
}

// The json member has to be set before parseJson(), which takes no argument and reads its input
// from the record. The shared pointer owns the record, so references to its items hold only while
// that pointer lives.
template<typename Result> std::shared_ptr<Result> parsed(const char *json)
{
    auto result = std::make_shared<Result>();
    result->json = data(json);
    result->parseJson();
    return result;
}

// Every instantiation has the same signature whatever the Result, which is what lets different
// record classes sit in one table column as a Validity.
template<typename Result> bool validAfterParsing(const char *json)
{
    return parsed<Result>(json)->isValid();
}

using Validity = std::function<bool(const char *)>;

} // namespace

// QTest columns and QFETCH need the metatype of a std::function. The macro has to stand outside
// the unnamed namespace and ahead of its first use.
Q_DECLARE_METATYPE(Validity)

class TestAlbumRecords : public QObject
{
    Q_OBJECT

private slots:
    void listPages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two albums in order")
            << QByteArray("{\"total\":9,\"data\":[{\"albumid\":4,\"name\":\"B\"},"
                          "{\"albumid\":3,\"name\":\"A\"}]}")
            << qint64(9) << QStringList { "B", "A" };
        // The 7 still takes up a place in the list, with an empty name, so item positions match
        // array positions.
        QTest::newRow("an element that is not an object counts")
            << QByteArray("{\"total\":2,\"data\":[7,{\"name\":\"A\"}]}") << qint64(2)
            << QStringList { "", "A" };
        QTest::newRow("no total") << QByteArray("{\"data\":[{\"name\":\"A\"}]}") << qint64(0)
                                  << QStringList { "A" };
        // The total is read independently of the list: a wrong kind of "data" empties the items
        // but keeps the 3.
        QTest::newRow("data an object")
            << QByteArray("{\"total\":3,\"data\":{\"name\":\"A\"}}") << qint64(3) << QStringList();
        // A number is not turned into text, so 12 gives an empty name and not "12".
        QTest::newRow("numeric name")
            << QByteArray("{\"data\":[{\"name\":12}]}") << qint64(0) << QStringList { "" };
        QTest::newRow("not an object")
            << QByteArray("[{\"name\":\"A\"}]") << qint64(0) << QStringList();
        QTest::newRow("null") << QByteArray("null") << qint64(0) << QStringList();
    }
    void listPages()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, total);
        QFETCH(QStringList, names);
        const auto albums = parsed<Album_Lists_Result>(json.constData());
        QCOMPARE(albums->total, total);
        QStringList seen;
        for (const Album_Lists_Item_Result &album : albums->items)
            seen << album.name;
        QCOMPARE(seen, names);
        // Even a well-formed page with items reports false, so isValid() cannot be used to tell
        // whether an album list arrived.
        QVERIFY(!albums->isValid());
    }

    void recordsReadTheirFields()
    {
        const auto albums = parsed<Album_Lists_Result>(
            "{\"data\":[{\"albumid\":4,\"fileid\":8,\"filenum\":3,\"name\":\"Trip\"},7]}");
        QCOMPARE(albums->items.size(), size_t(2));
        // This is a copy, whereas the photo and file items below are references into records kept
        // alive by their own pointers.
        const Album_Lists_Item_Result album = albums->items.front();
        QCOMPARE(album.albumid, qint64(4));
        QCOMPARE(album.fileid, qint64(8));
        QCOMPARE(album.filenum, qint64(3));
        QCOMPARE(album.json.toObject().value("name").toString(), QStringLiteral("Trip"));
        QCOMPARE(albums->items.back().albumid, qint64(0));
        // An item keeps its raw element even when no field could be read from it, so the 7 is
        // still there beside an albumid of 0.
        QCOMPARE(albums->items.back().json.toInt(), 7);

        const auto photos = parsed<Album_Photos_Result>(
            "{\"total\":1,\"data\":[{\"albumid\":4,\"fileid\":8,\"fname\":\"a.jpg\","
            "\"fsize\":1024,\"mtime\":20,\"ctime\":10.6}]}");
        const Album_Photos_Item_Result &photo = photos->items.front();
        QCOMPARE(photo.albumid, qint64(4));
        QCOMPARE(photo.fileid, qint64(8));
        QCOMPARE(photo.fname, QStringLiteral("a.jpg"));
        QCOMPARE(photo.fsize, qint64(1024));
        QCOMPARE(photo.mtime, qint64(20));
        // Fractions are rounded, not cut off: 10.6 becomes 11.
        QCOMPARE(photo.ctime, qint64(11));

        const auto files = parsed<Files_Lists_Result>(
            "{\"total\":5,\"data\":[{\"fileid\":\"8\",\"fname\":\"b.png\",\"ctime\":1,"
            "\"mtime\":2,\"fsize\":3}]}");
        const Files_Lists_Item_Result &file = files->items.front();
        QCOMPARE(files->total, qint64(5));
        // The id arrives as the string "8", which is not converted, so the field stays 0 while its
        // neighbours are read normally.
        QCOMPARE(file.fileid, qint64(0));
        QCOMPARE(file.fname, QStringLiteral("b.png"));
        QCOMPARE(file.ctime, qint64(1));
        QCOMPARE(file.mtime, qint64(2));
        QCOMPARE(file.fsize, qint64(3));
    }

    void uploadedCheckReadsAnArrayOnly()
    {
        const auto answers = parsed<BatchCheckOnCloud_Result>(
            "[{\"result\":\"fileSha1Duplicated\",\"fname\":\"a.jpg\",\"fsha\":\"ab\"},\"x\"]");
        QCOMPARE(answers->items.size(), size_t(2));
        QCOMPARE(answers->items.front().result, QStringLiteral("fileSha1Duplicated"));
        QCOMPARE(answers->items.front().fname, QStringLiteral("a.jpg"));
        QCOMPARE(answers->items.front().fsha, QStringLiteral("ab"));
        QCOMPARE(answers->items.back().result, QString());
        // Here the reply's data must itself be the array; the paged form with an inner "data"
        // list, as albums use, yields no items.
        QVERIFY(parsed<BatchCheckOnCloud_Result>("{\"data\":[{\"result\":\"x\"}]}")->items.empty());
    }

    void thumbnailMaps()
    {
        const auto thumbnails = parsed<File_GetThumbnail_Result>(
            "{\"failed\":{\"5\":{\"msg\":\"FILE_NOT_EXIST\",\"result\":\"failed\"},\"6\":3},"
            "\"files_thumbnail_url\":{\"3\":\"https://h/t/3\",\"x\":\"https://h/t/x\","
            "\"1\":\"https://h/t/1\"}}");
        QVERIFY(thumbnails->isValid());
        QCOMPARE(thumbnails->failed.size(), size_t(2));
        QCOMPARE(thumbnails->failed.at(5).msg, QStringLiteral("FILE_NOT_EXIST"));
        QCOMPARE(thumbnails->failed.at(5).result, QStringLiteral("failed"));
        // The value 3 is not an object, yet key 6 still gets an entry, with empty texts, so a
        // failed id is not lost.
        QCOMPARE(thumbnails->failed.at(6).msg, QString());
        // Text keys become numbers, and "x", which is not one, lands under 0. Order in the reply
        // does not matter because the map sorts by id.
        const std::map<qint64, QString> expected { { 0, "https://h/t/x" },
                                                   { 1, "https://h/t/1" },
                                                   { 3, "https://h/t/3" } };
        QVERIFY(thumbnails->files_thumbnail_url == expected);

        const auto odd
            = parsed<File_GetThumbnail_Result>("{\"failed\":[1],\"files_thumbnail_url\":7}");
        // Validity depends on the data being an object, not on its members: both members have the
        // wrong kind here and the record is still valid.
        QVERIFY(odd->isValid());
        QVERIFY(odd->failed.empty());
        QVERIFY(odd->files_thumbnail_url.empty());
    }

    void stateAndObjectResults()
    {
        // 4294967297 is 2^32 + 1, so narrowing to the int field keeps the low 32 bits and leaves
        // 1.
        QCOMPARE(parsed<Album_Init_Result>("{\"state\":4294967297}")->state, 1);
        QCOMPARE(parsed<Album_Init_Result>("{\"state\":2}")->state, 2);
        QCOMPARE(parsed<Album_Init_Result>("[2]")->state, 0);
        QCOMPARE(parsed<DevicePhotos_BactchMove_Result>("{\"state\":1}")->state, qint64(1));
        QCOMPARE(parsed<Album_Agree_Get_Result>("{\"agree\":1}")->agree, qint64(1));

        const auto consent = parsed<Album_Agree_Add_Result>(
            "{\"userid\":12,\"name\":\"n\",\"source\":\"1\",\"version\":\"v\",\"ctime\":99}");
        QCOMPARE(consent->userid, qint64(12));
        QCOMPARE(consent->name, QStringLiteral("n"));
        QCOMPARE(consent->source, QStringLiteral("1"));
        QCOMPARE(consent->version, QStringLiteral("v"));
        QCOMPARE(consent->ctime, qint64(99));

        const auto progress = parsed<File_BatchDelete_Process_Result>(
            "{\"done\":true,\"progress\":40,\"result\":\"ok\"}");
        QVERIFY(progress->done);
        QCOMPARE(progress->progress, 40);
        QCOMPARE(progress->result, QStringLiteral("ok"));
        QCOMPARE(parsed<File_BatchDelete_Result>("{\"taskid\":\"t1\"}")->taskid,
                 QStringLiteral("t1"));

        const auto user = parsed<User_GetUserInfo_Result>(
            "{\"folder_id\":3,\"group_id\":2,\"user_id\":1,\"have_migrated\":true,"
            "\"migrate_finished\":1}");
        QCOMPARE(user->folder_id, qint64(3));
        QCOMPARE(user->group_id, qint64(2));
        QCOMPARE(user->user_id, qint64(1));
        QVERIFY(user->have_migrated);
        // Only a JSON boolean counts as true; the number 1 reads as false.
        QVERIFY(!user->migrate_finished);
    }

    void onlyFourClassesTellValidity_data()
    {
        QTest::addColumn<Validity>("validity");
        QTest::addColumn<bool>("setsValid");
        // The explicit Validity(...) makes the streamed type match the column's type exactly,
        // which QTest checks when a row is filled.
        QTest::newRow("user info") << Validity(validAfterParsing<User_GetUserInfo_Result>) << true;
        QTest::newRow("batch delete")
            << Validity(validAfterParsing<File_BatchDelete_Result>) << true;
        QTest::newRow("batch delete progress")
            << Validity(validAfterParsing<File_BatchDelete_Process_Result>) << true;
        QTest::newRow("thumbnail") << Validity(validAfterParsing<File_GetThumbnail_Result>) << true;
        QTest::newRow("agreement") << Validity(validAfterParsing<Album_Agree_Get_Result>) << false;
        QTest::newRow("init") << Validity(validAfterParsing<Album_Init_Result>) << false;
        QTest::newRow("album list") << Validity(validAfterParsing<Album_Lists_Result>) << false;
        QTest::newRow("empty") << Validity(validAfterParsing<Empty_Result>) << false;
    }
    void onlyFourClassesTellValidity()
    {
        QFETCH(Validity, validity);
        QFETCH(bool, setsValid);
        // An empty object is enough for the classes marked true, so a true answer says nothing
        // about which fields were present. An array or null gives false for both groups.
        QCOMPARE(validity("{}"), setsValid);
        QCOMPARE(validity("[]"), false);
        QCOMPARE(validity("null"), false);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below supplies the
// meta-object code for a Q_OBJECT class declared in a source file.
QTEST_GUILESS_MAIN(TestAlbumRecords)

#include "tst_albumrecords.moc"
