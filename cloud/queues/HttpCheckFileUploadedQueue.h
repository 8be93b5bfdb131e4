#pragma once

#include "cloud/http/HttpReqIf.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class LoginState;

// Tells which local pictures are in the user's cloud already, for the grid's marks. Files come
// in from any thread (addFiles, cancelFiles, clear take the queue's lock); the upload cache
// answers the files it holds no current record of at once, the album service the others, five
// files a request and at most five requests at a time. The queue lives on a worker thread of its
// own with its own HTTP client; finish leaves from that thread. The creator owns the queue and
// deletes it from its own thread, which stops the worker.
class HttpCheckFileUploadedQueue : public QObject
{
    Q_OBJECT

public:
    // login: who signs the requests and is stamped on their replies.
    explicit HttpCheckFileUploadedQueue(const LoginState *login);
    ~HttpCheckFileUploadedQueue() override;

    // A file is checked once per user; another user than the last one starts afresh, and an
    // empty user leaves the queue idle.
    void addFiles(const QString &userId, const QStringList &files);
    // Cancelled files are not answered and may be added again.
    void cancelFiles(const QStringList &files);
    void clear();

public slots:
    void doPendding();
    void onHttpReqFinshed(bool ok, const QString &kind, const QString &userId,
                          HttpReqIfPtr &request, HttpResultIfPtr &result);

signals:
    // true: the cloud holds the file's content under its name; false: not, or not checkable.
    void finish(const QString &userId, const QMap<QString, bool> &uploaded);

private:
    struct Private;
    void postPass();
    void onReplyFinished(class QNetworkReply *reply);

    std::unique_ptr<Private> d;
};
