/*
 * Answers the album service's API calls by matching method and path in a table, reading typed
 * fields from the query or the JSON body, calling the store and wrapping the outcome in one
 * envelope. Failed checks send their refusal at once and end the handler, so the store is changed
 * only after the fields have been read. Thumbnails take two requests: the first hands out signed
 * addresses, the second checks the signature and sends a scaled PNG. Text commands seed the store
 * or set scripted answers. Those answers and the deletion tasks are shared state under m_mutex,
 * which is released before the store is called.
 */
#include "AlbumCalls.h"

#include "AlbumStore.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QPainter>
#include <QStringList>
#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace {

// Added to the current time when an address is signed. The resulting absolute second is part of
// the signed text, so changing this value affects new addresses and not those already handed out.
constexpr qint64 kBlobLifetimeSeconds = 600;
// Upper bound for either side of a scaled thumbnail. It is enforced before signing, which also
// keeps the later cast of the edge to int within range.
constexpr qint64 kMaxThumbnailEdge = 4096;
constexpr int kSecretSize = 32;

QByteArray randomSecret()
{
    QByteArray bytes(kSecretSize, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), kSecretSize);
    return bytes;
}

// Refusals also travel with HTTP status 200, so a client has to look at "result" to tell them from
// successes. The picture route does not use this envelope and sets real status codes instead.
void replyJson(httplib::Response &response, const QJsonObject &envelope)
{
    response.status = 200;
    response.set_content(QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

// Takes any JSON value as data: most calls give an object, batchCheck gives an array, and a
// default QJsonValue is sent as null for calls with nothing to return.
void replyOk(httplib::Response &response, const QJsonValue &data)
{
    replyJson(response,
              { { QStringLiteral("result"), QStringLiteral("ok") },
                { QStringLiteral("msg"), QString() },
                { QStringLiteral("data"), data } });
}

// Keeps all three envelope keys, with data as null, so a client can parse a refusal the same way
// as a success.
void refuse(httplib::Response &response, const QString &result, const QString &msg)
{
    replyJson(response,
              { { QStringLiteral("result"), result },
                { QStringLiteral("msg"), msg },
                { QStringLiteral("data"), QJsonValue() } });
}

// The field text may name several fields, because callers test them in one condition and do not
// know which one failed. It returns void, which lets a handler write "return refuseField(...)" as
// its last step.
void refuseField(httplib::Response &response, const char *field)
{
    refuse(response, QStringLiteral("PARAM_ERROR"),
           QStringLiteral("missing or malformed %1").arg(QLatin1String(field)));
}

// The request's JSON body; false (and the refusal sent) when it is not an object.
bool bodyObject(const httplib::Request &request, httplib::Response &response, QJsonObject *body)
{
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    // An empty body is a parse error, while a body such as [1,2] parses but is not an object; both
    // end here. The response is complete once this returns false, so the caller must return
    // without writing to it again.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        refuse(response, QStringLiteral("PARAM_ERROR"), QStringLiteral("malformed body"));
        return false;
    }
    *body = document.object();
    return true;
}

// Accepts JSON numbers only: the string "5" and a missing key both fail and leave *value
// untouched. A fraction is cut toward zero, so 2.9 is read as 2.
bool number(const QJsonObject &object, const char *key, qint64 *value)
{
    const QJsonValue field = object.value(QLatin1String(key));
    if (!field.isDouble())
        return false;
    *value = qint64(field.toDouble());
    return true;
}

// An empty string counts as present. Callers that need real content, such as a name or version,
// test for that themselves after this has succeeded.
bool text(const QJsonObject &object, const char *key, QString *value)
{
    const QJsonValue field = object.value(QLatin1String(key));
    if (!field.isString())
        return false;
    *value = field.toString();
    return true;
}

bool idList(const QJsonObject &object, const char *key, QList<qint64> *ids)
{
    const QJsonValue field = object.value(QLatin1String(key));
    if (!field.isArray())
        return false;
    // An entry that is not a number becomes 0 instead of failing the whole list, so [7,"8",9] is
    // read as 7, 0, 9. Positions are kept, and the store receives the 0 as an id.
    for (const QJsonValue &id : field.toArray())
        *ids << (id.isDouble() ? qint64(id.toDouble()) : 0);
    return true;
}

// Requires the parameter to be there and to be a whole decimal number: "12" passes, while "12abc"
// and an empty value fail. Unlike the body reader it writes *value even on failure, in which case
// it is 0.
bool queryNumber(const httplib::Request &request, const char *key, qint64 *value)
{
    bool ok = false;
    *value = QString::fromStdString(request.get_param_value(key)).toLongLong(&ok);
    return request.has_param(key) && ok;
}

// Only presence decides the result, so "version=" succeeds with an empty text.
bool queryText(const httplib::Request &request, const char *key, QString *value)
{
    *value = QString::fromStdString(request.get_param_value(key));
    return request.has_param(key);
}

// Shared by the plain file list and the album's photo list; the latter adds the album's id to each
// record itself.
QJsonObject fileRecord(const AlbumStore::File &file)
{
    return { { QStringLiteral("fileid"), file.id },
             { QStringLiteral("fname"), file.name },
             { QStringLiteral("fsize"), file.size },
             { QStringLiteral("ctime"), file.ctime },
             { QStringLiteral("mtime"), file.mtime } };
}

// Makes a one-colour PNG whose colour comes from the first three SHA-1 bytes of the name, so
// seeding the same name and size again draws the same picture. Digest bytes FF 80 00, for example,
// give red 255, green 128, blue 0.
QByteArray seededPicture(const QString &name, int width, int height)
{
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    QImage image(width, height, QImage::Format_RGB32);
    // The casts matter where char is signed: without them a byte of 0x80 or more would become a
    // negative, invalid colour component.
    image.fill(QColor(quint8(digest[0]), quint8(digest[1]), quint8(digest[2])));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

} // namespace

// Keeps a reference to the store, which must therefore outlive this object. The secret is drawn
// once and stays constant, so addresses signed earlier by this object can still be checked later.
AlbumCalls::AlbumCalls(AlbumStore &store)
    : m_store(store)
    , m_blobSecret(randomSecret())
{
}

// Keys join the HTTP method and the path with one space, and answer builds its lookup key the same
// way. A known path with the wrong method is therefore an unknown call.
QHash<QString, AlbumCalls::Handler> AlbumCalls::handlers()
{
    return {
        { QStringLiteral("GET /agree/get"), &AlbumCalls::agreeGet },
        { QStringLiteral("POST /agree/add"), &AlbumCalls::agreeAdd },
        { QStringLiteral("POST /album/init"), &AlbumCalls::albumInit },
        { QStringLiteral("GET /album/lists"), &AlbumCalls::albumLists },
        { QStringLiteral("POST /album/create"), &AlbumCalls::albumCreate },
        { QStringLiteral("POST /album/del_album"), &AlbumCalls::albumDelete },
        { QStringLiteral("POST /album/rename"), &AlbumCalls::albumRename },
        { QStringLiteral("GET /album/photos"), &AlbumCalls::albumPhotos },
        { QStringLiteral("POST /album/add_photo"), &AlbumCalls::albumAddPhoto },
        { QStringLiteral("POST /album/remove_photo"), &AlbumCalls::albumRemovePhoto },
        { QStringLiteral("GET /files/lists"), &AlbumCalls::filesLists },
        { QStringLiteral("POST /files/batch_move"), &AlbumCalls::batchMove },
        { QStringLiteral("POST /files/batch_check_on_cloud"), &AlbumCalls::batchCheck },
        { QStringLiteral("POST /files/batch_delete"), &AlbumCalls::batchDelete },
        { QStringLiteral("GET /files/progress"), &AlbumCalls::deleteProgress },
        { QStringLiteral("GET /files/thumbnail"), &AlbumCalls::thumbnail },
        { QStringLiteral("GET /user/info"), &AlbumCalls::userInfo },
    };
}

bool AlbumCalls::answer(const QString &user, const QString &path, const httplib::Request &request,
                        httplib::Response &response)
{
    // Built on the first call, with initialisation that C++ makes thread-safe, and only read
    // afterwards, so lookups need no lock. The handlers take the object as an argument, which lets
    // one table serve every instance.
    static const QHash<QString, Handler> calls = handlers();
    const Handler handler
        = calls.value(QString::fromStdString(request.method) + QLatin1Char(' ') + path);
    // A key that is not in the table yields an empty std::function. Returning here leaves the
    // response untouched, so the caller can still write its own answer.
    if (!handler)
        return false;
    handler(*this, user, request, response);
    return true;
}

void AlbumCalls::agreeGet(const QString &user, const httplib::Request &request,
                          httplib::Response &response)
{
    QString version;
    if (!queryText(request, "version", &version))
        return refuseField(response, "version");
    // The state is sent as the number 1 or 0, not as a JSON boolean.
    replyOk(response,
            QJsonObject { { QStringLiteral("agree"), m_store.hasAgreed(user, version) ? 1 : 0 } });
}

void AlbumCalls::agreeAdd(const QString &user, const httplib::Request &request,
                          httplib::Response &response)
{
    QJsonObject body;
    QString name;
    QString source;
    QString version;
    if (!bodyObject(request, response, &body))
        return;
    // The version must not be empty, but name and source may be; they only have to be strings.
    if (!text(body, "name", &name) || !text(body, "source", &source)
        || !text(body, "version", &version) || version.isEmpty())
        return refuseField(response, "name, source or version");
    // A time of 0 from the store means that nothing was recorded. On success the reply repeats the
    // request's own name, source and version, with the store's time added.
    const qint64 ctime = m_store.agree(user, version, name, source);
    if (ctime == 0)
        return refuse(response, QStringLiteral("DB_ERROR"), QStringLiteral("not stored"));
    replyOk(response,
            QJsonObject { { QStringLiteral("userid"), m_store.userNumber(user) },
                          { QStringLiteral("name"), name },
                          { QStringLiteral("source"), source },
                          { QStringLiteral("version"), version },
                          { QStringLiteral("ctime"), ctime } });
}

// The answer is the same for every user and comes from the "initstate" command, or is 2 until one
// is given. The lock is needed because a command may change the value while requests are being
// served.
void AlbumCalls::albumInit(const QString &, const httplib::Request &, httplib::Response &response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    replyOk(response, QJsonObject { { QStringLiteral("state"), m_initState } });
}

void AlbumCalls::albumLists(const QString &user, const httplib::Request &request,
                            httplib::Response &response)
{
    qint64 offset = 0;
    qint64 limit = 0;
    if (!queryNumber(request, "offset", &offset) || !queryNumber(request, "limit", &limit))
        return refuseField(response, "offset or limit");
    const AlbumStore::Page<AlbumStore::Album> page = m_store.albums(user, offset, limit);
    QJsonArray albums;
    for (const AlbumStore::Album &album : page.items)
        albums.append(QJsonObject { { QStringLiteral("albumid"), album.id },
                                    { QStringLiteral("fileid"), album.cover },
                                    { QStringLiteral("filenum"), album.count },
                                    { QStringLiteral("name"), album.name } });
    // The total is the store's own figure and is passed on separately from the number of albums on
    // this page, so a client can page through the list.
    replyOk(response,
            QJsonObject { { QStringLiteral("total"), page.total },
                          { QStringLiteral("data"), albums } });
}

void AlbumCalls::albumCreate(const QString &user, const httplib::Request &request,
                             httplib::Response &response)
{
    QJsonObject body;
    QString name;
    if (!bodyObject(request, response, &body))
        return;
    // Trimming serves only to reject a blank name. The store gets the text as sent, so " Trip "
    // keeps its spaces.
    if (!text(body, "name", &name) || name.trimmed().isEmpty())
        return refuseField(response, "name");
    QString error;
    const qint64 album = m_store.createAlbum(user, name, &error);
    // An id of 0 marks failure. The store's error text then serves as both the result code and the
    // message.
    if (album == 0)
        return refuse(response, error, error);
    replyOk(response, QJsonObject { { QStringLiteral("albumid"), album } });
}

void AlbumCalls::albumDelete(const QString &user, const httplib::Request &request,
                             httplib::Response &response)
{
    QJsonObject body;
    qint64 album = 0;
    qint64 deletePhotos = 0;
    if (!bodyObject(request, response, &body))
        return;
    if (!number(body, "albumid", &album) || !number(body, "del_photo", &deletePhotos))
        return refuseField(response, "albumid or del_photo");
    QString error;
    // Photos are asked to be deleted only when del_photo reads as 1; 0, 2 or a negative number
    // passes false. The store's refusal text is again used for both result and msg.
    if (!m_store.deleteAlbum(user, album, deletePhotos == 1, &error))
        return refuse(response, error, error);
    replyOk(response, QJsonValue());
}

void AlbumCalls::albumRename(const QString &user, const httplib::Request &request,
                             httplib::Response &response)
{
    QJsonObject body;
    qint64 album = 0;
    QString name;
    if (!bodyObject(request, response, &body))
        return;
    // The order matters: the name is tested for blankness only after it has been read from the
    // body.
    if (!number(body, "albumid", &album) || !text(body, "name", &name) || name.trimmed().isEmpty())
        return refuseField(response, "albumid or name");
    QString error;
    if (!m_store.renameAlbum(user, album, name, &error))
        return refuse(response, error, error);
    replyOk(response, QJsonValue());
}

void AlbumCalls::albumPhotos(const QString &user, const httplib::Request &request,
                             httplib::Response &response)
{
    qint64 album = 0;
    qint64 offset = 0;
    qint64 limit = 0;
    if (!queryNumber(request, "albumid", &album) || !queryNumber(request, "offset", &offset)
        || !queryNumber(request, "limit", &limit))
        return refuseField(response, "albumid, offset or limit");
    // Ownership is settled before the page is fetched, so a foreign album is refused instead of
    // being shown as a list.
    if (!m_store.ownsAlbum(user, album))
        return refuse(response, QStringLiteral("ALBUM_NOT_EXIST"),
                      QStringLiteral("ALBUM_NOT_EXIST"));
    const AlbumStore::Page<AlbumStore::File> page = m_store.albumFiles(user, album, offset, limit);
    QJsonArray photos;
    for (const AlbumStore::File &file : page.items) {
        QJsonObject record = fileRecord(file);
        record.insert(QStringLiteral("albumid"), album);
        photos.append(record);
    }
    replyOk(response,
            QJsonObject { { QStringLiteral("total"), page.total },
                          { QStringLiteral("data"), photos } });
}

void AlbumCalls::albumAddPhoto(const QString &user, const httplib::Request &request,
                               httplib::Response &response)
{
    QJsonObject body;
    qint64 album = 0;
    QList<qint64> files;
    if (!bodyObject(request, response, &body))
        return;
    if (!number(body, "albumid", &album) || !idList(body, "fileid", &files))
        return refuseField(response, "albumid or fileid");
    if (!m_store.ownsAlbum(user, album))
        return refuse(response, QStringLiteral("ALBUM_NOT_EXIST"),
                      QStringLiteral("ALBUM_NOT_EXIST"));
    // The ids go to the store as one list and the reply carries no outcome per file, so a client
    // sees the effect by listing the album again.
    m_store.addToAlbum(user, album, files);
    replyOk(response, QJsonValue());
}

void AlbumCalls::albumRemovePhoto(const QString &user, const httplib::Request &request,
                                  httplib::Response &response)
{
    QJsonObject body;
    qint64 album = 0;
    qint64 deletePhotos = 0;
    QList<qint64> files;
    if (!bodyObject(request, response, &body))
        return;
    if (!number(body, "albumid", &album) || !number(body, "del_photo", &deletePhotos)
        || !idList(body, "fileid", &files))
        return refuseField(response, "albumid, del_photo or fileid");
    if (!m_store.ownsAlbum(user, album))
        return refuse(response, QStringLiteral("ALBUM_NOT_EXIST"),
                      QStringLiteral("ALBUM_NOT_EXIST"));
    // As in albumDelete, only a del_photo of 1 asks for the photos themselves to be deleted; other
    // numbers pass false.
    m_store.removeFromAlbum(user, album, files, deletePhotos == 1);
    replyOk(response, QJsonValue());
}

void AlbumCalls::filesLists(const QString &user, const httplib::Request &request,
                            httplib::Response &response)
{
    qint64 offset = 0;
    qint64 limit = 0;
    QString device;
    // The deviceid parameter must be present but may be empty; it goes to the store as it was
    // sent.
    if (!queryNumber(request, "offset", &offset) || !queryNumber(request, "limit", &limit)
        || !queryText(request, "deviceid", &device))
        return refuseField(response, "offset, limit or deviceid");
    const AlbumStore::Page<AlbumStore::File> page = m_store.files(user, device, offset, limit);
    QJsonArray files;
    for (const AlbumStore::File &file : page.items)
        files.append(fileRecord(file));
    replyOk(
        response,
        QJsonObject { { QStringLiteral("total"), page.total }, { QStringLiteral("data"), files } });
}

// The scripted answer decides the outcome. With "2" the backup is recorded and the reply has state
// 2; with a word such as "BUSY" nothing is recorded and the call is refused with BUSY as both
// result and msg.
void AlbumCalls::batchMove(const QString &user, const httplib::Request &request,
                           httplib::Response &response)
{
    QJsonObject body;
    QString name;
    qint64 source = 0;
    if (!bodyObject(request, response, &body))
        return;
    if (!text(body, "name", &name) || !number(body, "source", &source))
        return refuseField(response, "name or source");
    QString answer;
    {
        // Copies the text in a short scope, so the mutex is not held during the store call that
        // may follow.
        std::lock_guard<std::mutex> lock(m_mutex);
        answer = m_moveAnswer;
    }
    bool numeric = false;
    const int state = answer.toInt(&numeric);
    if (!numeric)
        return refuse(response, answer, answer);
    m_store.recordDeviceBackup(user, name, source);
    replyOk(response, QJsonObject { { QStringLiteral("state"), state } });
}

void AlbumCalls::batchCheck(const QString &user, const httplib::Request &request,
                            httplib::Response &response)
{
    QJsonObject body;
    if (!bodyObject(request, response, &body))
        return;
    if (!body.value(QStringLiteral("info")).isArray())
        return refuseField(response, "info");
    QJsonArray answers;
    // Gives one answer per entry, in the order sent. An entry that is not an object yields an
    // empty name and hash and is answered "notExist", so the other entries still get their
    // answers.
    for (const QJsonValue &entry : body.value(QStringLiteral("info")).toArray()) {
        const QString name = entry.toObject().value(QStringLiteral("fname")).toString();
        const QString sha = entry.toObject().value(QStringLiteral("fsha")).toString();
        // An empty hash never reaches the store. If a hash sent for "b.png" is already stored as
        // "a.png", the answer is "fileSha1Duplicated" with fname "a.png"; without a match the sent
        // name is returned.
        const QString stored = sha.isEmpty() ? QString() : m_store.nameForSha1(user, sha);
        answers.append(QJsonObject { { QStringLiteral("result"),
                                       stored.isEmpty() ? QStringLiteral("notExist")
                                                        : QStringLiteral("fileSha1Duplicated") },
                                     { QStringLiteral("fname"), stored.isEmpty() ? name : stored },
                                     { QStringLiteral("fsha"), sha } });
    }
    replyOk(response, answers);
}

void AlbumCalls::batchDelete(const QString &user, const httplib::Request &request,
                             httplib::Response &response)
{
    QJsonObject body;
    QList<qint64> files;
    qint64 group = 0;
    if (!bodyObject(request, response, &body))
        return;
    if (!idList(body, "file_ids", &files) || !number(body, "group_id", &group))
        return refuseField(response, "file_ids or group_id");
    // Comes after the field checks, so a malformed request does not use up the countdown, and
    // before the store call, so a refused deletion removes nothing.
    if (takeDeleteRefusal())
        return refuse(response, QStringLiteral("DELETE_FAILED"), QStringLiteral("DELETE_FAILED"));
    // The files are handed to the store before a task exists. The progress reported later is a
    // replay of scripted steps, not a measure of this work.
    m_store.deleteFiles(user, files);
    QString task;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With empty ids switched on, the files are still deleted and the reply is still "ok", but
        // no task is registered and the counter does not advance.
        if (!m_emptyTaskId) {
            task = QStringLiteral("task-%1").arg(++m_taskCount);
            // Each task gets its own copy of the script, so a later "progress" command does not
            // alter tasks already made. Without a script a single finished step at 100 is used,
            // which means a task's list is never empty; deleteProgress depends on that.
            const QList<Step> steps = m_progressScript.isEmpty()
                ? QList<Step> { Step { true, 100, QStringLiteral("ok") } }
                : m_progressScript;
            m_tasks.insert(task, qMakePair(user, steps));
        }
    }
    replyOk(response, QJsonObject { { QStringLiteral("taskid"), task } });
}

bool AlbumCalls::takeDeleteRefusal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts down only while positive. Set to 2, the first deletion lowers it to 1 and passes, the
    // second lowers it to 0 and is refused, and later ones pass because the first test already
    // fails.
    return m_deletesUntilRefusal > 0 && --m_deletesUntilRefusal == 0;
}

void AlbumCalls::deleteProgress(const QString &user, const httplib::Request &request,
                                httplib::Response &response)
{
    QString task;
    qint64 group = 0;
    // The group id must be given as a number but plays no part in finding the task.
    if (!queryText(request, "task_id", &task) || !queryNumber(request, "group_id", &group))
        return refuseField(response, "task_id or group_id");
    Step step;
    {
        // Held through lookup and removal, because taking a step changes the task's list and a
        // concurrent batchDelete could insert into the same hash and invalidate the iterator.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_tasks.find(task);
        // An unknown task and one owned by another user get the same refusal. Otherwise each poll
        // uses up a step: with steps A and B, the first poll reports A and the second and later
        // ones report B.
        if (found == m_tasks.end() || found->first != user)
            return refuse(response, QStringLiteral("TASK_NOT_EXIST"),
                          QStringLiteral("TASK_NOT_EXIST"));
        // The last step is repeated once the script has run out.
        step = found->second.size() > 1 ? found->second.takeFirst() : found->second.first();
    }
    replyOk(response,
            QJsonObject { { QStringLiteral("done"), step.done },
                          { QStringLiteral("progress"), step.progress },
                          { QStringLiteral("result"), step.result } });
}

void AlbumCalls::userInfo(const QString &user, const httplib::Request &,
                          httplib::Response &response)
{
    // The user's group and root folder are numbers of this service, derived from the user's.
    const qint64 number = m_store.userNumber(user);
    // User number 7, for instance, gets group 1007 and folder 2007. The two migration flags are
    // fixed.
    replyOk(response,
            QJsonObject { { QStringLiteral("user_id"), number },
                          { QStringLiteral("group_id"), 1000 + number },
                          { QStringLiteral("folder_id"), 2000 + number },
                          { QStringLiteral("have_migrated"), false },
                          { QStringLiteral("migrate_finished"), true } });
}

QByteArray AlbumCalls::blobSignature(qint64 file, qint64 edge, qint64 expires) const
{
    // The colons keep the numbers apart; without them file 1 with edge 23 and file 12 with edge 3
    // would sign the same text. File 12 with edge 256 signs "12:256:" followed by the expiry
    // second. The hex form is 64 characters that need no escaping in a URL.
    return QMessageAuthenticationCode::hash(QByteArray::number(file) + ':'
                                                + QByteArray::number(edge) + ':'
                                                + QByteArray::number(expires),
                                            m_blobSecret, QCryptographicHash::Sha256)
        .toHex();
}

// Splits the requested ids into addresses and failures but answers "ok" either way, so a client
// must look at both maps. With no file_ids parameter both are empty.
void AlbumCalls::thumbnail(const QString &user, const httplib::Request &request,
                           httplib::Response &response)
{
    qint64 edge = 0;
    if (!queryNumber(request, "max_edge", &edge) || edge <= 0 || edge > kMaxThumbnailEdge)
        return refuseField(response, "max_edge");
    // Taken once, so all addresses in one reply expire in the same second.
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + kBlobLifetimeSeconds;
    QJsonObject failed;
    QJsonObject urls;
    const size_t count = request.get_param_value_count("file_ids");
    for (size_t i = 0; i < count; ++i) {
        // The reply is keyed by the text exactly as sent, even when it is not a number; such text
        // converts to 0 and lands among the failures. An id sent twice yields one entry, as the
        // second insert replaces the first.
        const QString key = QString::fromStdString(request.get_param_value("file_ids", i));
        const qint64 file = key.toLongLong();
        if (file <= 0 || !m_store.ownsFile(user, file)) {
            failed.insert(key,
                          QJsonObject { { QStringLiteral("msg"), QStringLiteral("FILE_NOT_EXIST") },
                                        { QStringLiteral("result"), QStringLiteral("failed") } });
            continue;
        }
        // The numbers placed in the address must be the same ones that are signed, because
        // answerBlob recomputes the signature from the address alone. The port is the one this
        // request arrived on.
        urls.insert(key,
                    QStringLiteral("https://127.0.0.1:%1/_blob/thumb/%2?edge=%3&expires=%4&sig=%5")
                        .arg(request.local_port)
                        .arg(file)
                        .arg(edge)
                        .arg(expires)
                        .arg(QString::fromLatin1(blobSignature(file, edge, expires))));
    }
    replyOk(response,
            QJsonObject { { QStringLiteral("failed"), failed },
                          { QStringLiteral("files_thumbnail_url"), urls } });
}

// Has no user to check: ownership was tested when the address was signed, and a matching signature
// stands for that test. Failures set a bare HTTP status without the JSON envelope.
void AlbumCalls::answerBlob(const httplib::Request &request, httplib::Response &response)
{
    const QString path = QString::fromStdString(request.path);
    const qint64 file = path.section(QLatin1Char('/'), -1).toLongLong();
    qint64 edge = 0;
    qint64 expires = 0;
    const QByteArray sig = QByteArray::fromStdString(request.get_param_value("sig"));
    // These calls also fill edge and expires, which the expiry test and the scaling below use, so
    // they must run first. A missing or malformed number counts as 0.
    const QByteArray expected
        = blobSignature(file, queryNumber(request, "edge", &edge) ? edge : 0,
                        queryNumber(request, "expires", &expires) ? expires : 0);
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides; it takes the same time wherever they differ. The expiry second itself is still
    // accepted, so an address signed at second 1000 works through second 1600.
    if (sig.size() != expected.size()
        || CRYPTO_memcmp(sig.constData(), expected.constData(), size_t(sig.size())) != 0
        || expires < QDateTime::currentSecsSinceEpoch()) {
        response.status = 403;
        return;
    }
    const QImage image = QImage::fromData(m_store.blob(file));
    if (image.isNull()) {
        // Tells two failures apart: no stored bytes gives 404, while bytes that do not decode as
        // an image give 500.
        response.status = m_store.blob(file).isEmpty() ? 404 : 500;
        return;
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // Fits the picture into a square of the given edge and keeps its proportions: 800 by 600 with
    // edge 200 becomes 200 by 150. Smaller pictures are enlarged, so 100 by 50 becomes 200 by 100.
    image.scaled(int(edge), int(edge), Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(&png, "PNG");
    response.status = 200;
    response.set_content(png.data().toStdString(), "image/png");
}

bool AlbumCalls::runCommand(const QString &line, const LineSink &say)
{
    // Repeated spaces are dropped here, and a blank line gives no words and matches no command.
    // Seeding is tried only when scripting returns false, by which time the scripting lock has
    // been released.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return runScriptCommand(words) || runSeedCommand(words, say);
}

bool AlbumCalls::runScriptCommand(const QStringList &words)
{
    const QString command = words.value(0);
    std::lock_guard<std::mutex> lock(m_mutex);
    bool ok = false;
    if (command == QLatin1String("initstate") && words.size() == 2) {
        m_initState = words[1].toInt(&ok);
    } else if (command == QLatin1String("movestate") && words.size() == 2) {
        // Any single word is accepted; batchMove later decides whether it is a state number or a
        // refusal code.
        m_moveAnswer = words[1];
        ok = true;
    } else if (command == QLatin1String("refusedelete") && words.size() == 2) {
        m_deletesUntilRefusal = words[1].toInt(&ok);
        ok = ok && m_deletesUntilRefusal >= 0;
    } else if (command == QLatin1String("emptytask") && words.size() == 2) {
        // Only "1" switches empty ids on. Any other word switches them off and still counts as
        // success.
        m_emptyTaskId = words[1] == QLatin1String("1");
        ok = true;
    } else if (command == QLatin1String("progress")) {
        // Steps "done,progress,result": done 0 or 1; the result text may be empty.
        QList<Step> steps;
        // "0,40,ok" becomes an unfinished step at 40 with result "ok". Parts left out fall back to
        // not done, 0 and an empty text.
        for (const QString &word : words.mid(1)) {
            const QStringList parts = word.split(QLatin1Char(','));
            steps << Step { parts.value(0) == QLatin1String("1"), parts.value(1).toInt(),
                            parts.value(2) };
        }
        // The new list replaces the old one, so "progress" without steps clears the script and
        // brings back the single finished step. It stays in force for all later tasks until
        // replaced.
        m_progressScript = steps;
        ok = true;
    }
    return ok;
}

// Touches only the store and none of the scripted state, so it takes no lock. New ids are reported
// through say, so that later commands can refer to them.
bool AlbumCalls::runSeedCommand(const QStringList &words, const LineSink &say)
{
    const QString command = words.value(0);
    if (command == QLatin1String("addalbum") && words.size() >= 3) {
        QString error;
        // The name is whatever follows the user, joined again with single spaces, so a name may
        // contain spaces but runs of them shrink to one.
        const qint64 album
            = m_store.createAlbum(words[1], words.mid(2).join(QLatin1Char(' ')), &error);
        if (album > 0)
            say(QStringLiteral("album %1").arg(album));
        return album > 0;
    }
    if (command == QLatin1String("addpicture") && words.size() >= 5) {
        const int width = words[2].toInt();
        const int height = words[3].toInt();
        const QString name = words.mid(4).join(QLatin1Char(' '));
        // The size is checked before the picture is drawn. Text that is not a number converts to 0
        // and fails, and the cap of 4096 per side limits the image to 64 MiB at four bytes per
        // pixel.
        const qint64 file = width > 0 && height > 0 && width <= 4096 && height <= 4096
            ? m_store.addFile(words[1], name, seededPicture(name, width, height), QString())
            : 0;
        if (file > 0)
            say(QStringLiteral("picture %1").arg(file));
        return file > 0;
    }
    if (command == QLatin1String("addtoalbum") && words.size() >= 4) {
        QList<qint64> files;
        for (const QString &id : words.mid(3))
            files << id.toLongLong();
        const qint64 album = words[2].toLongLong();
        // Makes the same ownership check as the HTTP calls do before adding, so a seeding line
        // cannot fill an album under the wrong user.
        if (!m_store.ownsAlbum(words[1], album))
            return false;
        m_store.addToAlbum(words[1], album, files);
        return true;
    }
    // Needs exactly three words, so a version with a space in it is not accepted. The fixed name
    // and source fill the fields that a request would bring.
    if (command == QLatin1String("agree") && words.size() == 3)
        return m_store.agree(words[1], words[2], QStringLiteral("seeded"), QStringLiteral("0")) > 0;
    // Reached for unknown commands and for known ones with too few words, so a false result does
    // not tell the two apart.
    return false;
}
