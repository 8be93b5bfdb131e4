/*
 * Turns upload, download and local-copy calls into tasks on one queue and moves them over HTTP,
 * one at a time. A task passes from enqueue through startNext, a timer and moveFile to
 * onReplyFinished, and finishTask then frees the slot for the next one. m_running, m_current,
 * m_currentCancelled and m_reply describe the task in that slot. The tasks of one upload or
 * download share a Package, whose count reaching zero answers the call; local copies have none,
 * because their call is answered before they are queued. The work hangs on signals and timers, so
 * it needs a running event loop.
 */
#include "peers/cloudclient/SorrelTransferEngine.h"

#include "cloud/ipc/SorrelWire.h"
#include "platform/sorrel/SorrelCacheRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace {

const std::string kPackageId = "package_ablum";

// A missing key and an empty value look the same to the callers, which refuse both where the
// argument is required.
QString argOf(const SorrelIpcArg &arg, const char *key)
{
    const auto found = arg.argMap.find(key);
    return found == arg.argMap.end() ? QString() : QString::fromStdString(found->second);
}

// Empty parts are dropped, so "12;;13;" gives two entries.
QStringList listOf(const SorrelIpcArg &arg, const char *key)
{
    return argOf(arg, key).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// State 0 goes with a call that was carried out, -1 with one that was refused.
SorrelIpcResult stateResult(int state)
{
    SorrelIpcResult result;
    result.state = state;
    return result;
}

// A name the client writes is one plain component of its folder, nothing that climbs out.
bool isPlainFileName(const QString &name)
{
    // Only the exact names "." and ".." are refused here; a name such as "..a.jpg" holds no
    // separator and stays in its folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isUsableUserId(const QString &userId)
{
    // The user id becomes a folder name in the cache, so dots and slashes are kept out. \z is used
    // because $ would also accept a newline at the end.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9A-Za-z_-]+\\z"));
    return pattern.match(userId).hasMatch();
}

QString cacheFolder(const QString &userId, const QString &fileId)
{
    // User "u1" and file "42" give <root>/u1/42. Both parts go in unchecked, so callers check them
    // first, as makeOnLand does.
    return platform::sorrelcache::root() + QLatin1Char('/') + userId + QLatin1Char('/') + fileId;
}

// The copy already in the cache for that file; empty when there is none.
QString cachedCopy(const QString &userId, const QString &fileId)
{
    // Each file id has a folder of its own, so whatever file lies in it counts as the copy, under
    // whatever name it was stored.
    const QFileInfoList files
        = QDir(cacheFolder(userId, fileId)).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit. A failed write thus
    // leaves no half file, which cachedCopy would otherwise take for a finished copy.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

// Shared by the tasks of one upload or download call. remaining starts at the number of files and
// drops by one as each ends, whether moved, failed or cancelled; the task that brings it to 0
// gives the answer.
struct SorrelTransferEngine::Package
{
    Answer answer;
    int remaining = 0;
};

SorrelTransferEngine::SorrelTransferEngine(const SorrelClientConfig &config, Notice notice,
                                           QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_notice(std::move(notice))
{
}

bool SorrelTransferEngine::serves(const std::string &method)
{
    return method == "uploadFilesByPackage" || method == "downloadFilesByPackage"
        || method == "makeCloudFilesOnLand" || method == "cancelSubTaskByPackage";
}

// Expects a method that serves() accepts: whatever is not a cancel, upload or download is handled
// as makeCloudFilesOnLand.
void SorrelTransferEngine::serve(const SorrelIpcArg &arg, const Answer &answer)
{
    // Cancelling comes before the configuration check because it needs neither the album service
    // nor the key.
    if (arg.method == "cancelSubTaskByPackage") {
        cancel(arg, answer);
        return;
    }
    if (m_config.albumService.isEmpty() || m_config.peerKey.isEmpty()) {
        answer(false, stateResult(-1));
        return;
    }
    if (arg.method == "uploadFilesByPackage")
        upload(arg, answer);
    else if (arg.method == "downloadFilesByPackage")
        download(arg, answer);
    else
        makeOnLand(arg, answer);
}

void SorrelTransferEngine::upload(const SorrelIpcArg &arg, const Answer &answer)
{
    const QStringList files = listOf(arg, "localFiles");
    const QString userId = argOf(arg, "userId");
    const QString flag = argOf(arg, "flag");
    if (files.isEmpty() || userId.isEmpty() || flag.isEmpty()) {
        answer(false, stateResult(-1));
        return;
    }
    // The count is complete before the first task is queued, so the package can't end while files
    // are still being added.
    auto package = std::make_shared<Package>(Package { answer, int(files.size()) });
    for (const QString &file : files) {
        Task task;
        task.kind = Task::Upload;
        task.package = package;
        task.flag = flag;
        task.userId = userId;
        task.localPath = file;
        // Only the last part of the path is sent to the album service as the name; localPath keeps
        // the whole path for reading and for the events.
        task.fileName = QFileInfo(file).fileName();
        enqueue(task);
    }
}

void SorrelTransferEngine::download(const SorrelIpcArg &arg, const Answer &answer)
{
    const QStringList ids = listOf(arg, "fileIds");
    const QStringList names = listOf(arg, "fileNames");
    const QString target = argOf(arg, "localPaths");
    const QString userId = argOf(arg, "userId");
    // Ids and names are matched by position, so lists of different length are refused as a whole.
    // localPaths must name one existing folder, which takes all the files.
    if (ids.isEmpty() || ids.size() != names.size() || userId.isEmpty()
        || !QFileInfo(target).isDir()) {
        answer(false, stateResult(-1));
        return;
    }
    auto package = std::make_shared<Package>(Package { answer, int(ids.size()) });
    for (int i = 0; i < ids.size(); ++i) {
        Task task;
        task.kind = Task::Download;
        task.package = package;
        task.flag = argOf(arg, "flag");
        task.userId = userId;
        task.fileId = ids.at(i);
        task.fileName = names.at(i);
        task.target = target;
        enqueue(task);
    }
}

// Sorts the ids into cached, still to fetch and unusable, and answers at once. With "12;abc;13"
// and only 12 in the cache, 12 is reported as downloaded with its path, 13 as downloading and abc
// as an error; 13 is then queued and its outcome follows as a file-state notice.
void SorrelTransferEngine::makeOnLand(const SorrelIpcArg &arg, const Answer &answer)
{
    const QString userId = argOf(arg, "userId");
    if (!isUsableUserId(userId)) {
        answer(false, stateResult(-1));
        return;
    }
    QStringList downloaded;
    QStringList paths;
    QStringList downloading;
    QStringList errors;
    for (const QString &id : listOf(arg, "fileIds")) {
        bool isNumber = false;
        // Only the flag matters here. An id that is no number never reaches cacheFolder, so it
        // can't form a path.
        id.toLongLong(&isNumber);
        const QString copy = isNumber ? cachedCopy(userId, id) : QString();
        if (!isNumber) {
            errors << id;
        } else if (!copy.isEmpty()) {
            downloaded << id;
            paths << copy;
        } else {
            downloading << id;
        }
    }
    SorrelIpcResult result = stateResult(0);
    result.resultMap = { { "downloadedFileIds", downloaded.join(';').toStdString() },
                         { "downloadFileLocalPaths", paths.join(';').toStdString() },
                         { "downloadingFileIds", downloading.join(';').toStdString() },
                         { "errorFileIds", errors.join(';').toStdString() } };
    // Answered before the downloads are queued, so the caller knows which ids to expect before a
    // notice about them goes out.
    answer(true, result);
    for (const QString &id : downloading) {
        Task task;
        task.kind = Task::OnLand;
        task.userId = userId;
        task.fileId = id;
        enqueue(task);
    }
}

// Answers the cancel call itself first, then ends the queued tasks of the flag, then the running
// one. For three files with the first one running, the two queued ones take remaining from 3 to 1,
// and the end of the running one brings it to 0 and answers the package's call.
void SorrelTransferEngine::cancel(const SorrelIpcArg &arg, const Answer &answer)
{
    const QString flag = argOf(arg, "flag");
    answer(!flag.isEmpty(), stateResult(flag.isEmpty() ? -1 : 0));
    if (flag.isEmpty())
        return;
    // The queue is emptied and refilled with the tasks that stay, in their old order. Local copies
    // stay whatever the flag, as they belong to no package.
    const QList<Task> queued = m_queue;
    m_queue.clear();
    for (const Task &task : queued) {
        if (task.kind == Task::OnLand || task.flag != flag) {
            m_queue << task;
            continue;
        }
        sendSubtask("subtask_finished", task, QStringLiteral("6"), QStringLiteral("0"));
        if (--task.package->remaining == 0)
            task.package->answer(true, stateResult(0));
    }
    if (m_running && m_current.kind != Task::OnLand && m_current.flag == flag) {
        // Set before abort, which can run onReplyFinished and finishTask at once. finishTask
        // clears the mark, so setting it afterwards would cancel the next task instead. Without a
        // reply the task is still waiting for its delay, and moveFile finds the mark.
        m_currentCancelled = true;
        if (m_reply)
            m_reply->abort();
    }
    sendPackageStatus("canceld");
}

// Reports the task as queued and tries to start it directly. With an idle engine and files a and
// b, the order is a "2", a "4", b "2"; b gets its "4" only after a has ended.
void SorrelTransferEngine::enqueue(const Task &task)
{
    m_queue << task;
    if (task.kind != Task::OnLand)
        sendSubtask("subtask_status", task, QStringLiteral("2"));
    startNext();
}

void SorrelTransferEngine::startNext()
{
    // Called from enqueue and from finishTask's timer. Whichever comes second finds the slot taken
    // and returns, which keeps to one task at a time.
    if (m_running || m_queue.isEmpty())
        return;
    m_running = true;
    m_current = m_queue.takeFirst();
    if (m_current.kind != Task::OnLand)
        sendSubtask("subtask_status", m_current, QStringLiteral("4"));
    // Even a delay of 0 goes through the event loop, so moveFile never runs inside the loop that
    // is still queueing the package's files.
    QTimer::singleShot(m_delayMs, this, &SorrelTransferEngine::moveFile);
}

void SorrelTransferEngine::moveFile()
{
    // Checked before the scripted failure, so a cancelled file does not use one up.
    if (m_currentCancelled) {
        finishTask(QStringLiteral("6"), QStringLiteral("0"), QString());
        return;
    }
    if (takeScriptedFailure()) {
        finishTask(QStringLiteral("9"), QStringLiteral("500"), QString());
        return;
    }
    m_reply = request(m_current);
    if (!m_reply) {
        // Code "1" stands for a local file that could not be opened; no request was sent.
        finishTask(QStringLiteral("9"), QStringLiteral("1"), QString());
        return;
    }
    connect(m_reply, &QNetworkReply::finished, this, &SorrelTransferEngine::onReplyFinished);
}

// Builds a POST to /_peer/files for an upload, with the user and name in the query, and a GET on
// /_peer/files/<fileId> for the other kinds. Returns null only when the file to upload can't be
// opened.
QNetworkReply *SorrelTransferEngine::request(const Task &task)
{
    QUrl url(m_config.albumService + QStringLiteral("/_peer/files"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("user"), task.userId);
    if (task.kind == Task::Upload) {
        query.addQueryItem(QStringLiteral("name"), task.fileName);
        query.addQueryItem(QStringLiteral("duplicates"), QStringLiteral("All"));
    } else {
        url.setPath(url.path() + QLatin1Char('/') + task.fileId);
    }
    url.setQuery(query);
    QNetworkRequest request(url);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Replaces the default certificate list, so the service's certificate must chain to one from
    // the configured file.
    ssl.setCaCertificates(QSslCertificate::fromPath(m_config.caFile));
    request.setSslConfiguration(ssl);
    request.setRawHeader("X-Peer-Key", m_config.peerKey);
    if (task.kind != Task::Upload)
        return m_network.get(request);
    QFile file(task.localPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/octet-stream"));
    // The whole file is read into memory, so the local QFile may close on return while the request
    // is still running.
    return m_network.post(request, file.readAll());
}

void SorrelTransferEngine::onReplyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Deleted later, not here, because this code runs within the reply's own signal. m_reply is
    // cleared so that a later cancel doesn't abort a finished reply.
    reply->deleteLater();
    m_reply.clear();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        finishTask(QStringLiteral("6"), QStringLiteral("0"), QString());
        return;
    }
    const QByteArray body = reply->readAll();
    if (m_current.kind == Task::OnLand) {
        // The name comes percent-encoded in a header. One that is missing or not plain is replaced
        // by "file", and the copy is still found because cachedCopy doesn't look at names.
        const QString name
            = QString::fromUtf8(QByteArray::fromPercentEncoding(reply->rawHeader("X-File-Name")));
        const QString folder = cacheFolder(m_current.userId, m_current.fileId);
        const QString path
            = folder + QLatin1Char('/') + (isPlainFileName(name) ? name : QStringLiteral("file"));
        // The conditions run in order: the folder is made and the file written only after a clean
        // 200 reply. State 1 goes out with the path, state 5 with an empty one.
        const bool stored = reply->error() == QNetworkReply::NoError && status == 200
            && QDir().mkpath(folder) && writeFile(path, body);
        sendFileState(m_current, stored ? path : QString(), stored ? 1 : 5);
        finishTask(QString(), QString(), QString());
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        // The error code is the HTTP status when there was one, such as "404", and "-1" when no
        // response came, as with a refused connection.
        finishTask(QStringLiteral("9"), QString::number(status > 0 ? status : -1), QString());
        return;
    }
    if (m_current.kind == Task::Upload) {
        // Going through QVariant accepts the id as a JSON number or as a string. A body that is no
        // JSON or lacks the field gives 0, which ends the upload with code "2".
        const qint64 fileId = QJsonDocument::fromJson(body)
                                  .object()
                                  .value(QStringLiteral("fileId"))
                                  .toVariant()
                                  .toLongLong();
        if (fileId > 0)
            finishTask(QStringLiteral("7"), QStringLiteral("0"), QString::number(fileId));
        else
            finishTask(QStringLiteral("9"), QStringLiteral("2"), QString());
        return;
    }
    QString error;
    const QString written = writeDownload(m_current, body, &error);
    if (written.isEmpty())
        finishTask(QStringLiteral("9"), error, QString());
    else
        finishTask(QStringLiteral("7"), QStringLiteral("0"), m_current.fileId);
}

// Returns the path written, or an empty string with the code in error: "3" for a name that is not
// plain, "4" for a name already taken, "5" for a failed write.
QString SorrelTransferEngine::writeDownload(const Task &task, const QByteArray &bytes,
                                            QString *error) const
{
    // The names were chosen by the program to be free; one that is not, or that would leave the
    // folder, is refused rather than written elsewhere or over a file.
    const QString path = QDir(task.target).filePath(task.fileName);
    if (!isPlainFileName(task.fileName)) {
        *error = QStringLiteral("3");
        return {};
    }
    // exists() follows links and is false for one whose target is gone, so links are checked
    // separately.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        *error = QStringLiteral("4");
        return {};
    }
    if (!writeFile(path, bytes)) {
        *error = QStringLiteral("5");
        return {};
    }
    return path;
}

// Ends the task in the slot. An OnLand task has no package, so its arguments go unused and its
// result must have been sent before.
void SorrelTransferEngine::finishTask(const QString &status, const QString &errorCode,
                                      const QString &fileId)
{
    // Copied because m_current is reset below. The slot is still marked as running while the
    // answer is called, so a call made from there only adds to the queue.
    const Task task = m_current;
    if (task.kind != Task::OnLand) {
        sendSubtask("subtask_finished", task, status, errorCode, fileId);
        if (--task.package->remaining == 0)
            task.package->answer(true, stateResult(0));
    }
    m_current = Task();
    m_currentCancelled = false;
    m_running = false;
    // Started from the event loop, so that the current handler returns before the next task
    // begins.
    QTimer::singleShot(0, this, &SorrelTransferEngine::startNext);
}

void SorrelTransferEngine::sendSubtask(const char *type, const Task &task, const QString &status,
                                       const QString &errorCode, const QString &fileId)
{
    NotifyPackageEventArg event;
    event.packageId = kPackageId;
    event.eventType = type;
    // For a download this is the path the file is meant to get, sent even before it exists or when
    // it fails.
    const QString path
        = task.kind == Task::Upload ? task.localPath : QDir(task.target).filePath(task.fileName);
    // An upload has no id of its own until it ends, so the new id comes in as a parameter; a
    // download falls back on the id it was asked for.
    event.eventParams = { { "flag", task.flag.toStdString() },
                          { "status", status.toStdString() },
                          { "filePath", path.toStdString() },
                          { "fileId", (fileId.isEmpty() ? task.fileId : fileId).toStdString() },
                          { "userId", task.userId.toStdString() } };
    if (!errorCode.isEmpty())
        event.eventParams["errorCode"] = errorCode.toStdString();
    m_notice("notifyPackageEvent", SorrelWire::encode(event));
}

void SorrelTransferEngine::sendPackageStatus(const char *status)
{
    NotifyPackageEventArg event;
    event.packageId = kPackageId;
    event.eventType = "package_status";
    event.eventParams = { { "status", status } };
    m_notice("notifyPackageEvent", SorrelWire::encode(event));
}

void SorrelTransferEngine::sendFileState(const Task &task, const QString &localPath, int state)
{
    ovra::sorrel::CloudFileStateEntry entry;
    entry.fileId = task.fileId.toStdString();
    entry.localPath = localPath.toStdString();
    entry.state = state;
    entry.mtime = QDateTime::currentSecsSinceEpoch();
    NotifyFileStateListArg notice;
    notice.fileStateList.push_back(entry);
    m_notice("notifyFileStateChanged", SorrelWire::encode(notice));
}

// Uses up one failure per file that gets this far: after "fail 2" the next two end with "9" and
// code "500", without a request.
bool SorrelTransferEngine::takeScriptedFailure()
{
    if (m_failures <= 0)
        return false;
    --m_failures;
    return true;
}
