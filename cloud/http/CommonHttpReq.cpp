/*
 * Turns request objects into network calls: each send method builds a QNetworkRequest from the
 * request's apiPath(), signs it, hands it to the network access manager and stamps the reply with
 * the current user. Signing reads the URL back from the request, so the URL has to be set before
 * signRequest runs. The methods return as soon as the call is started; the reply finishes later
 * through the event loop.
 */
#include "cloud/http/CommonHttpReq.h"

#include "cloud/http/HttpReqPost.h"
#include "foundation/services/LoginState.h"
#include "platform/suite/IAuthProvider.h"
#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/KCoreApplication.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

const QString kJsonType = QStringLiteral("application/json");

} // namespace

CommonHttpReq::CommonHttpReq(const LoginState *login)
    : m_login(login)
    , m_network(new QNetworkAccessManager(this))
{
}

CommonHttpReq::~CommonHttpReq()
{
    // The manager is still alive here, since child objects are deleted by ~QObject after this
    // body.
    m_network->clearConnectionCache();
}

// Walks from the application object to the account SDK and its provider; if one of them is absent,
// the request stays unsigned and is still sent.
void CommonHttpReq::signRequest(QNetworkRequest &request, const QString &method)
{
    // The cast gives null when the running application is not a KCoreApplication, for example
    // under a plain QCoreApplication.
    const auto *application = qobject_cast<KCoreApplication *>(QCoreApplication::instance());
    Ledgergate::KAccountSdkProxy *sdk = application ? application->getAccountSDK() : nullptr;
    Ledgergate::IAuthProvider *provider = sdk ? sdk->getAuthProvider() : nullptr;
    if (provider)
        provider->addAuthHeaders(&request, method, request.url().toString());
}

void CommonHttpReq::prepareRequestHeaders(QNetworkRequest &request, const QString &method,
                                          const QString &url, const QString &contentType)
{
    request.setUrl(QUrl(url, QUrl::TolerantMode));
    request.setRawHeader("Content-type", contentType.toUtf8());
    request.setRawHeader("Cookie", QByteArray(""));
    // Comes last because the signature is made from the URL set above; method must match the verb
    // the request is then sent with.
    signRequest(request, method);
}

// Records the user at sending time, so a login change before the reply finishes does not alter
// which user the answer belongs to.
void CommonHttpReq::stampUser(QNetworkReply *reply) const
{
    if (reply)
        reply->setProperty("user_id", m_login ? m_login->userId() : QString());
}

QNetworkReply *CommonHttpReq::get(const HttpReqIfPtr &request)
{
    if (!request)
        return nullptr;
    QNetworkRequest networkRequest;
    prepareRequestHeaders(networkRequest, QStringLiteral("GET"), request->apiPath(), kJsonType);
    // Held only while the call is started and stamped, not while the reply is under way.
    std::lock_guard<std::mutex> lock(m_lock);
    QNetworkReply *reply = m_network->get(networkRequest);
    stampUser(reply);
    return reply;
}

QNetworkReply *CommonHttpReq::getWithHeaders(const HttpReqIfPtr &request,
                                             const QMap<QString, QString> &headers)
{
    if (!request)
        return nullptr;
    QNetworkRequest networkRequest;
    // These headers replace the usual set, as prepareRequestHeaders is not called here.
    for (auto header = headers.cbegin(); header != headers.cend(); ++header)
        networkRequest.setRawHeader(header.key().toUtf8(), header.value().toUtf8());
    networkRequest.setUrl(QUrl(request->apiPath(), QUrl::TolerantMode));
    signRequest(networkRequest, QStringLiteral("GET"));
    std::lock_guard<std::mutex> lock(m_lock);
    QNetworkReply *reply = m_network->get(networkRequest);
    stampUser(reply);
    return reply;
}

QNetworkReply *CommonHttpReq::post(const HttpReqIfPtr &request)
{
    // The cast yields null for a null request as well as for one that is not an HttpReqPost, so
    // one check covers both.
    const auto postRequest = std::dynamic_pointer_cast<HttpReqPost>(request);
    if (!postRequest)
        return nullptr;
    QNetworkRequest networkRequest;
    prepareRequestHeaders(networkRequest, QStringLiteral("POST"), request->apiPath(), kJsonType);
    std::lock_guard<std::mutex> lock(m_lock);
    QNetworkReply *reply = m_network->post(networkRequest, postRequest->buildBody());
    stampUser(reply);
    return reply;
}
