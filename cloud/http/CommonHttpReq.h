#pragma once

#include "cloud/http/HttpReqIf.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <mutex>

class LoginState;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Sends album service requests over verified TLS, signed by the account SDK of the application
// frame, through a network access manager of its own. Every reply carries the property
// "user_id": the user logged in when it was sent. The caller owns the reply and keeps the request
// alive (usually in the reply's "reqPtr" property) until it completes it.
//
// Used only on the thread it belongs to, where its replies are delivered; the network access
// manager is its child, so moving the client moves both.
class CommonHttpReq : public QObject
{
    Q_OBJECT

public:
    // login: who is logged in at sending time; null stamps every reply with an empty user.
    explicit CommonHttpReq(const LoginState *login = nullptr);
    ~CommonHttpReq() override;

    // Null for a null request.
    QNetworkReply *get(const HttpReqIfPtr &request);
    // A GET that carries exactly the given headers and the signature, no content type.
    QNetworkReply *getWithHeaders(const HttpReqIfPtr &request,
                                  const QMap<QString, QString> &headers);
    // The request must be an HttpReqPost.
    QNetworkReply *post(const HttpReqIfPtr &request);

    // The service's headers and the signature on a request for url.
    static void prepareRequestHeaders(QNetworkRequest &request, const QString &method,
                                      const QString &url, const QString &contentType);

    QNetworkAccessManager *networkAccess() const { return m_network; }

private:
    static void signRequest(QNetworkRequest &request, const QString &method);
    void stampUser(QNetworkReply *reply) const;

    const LoginState *m_login;
    QNetworkAccessManager *m_network;
    std::mutex m_lock;
};
