/*
 * Runs the album request classes against a live album service and checks both directions: the
 * method, target and body the service logs, and the results parsed from its answers.
 * initTestCase() starts the services and signs in one user, and the cases share that session and
 * the service's stored data. Qt Test runs them in the order of declaration, which matters because
 * some expected lists depend on what earlier cases left behind. Most cases prepare the service
 * with seed() or a command, then send requests through call().
 */
#include "cloud/http/Album_AddPhoto.h"
#include "cloud/http/Album_Agree_Add.h"
#include "cloud/http/Album_Agree_Add_Result.h"
#include "cloud/http/Album_Agree_Get.h"
#include "cloud/http/Album_Agree_Get_Result.h"
#include "cloud/http/Album_Create.h"
#include "cloud/http/Album_Delete.h"
#include "cloud/http/Album_Init.h"
#include "cloud/http/Album_Init_Result.h"
#include "cloud/http/Album_Lists.h"
#include "cloud/http/Album_Lists_Result.h"
#include "cloud/http/Album_Photos.h"
#include "cloud/http/Album_Photos_Result.h"
#include "cloud/http/Album_RemovePhoto.h"
#include "cloud/http/Album_Rename.h"
#include "cloud/http/BatchCheckOnCloud.h"
#include "cloud/http/BatchCheckOnCloud_Result.h"
#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/DevicePhotos_BactchMove.h"
#include "cloud/http/DevicePhotos_BactchMove_Result.h"
#include "cloud/http/Empty_Result.h"
#include "cloud/http/File_BatchDelete.h"
#include "cloud/http/File_BatchDelete_Process.h"
#include "cloud/http/File_BatchDelete_Process_Result.h"
#include "cloud/http/File_BatchDelete_Result.h"
#include "cloud/http/File_GetThumbnail.h"
#include "cloud/http/File_GetThumbnail_Result.h"
#include "cloud/http/Files_Lists.h"
#include "cloud/http/Files_Lists_Result.h"
#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/User_GetUserInfo.h"
#include "cloud/http/User_GetUserInfo_Result.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/ProbeRequests.h"
#include "tests/cloud/support/SeededPicture.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QCryptographicHash>
#include <QImage>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>
#include <typeinfo>

namespace {

constexpr int kWaitMs = ServicePeer::kWaitMs;
// The path part of CloudServices::apiBase(). The service logs targets without the host, so
// expected targets are put together from this prefix.
const QString kBasePath = QStringLiteral("/cloud-album/api/v1");

using RequestMaker = std::function<HttpReqIfPtr()>;

// Rows hold a recipe, not a request: the object is made when the row runs, and a new one at each
// call. Returning the common pointer type lets different request classes share one column. Request
// must be named by the caller, as it can't be deduced from a lambda.
template<typename Request> RequestMaker maker(const std::function<void(Request &)> &fill)
{
    return [fill] {
        auto request = std::make_shared<Request>();
        fill(*request);
        return HttpReqIfPtr(request);
    };
}

// Null when the result is of another class. The callers use the pointer at once, so they first
// check that the call gave no error.
template<typename Result> std::shared_ptr<Result> as(const HttpResultIfPtr &result)
{
    return std::dynamic_pointer_cast<Result>(result);
}

bool waitFinished(QNetworkReply *reply)
{
    // A reply that has already finished won't signal again, hence the test of isFinished() before
    // the wait. True means only that the reply ended, perhaps with an error.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return reply->isFinished() || finished.wait(kWaitMs);
}

} // namespace

// Needed for the type to serve as a test data column, and placed outside the unnamed namespace
// because the macro must stand at global scope.
Q_DECLARE_METATYPE(RequestMaker)

class TestAlbumCalls : public QObject
{
    Q_OBJECT

private:
    // Declared before the user, who keeps a reference to the services, so that it is destroyed
    // after the user.
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;

    // Looked up at each use, because restartAlbum() replaces the peer and a reference kept across
    // it would dangle.
    ServicePeer &album() { return m_services.album(); }

    // The answer of a call as the synchronous client gives it: the refusal text, or the result.
    QString call(const HttpReqIfPtr &request, HttpResultIfPtr *result = nullptr)
    {
        HttpSyncClient client(m_user.get(), std::chrono::milliseconds(kWaitMs));
        HttpResultIfPtr answer;
        const QString error = client.sendRequestSync(request, answer);
        // Overwritten on a refusal too, so that a result from an earlier call isn't mistaken for
        // this one's.
        if (result)
            *result = answer;
        // An empty text means success to the callers, so a call that gave neither an error nor a
        // result gets a text of its own and fails the comparison.
        return error.isEmpty() && !answer ? QStringLiteral("no answer") : error;
    }
    // The id a seeding command printed under the prefix ("album", "picture").
    qint64 seed(const QString &command, const QString &prefix)
    {
        if (!album().command(command))
            return 0;
        // The lines gather over the peer's life, so the last match belongs to the command just
        // run: "picture 12" gives 12. Zero stands for a failed command or no match, which is why
        // cases check that ids are above zero.
        const QStringList printed
            = album().lines.filter(QRegularExpression("^" + prefix + " \\d+$"));
        return printed.isEmpty() ? 0 : printed.last().section(' ', 1).toLongLong();
    }
    QStringList fileNames(const QString &device = QString())
    {
        HttpResultIfPtr result;
        auto request = std::make_shared<Files_Lists>();
        request->deviceId = device;
        request->limit = 100;
        // A refused call gives the single name "failed", so that a comparison with an expected
        // list can't take it for an empty cloud.
        if (!call(request, &result).isEmpty())
            return { "failed" };
        QStringList names;
        for (const Files_Lists_Item_Result &file : as<Files_Lists_Result>(result)->items)
            names << file.fname;
        return names;
    }

private slots:
    void initTestCase()
    {
        // When a check here fails, Qt Test runs none of the cases. The services come first because
        // the user's configuration needs their addresses, and the CA is added before the first
        // request to the album service's https address.
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    // Ends the session while the services still run. The user's destructor also takes its SDK out
    // of the application frame, which must still exist then.
    void cleanupTestCase() { m_user.reset(); }

    // Each row gives a recipe for a request and what must arrive: target is the part after
    // kBasePath, body is compared byte for byte, and resultClass is the class createResult() must
    // make. The expected JSON has its keys in alphabetical order and no blanks.
    void requestsAsTheServiceReceivesThem_data()
    {
        QTest::addColumn<RequestMaker>("request");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("resultClass");

        // userId is set but appears nowhere in the target: the service learns the user from the
        // session.
        QTest::newRow("agreement") << maker<Album_Agree_Get>([](Album_Agree_Get &r) {
            r.version = "20230217";
            r.userId = "ann";
        }) << "GET"
                                   << "/agree/get?version=20230217" << QByteArray()
                                   << "Album_Agree_Get_Result";
        // Characters that would split the query must be escaped: "a&x=1 b" becomes a%26x%3D1%20b,
        // or the service would see a second key x.
        QTest::newRow("agreement version with its own keys")
            << maker<Album_Agree_Get>([](Album_Agree_Get &r) { r.version = "a&x=1 b"; }) << "GET"
            << "/agree/get?version=a%26x%3D1%20b" << QByteArray() << "Album_Agree_Get_Result";
        QTest::newRow("consent")
            << maker<Album_Agree_Add>([](Album_Agree_Add &r) {
                   r.name = "photo";
                   r.source = "1";
                   r.version = "20230217";
               })
            << "POST"
            << "/agree/add"
            << QByteArray("{\"name\":\"photo\",\"source\":\"1\",\"version\":\"20230217\"}")
            << "Album_Agree_Add_Result";
        // The context is filled in, yet the expected body is empty: none of it is sent.
        QTest::newRow("init") << maker<Album_Init>([](Album_Init &r) {
            r.context = { { "offset", 0 }, { "limit", 200 } };
        }) << "POST"
                              << "/album/init" << QByteArray() << "Album_Init_Result";
        QTest::newRow("album list") << maker<Album_Lists>([](Album_Lists &r) {
            r.offset = 0;
            r.limit = 500;
        }) << "GET"
                                    << "/album/lists?offset=0&limit=500" << QByteArray()
                                    << "Album_Lists_Result";
        QTest::newRow("create") << maker<Album_Create>([](Album_Create &r) { r.name = "Trip"; })
                                << "POST"
                                << "/album/create" << QByteArray("{\"name\":\"Trip\"}")
                                << "Empty_Result";
        QTest::newRow("delete") << maker<Album_Delete>([](Album_Delete &r) {
            r.albumId = 7;
            r.delPhoto = 1;
        }) << "POST"
                                << "/album/del_album"
                                << QByteArray("{\"albumid\":7,\"del_photo\":1}") << "Empty_Result";
        QTest::newRow("rename") << maker<Album_Rename>([](Album_Rename &r) {
            r.albumId = 7;
            r.name = "New";
        }) << "POST"
                                << "/album/rename" << QByteArray("{\"albumid\":7,\"name\":\"New\"}")
                                << "Empty_Result";
        QTest::newRow("album photos") << maker<Album_Photos>([](Album_Photos &r) {
            r.albumId = 7;
            r.offset = 0;
            r.limit = 100;
        }) << "GET"
                                      << "/album/photos?albumid=7&offset=0&limit=100"
                                      << QByteArray() << "Album_Photos_Result";
        // The ids go out in the order given, 3 before 1, and aren't sorted.
        QTest::newRow("add photos") << maker<Album_AddPhoto>([](Album_AddPhoto &r) {
            r.albumId = 7;
            r.fileIds = { 3, 1 };
        }) << "POST"
                                    << "/album/add_photo"
                                    << QByteArray("{\"albumid\":7,\"fileid\":[3,1]}")
                                    << "Empty_Result";
        // The row doesn't set del_photo, so this also fixes its default of 0 in the body.
        QTest::newRow("remove photos")
            << maker<Album_RemovePhoto>([](Album_RemovePhoto &r) {
                   r.albumId = 7;
                   r.fileIds = { 2 };
               })
            << "POST"
            << "/album/remove_photo" << QByteArray("{\"albumid\":7,\"del_photo\":0,\"fileid\":[2]}")
            << "Empty_Result";
        // Without a device the key is still sent with an empty value.
        QTest::newRow("all pictures") << maker<Files_Lists>([](Files_Lists &r) {
            r.offset = 200;
            r.limit = 200;
        }) << "GET"
                                      << "/files/lists?offset=200&limit=200&deviceid="
                                      << QByteArray() << "Files_Lists_Result";
        QTest::newRow("device move")
            << maker<DevicePhotos_BactchMove>([](DevicePhotos_BactchMove &r) {
                   r.name = "host";
                   r.source = 1;
               })
            << "POST"
            << "/files/batch_move" << QByteArray("{\"name\":\"host\",\"source\":1}")
            << "DevicePhotos_BactchMove_Result";
        // Each pair of name and hash becomes one object under "info", in the order of the list.
        QTest::newRow("uploaded check") << maker<BatchCheckOnCloud>([](BatchCheckOnCloud &r) {
            r.files = { { "a.jpg", "ab12" }, { "b.jpg", "cd34" } };
        }) << "POST"
                                        << "/files/batch_check_on_cloud"
                                        << QByteArray("{\"info\":[{\"fname\":\"a.jpg\",\"fsha\":"
                                                      "\"ab12\"},{\"fname\":\"b.jpg\",\"fsha\":"
                                                      "\"cd34\"}]}")
                                        << "BatchCheckOnCloud_Result";
        QTest::newRow("batch delete") << maker<File_BatchDelete>([](File_BatchDelete &r) {
            r.fileIds = { 5, 6 };
            r.groupId = 9;
        }) << "POST"
                                      << "/files/batch_delete"
                                      << QByteArray("{\"file_ids\":[5,6],\"group_id\":9}")
                                      << "File_BatchDelete_Result";
        // The blank in the task id must arrive as %20.
        QTest::newRow("delete progress")
            << maker<File_BatchDelete_Process>([](File_BatchDelete_Process &r) {
                   r.taskId = "task 1";
                   r.groupId = 9;
               })
            << "GET"
            << "/files/progress?task_id=task%201&group_id=9" << QByteArray()
            << "File_BatchDelete_Process_Result";
        // The ids are written in front of "&max_edge", so an empty list leaves the ampersand
        // directly after the question mark.
        QTest::newRow("thumbnails of none")
            << maker<File_GetThumbnail>([](File_GetThumbnail &r) { r.maxEdge = 221; }) << "GET"
            << "/files/thumbnail?&max_edge=221" << QByteArray() << "File_GetThumbnail_Result";
        // The key is repeated for each id, in the order given, instead of one key with a joined
        // list.
        QTest::newRow("thumbnails") << maker<File_GetThumbnail>([](File_GetThumbnail &r) {
            r.fileIds = { 3, 1 };
            r.maxEdge = 221;
        }) << "GET"
                                    << "/files/thumbnail?file_ids=3&file_ids=1&max_edge=221"
                                    << QByteArray() << "File_GetThumbnail_Result";
        QTest::newRow("user") << maker<User_GetUserInfo>([](User_GetUserInfo &) {}) << "GET"
                              << "/user/info" << QByteArray() << "User_GetUserInfo_Result";
    }
    void requestsAsTheServiceReceivesThem()
    {
        QFETCH(RequestMaker, request);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(QString, resultClass);

        const HttpReqIfPtr sent = request();
        // method() gives 1 for GET and 2 for POST.
        QCOMPARE(sent->method(), method == "GET" ? 1 : 2);
        // Only a POST has a body to build; for a GET the cast would give null.
        if (method == "POST")
            QCOMPARE(std::dynamic_pointer_cast<HttpReqPost>(sent)->buildBody(), body);
        // A bare number serves as data because only the class of the result and the unchanged JSON
        // are checked, not the parsed fields.
        const HttpResultIfPtr made = sent->createResult(QJsonValue(7));
        QVERIFY(made);
        QCOMPARE(made->json, QJsonValue(7));
        // Compilers put something in front of the class name, such as its length in
        // "22Album_Agree_Get_Result", so only the end is compared.
        QVERIFY(QString::fromLatin1(typeid(*made).name()).endsWith(resultClass));

        const int before = CloudServices::requestLog(album()).size();
        CommonHttpReq client(m_user.get());
        QNetworkReply *reply = method == "GET" ? client.get(sent) : client.post(sent);
        QVERIFY(waitFinished(reply));
        delete reply;
        // The reply can arrive before the service's log line has been read, so the case waits
        // until the log has grown by one. Only then is the last entry this request's.
        QTRY_COMPARE_WITH_TIMEOUT(CloudServices::requestLog(album()).size(), before + 1, kWaitMs);
        const QJsonObject entry = CloudServices::requestLog(album()).last();
        QCOMPARE(entry.value("method").toString(), method);
        QCOMPARE(entry.value("target").toString(), kBasePath + target);
        QCOMPARE(entry.value("body").toString().toUtf8(), body);
        QCOMPARE(entry.value("user").toString(), QStringLiteral("ann"));
        // 401 would mean that the session wasn't accepted, 404 that the path is unknown. Other
        // refusals may occur, since ids such as 7 need not exist.
        QVERIFY(entry.value("status").toInt() != 401 && entry.value("status").toInt() != 404);
    }

    void aVersionWithItsOwnKeysArrivesAsOneValue()
    {
        // Consent is stored for the whole text "a&x=1". Sent unescaped, it would arrive as version
        // "a" and the first answer would be 0. The second question shows that "a" itself has no
        // consent.
        QVERIFY(album().command(QStringLiteral("agree ann a&x=1")));
        auto request = std::make_shared<Album_Agree_Get>();
        request->version = "a&x=1";
        HttpResultIfPtr result;
        QCOMPARE(call(request, &result), QString());
        QCOMPARE(as<Album_Agree_Get_Result>(result)->agree, qint64(1));
        request->version = "a";
        QCOMPARE(call(request, &result), QString());
        QCOMPARE(as<Album_Agree_Get_Result>(result)->agree, qint64(0));
    }

    void albumsFromCreationToDeletion()
    {
        auto list = std::make_shared<Album_Lists>();
        list->limit = 500;
        HttpResultIfPtr result;
        QCOMPARE(call(list, &result), QString());
        // The request table has already sent a real "create", so albums may exist. The later
        // counts and positions are relative to this number.
        const qint64 before = as<Album_Lists_Result>(result)->total;
        for (const char *name : { "Alps", "Beach", "City" }) {
            auto create = std::make_shared<Album_Create>();
            create->name = QString::fromLatin1(name);
            QCOMPARE(call(create), QString());
        }
        // Names are unique within a user's albums, so a second "Beach" is refused with a text the
        // program can recognise.
        auto duplicate = std::make_shared<Album_Create>();
        duplicate->name = "Beach";
        QCOMPARE(call(duplicate), QStringLiteral("ALBUM_NAME_DUPLICATE"));

        QCOMPARE(call(list, &result), QString());
        auto albums = as<Album_Lists_Result>(result);
        QCOMPARE(albums->total, before + 3);
        QStringList names;
        for (const Album_Lists_Item_Result &album : albums->items)
            names << album.name;
        QCOMPARE(names.mid(int(before)), QStringList({ "Alps", "Beach", "City" }));
        // The list follows the order of creation. With one album from before, Alps is at 1 and
        // Beach at 2, which is before + 1.
        const size_t beachAt = size_t(before) + 1;
        const qint64 beach = albums->items.at(beachAt).albumid;

        auto rename = std::make_shared<Album_Rename>();
        rename->albumId = beach;
        rename->name = "Coast";
        QCOMPARE(call(rename), QString());

        QList<qint64> pictures;
        for (int i = 0; i < 5; ++i)
            pictures << seed(QStringLiteral("addpicture ann 32 24 coast%1.png").arg(i), "picture");
        const qint64 kept = seed("addpicture ann 32 24 kept.png", "picture");
        const qint64 bobs = seed("addpicture bob 32 24 bob.png", "picture");
        QVERIFY(!pictures.contains(0) && kept > 0 && bobs > 0);
        auto add = std::make_shared<Album_AddPhoto>();
        add->albumId = beach;
        // Another user's picture and the ids 0 and -3 are mixed in. The call still succeeds and
        // these are left out, as the count of 5 below shows.
        add->fileIds = pictures + QList<qint64> { bobs, 0, -3 };
        QCOMPARE(call(add), QString());

        QCOMPARE(call(list, &result), QString());
        // A copy, because result is replaced by the calls that follow.
        const Album_Lists_Item_Result coast = as<Album_Lists_Result>(result)->items.at(beachAt);
        QCOMPARE(coast.name, QStringLiteral("Coast"));
        QCOMPARE(coast.filenum, qint64(5));
        // The album's own picture is the one added last.
        QCOMPARE(coast.fileid, pictures.last());

        QList<qint64> paged;
        QList<int> pageSizes;
        // Offsets 0, 2 and 4 with a limit of 2 over five pictures give pages of 2, 2 and 1. The
        // total stays 5 on each page, and the pages joined together keep the order of adding.
        for (qint64 offset = 0; offset < 6; offset += 2) {
            auto page = std::make_shared<Album_Photos>();
            page->albumId = beach;
            page->offset = offset;
            page->limit = 2;
            QCOMPARE(call(page, &result), QString());
            auto photos = as<Album_Photos_Result>(result);
            QCOMPARE(photos->total, qint64(5));
            pageSizes << int(photos->items.size());
            for (const Album_Photos_Item_Result &photo : photos->items) {
                QCOMPARE(photo.albumid, beach);
                paged << photo.fileid;
            }
        }
        QCOMPARE(pageSizes, QList<int>({ 2, 2, 1 }));
        QCOMPARE(paged, pictures);

        auto remove = std::make_shared<Album_Delete>();
        remove->albumId = beach;
        // With 1 the pictures of the album are deleted from the cloud as well, not just taken out
        // of it.
        remove->delPhoto = 1;
        QCOMPARE(call(remove), QString());
        // The exact list holds only while earlier cases leave this user no pictures. A case that
        // seeds some for "ann" and keeps them must come after this one.
        QCOMPARE(fileNames(), QStringList({ "kept.png" }));
        QCOMPARE(call(list, &result), QString());
        // Three albums were added and one deleted, so two more than before. Deleting the same one
        // again is refused.
        QCOMPARE(as<Album_Lists_Result>(result)->total, before + 2);
        QCOMPARE(call(remove), QStringLiteral("ALBUM_NOT_EXIST"));
    }

    void anotherUsersAlbumIsRefused()
    {
        const qint64 bobsAlbum = seed("addalbum bob Secret", "album");
        QVERIFY(bobsAlbum > 0);
        auto photos = std::make_shared<Album_Photos>();
        photos->albumId = bobsAlbum;
        photos->limit = 10;
        // The same text as for a deleted album, so the answer doesn't tell that the id belongs to
        // somebody else.
        QCOMPARE(call(photos), QStringLiteral("ALBUM_NOT_EXIST"));
        auto rename = std::make_shared<Album_Rename>();
        rename->albumId = bobsAlbum;
        rename->name = "Mine";
        QCOMPARE(call(rename), QStringLiteral("ALBUM_NOT_EXIST"));
        auto remove = std::make_shared<Album_Delete>();
        remove->albumId = bobsAlbum;
        QCOMPARE(call(remove), QStringLiteral("ALBUM_NOT_EXIST"));
    }

    void refusedBodies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("msg");
        QTest::newRow("not json") << "/album/create" << QByteArray("{name") << "malformed body";
        QTest::newRow("not an object") << "/album/create" << QByteArray("[1]") << "malformed body";
        // The text names both fields the call needs, although only the name is missing here.
        QTest::newRow("missing field") << "/album/rename" << QByteArray("{\"albumid\":1}")
                                       << "missing or malformed albumid or name";
        // A number in quotes isn't converted: the field must have the JSON type number.
        QTest::newRow("text for a number")
            << "/album/del_album" << QByteArray("{\"albumid\":\"1\",\"del_photo\":0}")
            << "missing or malformed albumid or del_photo";
    }
    void refusedBodies()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, msg);
        // ProbePost sends bodies that the real request classes wouldn't build. It uses its address
        // as it stands, so the base must be put in front.
        auto request = std::make_shared<ProbePost>(CloudServices::apiBase() + path);
        request->body = body;
        QCOMPARE(call(request), msg);
    }

    void thumbnailsOfTheUsersPicturesOnly()
    {
        const qint64 own = seed("addpicture ann 400 200 wide.png", "picture");
        const qint64 bobs = seed("addpicture bob 40 40 bob2.png", "picture");
        auto request = std::make_shared<File_GetThumbnail>();
        // One picture of the user's and one of another's in a single request: the call succeeds,
        // the first gets an address, and the second is listed under failed with a message.
        request->fileIds = { own, bobs };
        request->maxEdge = 221;
        HttpResultIfPtr result;
        QCOMPARE(call(request, &result), QString());
        auto thumbnails = as<File_GetThumbnail_Result>(result);
        QVERIFY(thumbnails->isValid());
        QCOMPARE(thumbnails->files_thumbnail_url.size(), size_t(1));
        QCOMPARE(thumbnails->failed.size(), size_t(1));
        QVERIFY(thumbnails->failed.count(bobs) == 1);
        QVERIFY(!thumbnails->failed.at(bobs).msg.isEmpty());
        const QString url = thumbnails->files_thumbnail_url.at(own);
        QVERIFY(url.startsWith(CloudServices::albumUrl() + "/_blob/thumb/"));

        CommonHttpReq client(m_user.get());
        const auto download = [&](const QString &address, int *status) {
            // The address from the service is already whole, so ProbeGet passes it on unchanged.
            QNetworkReply *reply = client.getWithHeaders(std::make_shared<ProbeGet>(address), {});
            // A reply that didn't end in time gives empty bytes, and a status of 0 means that no
            // HTTP answer came. The caller of the client deletes the reply, after its content has
            // been read.
            const bool finished = waitFinished(reply);
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray bytes = finished ? reply->readAll() : QByteArray();
            delete reply;
            return bytes;
        };
        int status = 0;
        const QImage image = QImage::fromData(download(url, &status));
        QCOMPARE(status, 200);
        // The longer edge is brought to 221: 400 by 200 becomes 221 by 110.5, and the half is
        // dropped.
        QCOMPARE(image.size(), QSize(221, 110));
        QString tampered = url;
        // The edge is part of what the service checks in the address, so changing it from 221 to
        // 4000 by hand must give 403, not a larger picture.
        tampered.replace(QStringLiteral("edge=221"), QStringLiteral("edge=4000"));
        // download() stands on the left so that it runs first and sets the status that is read
        // next to it and in the following check.
        QVERIFY(download(tampered, &status).isEmpty() || status != 200);
        QCOMPARE(status, 403);
    }

    void uploadedCheckNamesTheStoredPicture()
    {
        const qint64 own = seed("addpicture ann 10 10 stored.png", "picture");
        QVERIFY(own > 0);
        // The test makes the seeded picture's bytes and hashes them as the program hashes a
        // local file.
        const QString sha = QCryptographicHash::hash(seededPictureBytes("stored.png", 10, 10),
                                                     QCryptographicHash::Sha1)
                                .toHex();

        auto check = std::make_shared<BatchCheckOnCloud>();
        // The first entry has a known hash under another name. The second has the length of a
        // SHA-1 in hex but matches no stored picture.
        check->files = { { "local.png", sha }, { "other.png", QString(40, 'a') } };
        HttpResultIfPtr result;
        QCOMPARE(call(check, &result), QString());
        auto answers = as<BatchCheckOnCloud_Result>(result);
        QCOMPARE(answers->items.size(), size_t(2));
        // Answers come in the order of the questions. The match is made by content, so "local.png"
        // is answered with the stored name "stored.png".
        QCOMPARE(answers->items.front().result, QStringLiteral("fileSha1Duplicated"));
        QCOMPARE(answers->items.front().fname, QStringLiteral("stored.png"));
        QCOMPARE(answers->items.back().result, QStringLiteral("notExist"));
    }

    void batchDeletionFollowsItsScript()
    {
        const qint64 doomed = seed("addpicture ann 8 8 doomed.png", "picture");
        // Scripts two progress answers, each as done flag, percentage and result: "0,40,ok" is
        // read back as not done, "40 ok", and "1,100,partly" as done, "100 partly".
        QVERIFY(album().command("progress 0,40,ok 1,100,partly"));
        auto remove = std::make_shared<File_BatchDelete>();
        remove->fileIds = { doomed };
        remove->groupId = 1001;
        HttpResultIfPtr result;
        QCOMPARE(call(remove, &result), QString());
        const QString task = as<File_BatchDelete_Result>(result)->taskid;
        QVERIFY(!task.isEmpty());
        // The picture is out of the list as soon as the deletion is answered, before progress has
        // been asked for.
        QVERIFY(!fileNames().contains("doomed.png"));

        auto progress = std::make_shared<File_BatchDelete_Process>();
        progress->taskId = task;
        progress->groupId = 1001;
        QList<QPair<bool, QString>> steps;
        // Three questions to a script of two steps: the last step is repeated once the script has
        // run out.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(call(progress, &result), QString());
            auto step = as<File_BatchDelete_Process_Result>(result);
            steps << qMakePair(step->done, QString::number(step->progress) + " " + step->result);
        }
        QCOMPARE(steps,
                 (QList<QPair<bool, QString>> {
                     { false, "40 ok" }, { true, "100 partly" }, { true, "100 partly" } }));
        progress->taskId = "task-unknown";
        QCOMPARE(call(progress), QStringLiteral("TASK_NOT_EXIST"));

        // Makes the service accept a deletion without naming a task, so the call succeeds with an
        // empty id. The picture is already gone by now, which doesn't cause a refusal. The setting
        // is turned back afterwards for the cases that follow.
        QVERIFY(album().command("emptytask 1"));
        QCOMPARE(call(remove, &result), QString());
        QCOMPARE(as<File_BatchDelete_Result>(result)->taskid, QString());
        QVERIFY(album().command("emptytask 0"));
    }

    void strayBlobsGoAtStartStoredOnesStay()
    {
        const qint64 kept = seed("addpicture ann 16 16 survivor.png", "picture");
        QVERIFY(kept > 0);
        // A file in the blob folder that belongs to no stored picture, as an interrupted write
        // would leave it.
        const QString stray = m_services.albumDataFolder() + "/blobs/left-by-a-crash.tmp";
        QFile file(stray);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("partial");
        file.close();
        // The new process gets the same data folder, accounts and port, so the session and the
        // address the program holds stay valid. The start must clear the stray file and keep the
        // stored picture.
        QVERIFY(m_services.restartAlbum());
        QVERIFY(!QFile::exists(stray));
        QVERIFY(fileNames().contains("survivor.png"));
        auto thumbnails = std::make_shared<File_GetThumbnail>();
        thumbnails->fileIds = { kept };
        // Half the picture's edge of 16. Getting an address shows that the service still offers
        // the picture after the restart.
        thumbnails->maxEdge = 8;
        HttpResultIfPtr result;
        QCOMPARE(call(thumbnails, &result), QString());
        QCOMPARE(as<File_GetThumbnail_Result>(result)->files_thumbnail_url.size(), size_t(1));
    }

    void scriptedStates()
    {
        HttpResultIfPtr result;
        QCOMPARE(call(std::make_shared<Album_Init>(), &result), QString());
        // 2 is the state given before a command sets another; after "initstate 1" the same request
        // answers 1.
        QCOMPARE(as<Album_Init_Result>(result)->state, 2);
        QVERIFY(album().command("initstate 1"));
        QCOMPARE(call(std::make_shared<Album_Init>(), &result), QString());
        QCOMPARE(as<Album_Init_Result>(result)->state, 1);

        auto move = std::make_shared<DevicePhotos_BactchMove>();
        move->name = "host";
        move->source = 1;
        QCOMPARE(call(move, &result), QString());
        QCOMPARE(as<DevicePhotos_BactchMove_Result>(result)->state, qint64(2));
        // Given the name of an error, the command makes the service refuse the move with that
        // text. Neither this nor the init state is set back, so a case added after this one would
        // meet both.
        QVERIFY(album().command("movestate DEVICE_NOT_EXIST"));
        QCOMPARE(call(move), QStringLiteral("DEVICE_NOT_EXIST"));

        auto user = std::make_shared<User_GetUserInfo>();
        QCOMPARE(call(user, &result), QString());
        auto info = as<User_GetUserInfo_Result>(result);
        QVERIFY(info->isValid());
        QVERIFY(info->user_id > 0);

        auto consent = std::make_shared<Album_Agree_Add>();
        consent->name = "photo";
        consent->source = "1";
        consent->version = "20230217";
        QCOMPARE(call(consent, &result), QString());
        // Consent and user info must agree on the numeric id, although neither request here names
        // the user: both take it from the session.
        QCOMPARE(as<Album_Agree_Add_Result>(result)->userid, info->user_id);
        QCOMPARE(as<Album_Agree_Add_Result>(result)->version, QStringLiteral("20230217"));
    }
};

// The application must be a KCoreApplication, because the support classes cast the running
// instance to that type to install the account SDK and the domain manager. It is created before
// the test object and so outlives the services and the user in it.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestAlbumCalls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_albumcalls.moc"
