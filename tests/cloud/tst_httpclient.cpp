/*
 * Sends probe requests through the asynchronous and synchronous clients to services started for
 * the run, then compares the parsed outcome with what the service logged. A typical test scripts
 * the album service's answer for one path, sends through send() or a client of its own, and reads
 * the log entry that the request added. The tests share the services, one signed-in user, the
 * process-wide default TLS configuration and the frame's account SDK, so whatever a test changes
 * there has to be put back before the next one.
 */
#include "cloud/http/CommonHttpReq.h"
#include "cloud/http/HttpReqGet.h"
#include "cloud/http/HttpReqPost.h"
#include "cloud/http/HttpSyncClient.h"
#include "cloud/http/ReplyOutcome.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/suite/IAuthProvider.h"
#include "platform/suite/account/AccountAuthProvider.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/ProbeRequests.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

constexpr int kWaitMs = ServicePeer::kWaitMs;
// Scripts are keyed by this path while requests are built from apiBase() + "/probe"; both must
// name the same path or a script has no effect on the request.
const QString kProbePath = QStringLiteral("/cloud-album/api/v1/probe");

// A request of a method the client does not know.
class OddMethod : public ProbeGet
{
public:
    using ProbeGet::ProbeGet;
    // The value must stay apart from those the client handles. Everything else is a normal
    // ProbeGet, so the method alone decides what happens.
    int method() const override { return 3; }
};

// Signs as the real session would, then spoils the signature: a changed hex digit, or a date
// more than 300 s old with a signature that matches it.
class SpoilingSdk : public Ledgergate::KAccountSdkProxy
{
public:
    // Signature leaves the date and token as they were, so only the comparison of signatures can
    // fail. StaleDate signs again for the old date, so only the age can be the reason for a
    // refusal.
    enum class Spoil { Signature, StaleDate };

    // Only a reference to the real provider is kept, so it must outlive this object.
    SpoilingSdk(Ledgergate::IAuthProvider &real, Spoil spoil)
        : m_provider(real, spoil)
    {
    }
    Ledgergate::IAuthProvider *getAuthProvider() const override { return &m_provider; }

private:
    class Provider : public Ledgergate::IAuthProvider
    {
    public:
        Provider(Ledgergate::IAuthProvider &real, Spoil spoil)
            : m_real(real)
            , m_spoil(spoil)
        {
        }
        // The real provider signs first and its header is then edited in place. If it declines,
        // false is passed on and nothing is spoiled.
        bool addAuthHeaders(QNetworkRequest *request, const QString &method,
                            const QString &url) override
        {
            if (!m_real.addAuthHeaders(request, method, url))
                return false;
            const QByteArray authorization = request->rawHeader("Authorization");
            // Everything behind "sig=" is taken as the signature, so that field has to be the last
            // in the header. With "A token=T1,sig=9f", sigAt is 15 and sig is "9f".
            const int sigAt = authorization.indexOf("sig=") + 4;
            QByteArray sig = authorization.mid(sigAt);
            if (m_spoil == Spoil::Signature) {
                // An 'a' becomes 'b' and any other digit becomes 'a', so the digit changes in
                // every case while the length and the hex form stay valid.
                sig[0] = sig[0] == 'a' ? 'b' : 'a';
            } else {
                // The token runs up to the first comma of the whole header, so no comma may come
                // before it. In "A token=T1,sig=9f" it starts at 8, the comma is at 10, and two
                // characters are taken.
                const int tokenAt = authorization.indexOf("token=") + 6;
                const QByteArray token
                    = authorization.mid(tokenAt, authorization.indexOf(',') - tokenAt);
                // One second past the 300 s limit is enough, as time spent on the way only adds to
                // the age.
                const QByteArray date
                    = QByteArray::number(QDateTime::currentSecsSinceEpoch() - 301);
                request->setRawHeader("X-Ovra-Date", date);
                // The token, method and target are those of the real signature; only the date
                // differs, and it is the same value that the date header now carries.
                sig = Ledgergate::AccountAuthProvider::signature(
                    token, method.toUtf8(),
                    Ledgergate::AccountAuthProvider::requestTarget(request->url()), date);
            }
            // setRawHeader replaces the earlier value, so the request still has a single
            // Authorization header.
            request->setRawHeader("Authorization", authorization.left(sigAt) + sig);
            return true;
        }

    private:
        Ledgergate::IAuthProvider &m_real;
        Spoil m_spoil;
    };

    // Mutable because getAuthProvider() is const but hands out a non-const pointer. That pointer
    // is valid only as long as this object.
    mutable Provider m_provider;
};

// Returns false for a null reply and on timeout. The isFinished() check covers a reply that ended
// before the spy was attached; its signal would not come again and wait() would run to the limit.
bool waitFinished(QNetworkReply *reply)
{
    if (!reply)
        return false;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return reply->isFinished() || finished.wait(kWaitMs);
}

// HTTP header names ignore case but JSON keys do not, hence the search by hand. A missing header
// gives Undefined; after toString() that looks the same as an empty value, so tests for absence
// ask isUndefined().
QJsonValue header(const QJsonObject &entry, const QString &name)
{
    const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QJsonValue(QJsonValue::Undefined);
}

// Gives null unless the application object is a KCoreApplication, which is why main() creates one
// itself.
KCoreApplication *frame()
{
    return qobject_cast<KCoreApplication *>(QCoreApplication::instance());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and the last test relies on
// that. cleanup() restores scripts and TLS trust but not the account SDK or the album's
// certificate; a test that changes those restores them itself.
class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    // Declared before m_user, which is built from it, so it is destroyed after it.
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    // The default TLS configuration as it was before the test authority was added; m_trusting is
    // the one with it.
    QSslConfiguration m_untrusting;
    QSslConfiguration m_trusting;

    ServicePeer &album() { return m_services.album(); }
    // Takes what is logged at this moment without waiting. An empty log asks for index -1, which
    // value() answers with an empty object.
    QJsonObject lastRequest(const ServicePeer &service)
    {
        return CloudServices::requestLog(service).value(CloudServices::requestLog(service).size()
                                                        - 1);
    }
    // The last logged request once as many as expected are logged.
    QJsonObject loggedRequest(const ServicePeer &service, int count)
    {
        // Polls the log, so the test does not depend on the entry being there as soon as the reply
        // is. On timeout the empty object makes the caller's comparisons fail.
        if (!QTest::qWaitFor([&] { return CloudServices::requestLog(service).size() >= count; },
                             kWaitMs))
            return QJsonObject();
        // count is one-based: with 5 entries before the send, callers pass 6 and get index 5.
        // Requests logged later do not shift the result.
        return CloudServices::requestLog(service).value(count - 1);
    }
    // Sends by GET or else POST, waits, and has completeReply() turn the reply into an outcome.
    // Without an answer in time the message is "no answer" and both output arguments keep their
    // old values.
    HttpRespBaseInfo send(const HttpReqIfPtr &request, HttpResultIfPtr *result = nullptr,
                          QString *errorString = nullptr)
    {
        CommonHttpReq client(m_user.get());
        QNetworkReply *reply
            = request->method() == HttpReqIf::Get ? client.get(request) : client.post(request);
        HttpRespBaseInfo info;
        if (!waitFinished(reply)) {
            info.msg = QStringLiteral("no answer");
            return info;
        }
        // completeReply() finds the request through this property, so it must be set first;
        // without it the outcome is "client inner error".
        reply->setProperty("reqPtr", QVariant::fromValue(request));
        const HttpResultIfPtr parsed = completeReply(reply, info);
        if (result)
            *result = parsed;
        if (errorString)
            *errorString = reply->errorString();
        // The reply is still the caller's after completeReply(), and its error string has been
        // copied by now.
        delete reply;
        return info;
    }
    // A failing QVERIFY leaves only this helper: the test is marked as failed, but the calling
    // function goes on.
    void script(const QString &command) { QVERIFY(album().command(command)); }

private slots:
    void initTestCase()
    {
        // Must be read before the authority is added below, or the trust tests would start from a
        // configuration that already accepts the album service.
        m_untrusting = QSslConfiguration::defaultConfiguration();
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_trusting = QSslConfiguration::defaultConfiguration();
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    // Runs after every data row, also after a failed one, so a test that returned early leaves
    // neither its trust settings nor its scripts to the next.
    void cleanup()
    {
        QSslConfiguration::setDefaultConfiguration(m_trusting);
        album().command(QStringLiteral("clear"));
    }
    void cleanupTestCase() { m_user.reset(); }

    // makesResult goes to ProbeGet and decides whether the request supplies a result object. Only
    // the exact lower-case text "ok" counts as accepted, and even then the outcome is a failure if
    // there is no result object.
    void outcomeOfAReply_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("makesResult");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("msg");
        QTest::newRow("empty object") << "{}" << true << false << "";
        QTest::newRow("array") << "[1]" << true << false << "";
        QTest::newRow("empty body") << "" << true << false << "response json failed";
        QTest::newRow("not json") << "not json" << true << false << "response json failed";
        QTest::newRow("upper-case OK") << "{\"result\":\"OK\"}" << true << false << "";
        QTest::newRow("numeric result") << "{\"result\":1,\"msg\":\"m\"}" << true << false << "m";
        QTest::newRow("refused") << "{\"result\":\"refused\",\"msg\":\"ALBUM_NAME_DUPLICATE\"}"
                                 << true << false << "ALBUM_NAME_DUPLICATE";
        // The service's message is kept and the client's own is joined to it with "|". With no
        // message from the service, as in the next row, there is no separator.
        QTest::newRow("ok, no result, msg")
            << "{\"result\":\"ok\",\"msg\":\"m\"}" << false << false << "m|client inner error";
        QTest::newRow("ok, no result")
            << "{\"result\":\"ok\"}" << false << false << "client inner error";
        QTest::newRow("ok") << "{\"result\":\"ok\",\"msg\":\"fine\",\"data\":{\"a\":1}}" << true
                            << true << "fine";
    }
    void outcomeOfAReply()
    {
        QFETCH(QString, body);
        QFETCH(bool, makesResult);
        QFETCH(bool, success);
        QFETCH(QString, msg);

        // The two-argument arg() fills both places in one pass, so a body containing "%1" would
        // not be altered.
        script(QStringLiteral("body %1 %2").arg(kProbePath, body));
        HttpResultIfPtr result;
        const HttpRespBaseInfo info = send(
            std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe", makesResult), &result);
        QCOMPARE(info.msg, msg);
        QCOMPARE(info.success, success);
        QCOMPARE(bool(result), success);
        if (success) {
            auto probe = std::dynamic_pointer_cast<ProbeResult>(result);
            // The result is parsed exactly once, and from the "data" member: "a" is found at the
            // top level, where the whole body has only result, msg and data.
            QCOMPARE(probe->parses, 1);
            QCOMPARE(probe->json.toObject().value("a").toInt(), 1);
            // Success does not depend on isValid(): this result reports itself as not valid and is
            // still handed over.
            QVERIFY(!probe->isValid());
        }
    }

    void failedTransferIsANetworkError()
    {
        script(QStringLiteral("status %1 500").arg(kProbePath));
        QString errorString;
        HttpResultIfPtr result;
        const HttpRespBaseInfo info = send(
            std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"), &result, &errorString);
        QVERIFY(!info.success);
        QVERIFY(!result);
        QVERIFY(!errorString.isEmpty());
        // The second half is Qt's own text, so the expected message is built from the reply's
        // error string instead of being spelled out.
        QCOMPARE(info.msg, "client network error:" + errorString);

        script(QStringLiteral("cut %1").arg(kProbePath));
        const HttpRespBaseInfo cut = send(
            std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"), &result, &errorString);
        QVERIFY(!cut.success);
        QCOMPARE(cut.msg, "client network error:" + errorString);
    }

    void replyWithoutItsRequest()
    {
        HttpRespBaseInfo info;
        // Shows that a null reply overwrites the message. Joining, as done with a service message,
        // would give "left over|client inner error".
        info.msg = QStringLiteral("left over");
        QVERIFY(!completeReply(nullptr, info));
        QCOMPARE(info.msg, QStringLiteral("client inner error"));

        CommonHttpReq client(m_user.get());
        // Calls the client directly because send() would attach the request to the reply.
        QNetworkReply *reply
            = client.get(std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"));
        QVERIFY(waitFinished(reply));
        info = HttpRespBaseInfo();
        QVERIFY(!completeReply(reply, info));
        QCOMPARE(info.msg, QStringLiteral("client inner error"));
        delete reply;
    }

    void jsonNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("fraction rounds") << QJsonValue(3.6) << qint64(4);
        QTest::newRow("negative") << QJsonValue(-7) << qint64(-7);
        // Text is not converted even when it consists of digits; like null, it gives 0.
        QTest::newRow("text") << QJsonValue("12") << qint64(0);
        QTest::newRow("null") << QJsonValue() << qint64(0);
        // JSON numbers are doubles, and up to this size every whole number is held exactly.
        QTest::newRow("2^53") << QJsonValue(9007199254740992.0) << qint64(9007199254740992);
    }
    void jsonNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, expected);
        QCOMPARE(jsonToInt64(value), expected);
    }

    // get and post add Content-type and an empty Cookie themselves; getWithHeaders sends the
    // caller's headers in their place. All three are signed.
    void headersOfEachKindOfSend_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("serviceHeaders");
        QTest::newRow("get") << "get" << true;
        QTest::newRow("post") << "post" << true;
        QTest::newRow("get with headers") << "getWithHeaders" << false;
    }
    void headersOfEachKindOfSend()
    {
        QFETCH(QString, kind);
        QFETCH(bool, serviceHeaders);

        script(QStringLiteral("body %1 {\"result\":\"ok\"}").arg(kProbePath));
        const QString url = CloudServices::apiBase() + "/probe";
        // Counted before the send, so that before + 1 names this request's entry.
        const int before = CloudServices::requestLog(album()).size();
        CommonHttpReq client(m_user.get());
        QNetworkReply *reply = kind == "get" ? client.get(std::make_shared<ProbeGet>(url))
            : kind == "post"
            ? client.post(std::make_shared<ProbePost>(url))
            : client.getWithHeaders(std::make_shared<ProbeGet>(url), { { "X-Probe", "one" } });
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->property("user_id").toString(), QStringLiteral("ann"));
        // The service does not see a header without value: the request Qt sent shows it.
        QCOMPARE(reply->request().hasRawHeader("Cookie"), serviceHeaders);
        // rawHeader() is also empty for a header that was not set, so this line means something
        // only together with hasRawHeader() above.
        QCOMPARE(reply->request().rawHeader("Cookie"), QByteArray());
        delete reply;

        const QJsonObject entry = loggedRequest(album(), before + 1);
        QCOMPARE(entry.value("user").toString(), QStringLiteral("ann"));
        QCOMPARE(entry.value("status").toInt(), 200);
        // The comparison is exact, so the log holds only the scheme name here and not the token
        // and signature that follow it in the header.
        QCOMPARE(header(entry, "Authorization").toString(), QStringLiteral("OVRA-HMAC-SHA256"));
        QVERIFY(!header(entry, "X-Ovra-Date").isUndefined());
        // For getWithHeaders the header is missing, and Undefined turns into the same empty string
        // as QString().
        QCOMPARE(header(entry, "Content-type").toString(),
                 serviceHeaders ? QStringLiteral("application/json") : QString());
        if (!serviceHeaders)
            QCOMPARE(header(entry, "X-Probe").toString(), QStringLiteral("one"));
        if (kind == "post")
            QCOMPARE(entry.value("body").toString(), QStringLiteral("{\"albumid\":7}"));
    }

    void oversizedBodyIsRefused()
    {
        auto request = std::make_shared<ProbePost>(CloudServices::apiBase() + "/probe");
        // 8 MiB plus one byte, 8388609 in all.
        request->body = QByteArray(8 * 1024 * 1024 + 1, ' ');
        CommonHttpReq client(m_user.get());
        QNetworkReply *reply = client.post(request);
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 413);
        delete reply;
    }

    // Each target can be written in more than one way. The signature matches only if the client
    // signs the same form that goes over the wire.
    void requestTargetsAsSentVerify_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::newRow("escapes") << "/probe?name=a%20b%2Fc";
        QTest::newRow("cjk") << QString::fromUtf8("/相册?名=照片");
        QTest::newRow("plus") << "/probe?q=a+b";
        // Decoded, the first value reads "&x=1" and would look like a further parameter, so
        // signing a decoded target would give another text.
        QTest::newRow("ampersand in a value") << "/probe?q=%26x%3D1&y=2";
        QTest::newRow("spaces and dot segments") << "/x/../probe?q=a b";
    }
    void requestTargetsAsSentVerify()
    {
        QFETCH(QString, tail);
        const int before = CloudServices::requestLog(album()).size();
        send(std::make_shared<ProbeGet>(CloudServices::apiBase() + tail));
        const QJsonObject entry = loggedRequest(album(), before + 1);
        QCOMPARE(entry.value("user").toString(), QStringLiteral("ann"));
        // Not compared with 200: most of these targets have no scripted answer, and only a refused
        // signature would matter here.
        QVERIFY2(entry.value("status").toInt() != 401,
                 qPrintable(entry.value("target").toString()));
    }

    void unsignedOrMissignedRequestsAreRefused_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::newRow("the frame's own SDK") << "none";
        QTest::newRow("an SDK without a signer") << "base";
        QTest::newRow("wrong signature") << "signature";
        QTest::newRow("stale date") << "date";
    }
    void unsignedOrMissignedRequestsAreRefused()
    {
        QFETCH(QString, signer);
        // The path would answer "ok", so a failure can only come from the check of the signature.
        script(QStringLiteral("body %1 {\"result\":\"ok\"}").arg(kProbePath));
        Ledgergate::KAccountSdkProxy base;
        SpoilingSdk spoiling(*m_user->sdk().getAuthProvider(),
                             signer == "signature" ? SpoilingSdk::Spoil::Signature
                                                   : SpoilingSdk::Spoil::StaleDate);
        // The frame is given the address of a local object, so it must not keep it beyond this
        // function.
        frame()->setAccountSDK(signer == "none" ? nullptr : signer == "base" ? &base : &spoiling);
        const int before = CloudServices::requestLog(album()).size();
        const HttpRespBaseInfo info
            = send(std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"));
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the frame pointing at destroyed locals.
        frame()->setAccountSDK(&m_user->sdk());
        QVERIFY(!info.success);
        QVERIFY(info.msg.startsWith("client network error:"));
        const QJsonObject entry = loggedRequest(album(), before + 1);
        QCOMPARE(entry.value("status").toInt(), 401);
        QCOMPARE(entry.value("user").toString(), QString());
    }

    void onlyTheServiceGetsTheSignature()
    {
        std::unique_ptr<ServicePeer> other = m_services.startOtherAlbum("server");
        QVERIFY(other);
        // The path is the same as on the real service; only the base URL differs, so that alone
        // must keep the signature back.
        send(std::make_shared<ProbeGet>(other->baseUrl() + "/cloud-album/api/v1/probe"));
        const QJsonObject entry = loggedRequest(*other, 1);
        QVERIFY(header(entry, "Authorization").isUndefined());
        QVERIFY(header(entry, "X-Ovra-Date").isUndefined());
        // The 401 entry shows that the request did arrive, just without a signature.
        QCOMPARE(entry.value("status").toInt(), 401);
    }

    // trust names the authority file to add, empty for none; certificate names the one the album
    // service is restarted with. The last row has the right authority and fails only by the name.
    void untrustedServiceIsNotContacted_data()
    {
        QTest::addColumn<QString>("trust");
        QTest::addColumn<QString>("certificate");
        QTest::newRow("unrelated authority") << "other-ca"
                                             << "server";
        QTest::newRow("no authority set") << ""
                                          << "server";
        QTest::newRow("certificate for another name") << "ca"
                                                      << "album-invalid";
    }
    void untrustedServiceIsNotContacted()
    {
        QFETCH(QString, trust);
        QFETCH(QString, certificate);
        // Starts without the test authority, so the trust column alone decides what is accepted.
        // send() creates its client afterwards, under this configuration.
        QSslConfiguration::setDefaultConfiguration(m_untrusting);
        if (!trust.isEmpty())
            QVERIFY(platform::addDefaultCaCertificates(CloudServices::tlsFolder() + "/" + trust
                                                       + ".pem"));
        QVERIFY(m_services.restartAlbum(certificate));
        QString errorString;
        const HttpRespBaseInfo info = send(
            std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"), nullptr, &errorString);
        // Trust and certificate are put back before any outcome is checked, as a failed check ends
        // the function and cleanup() does not restart the album.
        QSslConfiguration::setDefaultConfiguration(m_trusting);
        QVERIFY(m_services.restartAlbum());
        QVERIFY(!info.success);
        QCOMPARE(info.msg, "client network error:" + errorString);
        // The wording belongs to Qt and its TLS library, so only a typical word is looked for.
        QVERIFY2(errorString.contains("SSL", Qt::CaseInsensitive)
                     || errorString.contains("certificate", Qt::CaseInsensitive),
                 qPrintable(errorString));
        QVERIFY(!platform::addDefaultCaCertificates(CloudServices::tlsFolder() + "/absent.pem"));
    }

    // An empty text is no proof of success: a refusal without msg, a body that is not JSON and a
    // timeout give one too. The result column tells whether the caller's pointer is left alone,
    // set to null or replaced.
    void synchronousCall_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("result");
        QTest::newRow("ok") << "body {\"result\":\"ok\",\"data\":{\"a\":1}}"
                            << ""
                            << "parsed";
        QTest::newRow("refused") << "body {\"result\":\"no\",\"msg\":\"DENIED\"}"
                                 << "DENIED"
                                 << "untouched";
        QTest::newRow("refused without msg") << "body {\"result\":\"no\"}"
                                             << ""
                                             << "null";
        QTest::newRow("not json") << "body not json"
                                  << ""
                                  << "null";
        QTest::newRow("hangs past the limit") << "hang"
                                              << ""
                                              << "untouched";
    }
    void synchronousCall()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(QString, result);
        const QString verb = fault.section(' ', 0, 0);
        // The path goes between the verb and the rest: "body not json" becomes "body", the probe
        // path, then "not json".
        script(QStringLiteral("%1 %2 %3").arg(verb, kProbePath, fault.section(' ', 1)));
        // Passing in a known object separates the three results: the same pointer means untouched,
        // null means cleared, another object means parsed.
        const auto sentinel = std::make_shared<ProbeResult>();
        HttpResultIfPtr answer = sentinel;
        QString text;
        {
            // Only the hanging case gets the short limit of 300 ms; the others get the full wait
            // so that a slow machine does not cut them off. The block destroys the client before
            // the answer is examined, so the answer must outlive it.
            HttpSyncClient client(m_user.get(),
                                  std::chrono::milliseconds(verb == "hang" ? 300 : kWaitMs));
            text = client.sendRequestSync(
                std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"), answer);
        }
        QCOMPARE(text, error);
        if (result == "untouched") {
            QCOMPARE(answer, HttpResultIfPtr(sentinel));
        } else if (result == "null") {
            QVERIFY(!answer);
        } else {
            auto probe = std::dynamic_pointer_cast<ProbeResult>(answer);
            QVERIFY(probe && probe != sentinel);
            QCOMPARE(probe->parses, 1);
        }
    }

    void synchronousCallReportsTheTransferError()
    {
        script(QStringLiteral("status %1 500").arg(kProbePath));
        HttpResultIfPtr answer;
        HttpSyncClient client(m_user.get());
        const QString text = client.sendRequestSync(
            std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"), answer);
        QVERIFY(!text.isEmpty());
        // The synchronous call returns the bare error text, without the prefix that
        // completeReply() puts in front.
        QVERIFY(!text.startsWith("client network error:"));
        QVERIFY(!answer);
    }

    void synchronousCallSendsNothingOfAnUnknownMethod()
    {
        HttpResultIfPtr answer;
        HttpSyncClient client(m_user.get());
        QCOMPARE(client.sendRequestSync(
                     std::make_shared<OddMethod>(CloudServices::apiBase() + "/odd"), answer),
                 QString());
        QCOMPARE(client.sendRequestSync(nullptr, answer), QString());
        QVERIFY(!answer);
        // The known request is a marker: once it is logged, an earlier "/odd" would be expected in
        // the log too, so its absence is not just a matter of looking too soon.
        const int before = CloudServices::requestLog(album()).size();
        client.sendRequestSync(std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe"),
                               answer);
        const QJsonObject entry = loggedRequest(album(), before + 1);
        QVERIFY(entry.value("target").toString().endsWith("/probe"));
        for (const QJsonObject &logged : CloudServices::requestLog(album()))
            QVERIFY(!logged.value("target").toString().endsWith("/odd"));
    }

    // Last: it ends the session and signs in again.
    void signedOnAWorkerThreadUntilTheSessionIsRevoked()
    {
        script(QStringLiteral("body %1 {\"result\":\"ok\",\"data\":{}}").arg(kProbePath));
        QThread worker;
        worker.start();
        // Created here and then moved, so that its requests and their signing run on the worker
        // thread.
        auto *client = new CommonHttpReq(m_user.get());
        client->moveToThread(&worker);
        QStringList outcomes;
        QList<QThread *> threads;
        const auto sendOnWorker = [&] {
            // The client lives on another thread, so the call is queued and returns at once. The
            // lambdas refer to locals of this test, which therefore has to stop the worker before
            // it returns.
            QMetaObject::invokeMethod(client, [&] {
                const HttpReqIfPtr request
                    = std::make_shared<ProbeGet>(CloudServices::apiBase() + "/probe");
                QNetworkReply *reply = client->get(request);
                reply->setProperty("reqPtr", QVariant::fromValue(request));
                // With the reply as context, the handler runs on the reply's thread. The pointer
                // is captured by value because the local variable is gone by the time the signal
                // comes.
                QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                    HttpRespBaseInfo info;
                    completeReply(reply, info);
                    // Recorded before the outcome: the test waits for the size of outcomes and
                    // then reads threads.first(), which must exist by then.
                    threads << QThread::currentThread();
                    outcomes << (info.success ? QStringLiteral("ok") : info.msg);
                    // The reply is still emitting its signal here, so it cannot be deleted
                    // directly.
                    reply->deleteLater();
                });
            });
        };
        sendOnWorker();
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, kWaitMs);
        QCOMPARE(outcomes.first(), QStringLiteral("ok"));
        QCOMPARE(threads.first(), &worker);

        // Only the accounts service is told. The client still sends its request, and the album
        // service refuses it with 401.
        QVERIFY(m_services.accounts().command(QStringLiteral("revoke")));
        sendOnWorker();
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 2, kWaitMs);
        QVERIFY(outcomes.last().startsWith("client network error:"));
        QCOMPARE(lastRequest(album()).value("status").toInt(), 401);

        // The client belongs to the worker thread, so its deletion is left to that thread.
        QMetaObject::invokeMethod(client, &QObject::deleteLater);
        worker.quit();
        // A QThread must not be destroyed while it runs, and worker is a local object.
        QVERIFY(worker.wait(kWaitMs));
        // The revoked session is replaced, so that the shared user is signed in again.
        QVERIFY(m_user->signIn());
    }
};

// Written out in place of a QTEST_MAIN macro because frame() needs a KCoreApplication. The
// application is declared first and so outlives the test object.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestHttpClient test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_httpclient.moc"
