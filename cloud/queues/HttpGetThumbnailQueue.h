#pragma once

#include "cloud/http/CloudFileFlagInfo.h"
#include "cloud/http/HttpReqIf.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class LoginState;
class QNetworkReply;

// Fetches the thumbnails of cloud pictures for the grid: the album service hands out the
// addresses of up to 30 files a request, and each address is downloaded on its own. Files come in
// from any thread (addFiles, cancelFiles and clear take the queue's lock); the queue lives on a
// worker thread of its own with its own HTTP client and keeps at most runningLimit requests in
// flight. Answers for files that were cancelled or cleared meanwhile are dropped. The creator
// owns the queue and deletes it from its own thread, which stops the worker.
class HttpGetThumbnailQueue : public QObject
{
    Q_OBJECT

public:
    // login: who signs the requests and is stamped on their replies. A request still running
    // after transferTimeout counts as failed, so a hung one cannot hold a slot for good.
    HttpGetThumbnailQueue(const LoginState *login, int runningLimit,
                          std::chrono::milliseconds transferTimeout = std::chrono::seconds(30));
    ~HttpGetThumbnailQueue() override;

    // A file added again is fetched again, answered with the modification time given last.
    void addFiles(const QList<CloudFileFlagInfo> &files);
    void cancelFiles(const QList<CloudFileFlagInfo> &files);
    // Requests in flight still end and give their slots back; their answers are dropped.
    void clear();

public slots:
    // Sends at most one request.
    void doPendding();
    void onHttpReqFinshed(bool ok, const QString &kind, qlonglong extra, const QString &userId,
                          HttpReqIfPtr &request, HttpResultIfPtr &result);

signals:
    // userId: who was logged in when the request went out; empty for failures found before
    // anything was sent.
    void success(const QString &userId, const QMap<CloudFileFlagInfo, QByteArray> &thumbnails);
    void error(const QString &userId, const QMap<CloudFileFlagInfo, QString> &failures);

private:
    struct Private;
    enum class Pass { Done, Again };

    Pass sendNext();
    Pass sendDownload();
    Pass sendLookup();
    bool send(const HttpReqIfPtr &request, const QString &kind, qlonglong extra);
    void onReplyFinished(QNetworkReply *reply, const QString &kind, qlonglong extra);
    void answerDownload(bool ok, qlonglong mtime, const QString &userId,
                        const HttpReqIfPtr &request, const HttpResultIfPtr &result);
    void answerLookup(bool ok, const QString &userId, const HttpReqIfPtr &request,
                      const HttpResultIfPtr &result);
    void postPass();

    std::unique_ptr<Private> d;
};
