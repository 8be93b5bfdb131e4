/*
 * Drives web view containers against local servers and files and checks what they load, report and
 * refuse. PageServer serves pages over plain HTTP, while startAccountService() launches the
 * account service for TLS. The page tests build a container from a factory, attach their spies or
 * a SizeProbe before loading, and then wait on a signal, the page title or a file, because the
 * engine works asynchronously. For the bridge, the script in kPanelPage calls the probe and copies
 * the reply into the title, where the test reads it. main() prepares the display and the engine's
 * settings before the application object exists.
 */
#include "platform/suite/web/KxWebViewAsynJSObject.h"
#include "platform/suite/web/KxWebViewJSContext.h"
#include "platform/suite/web/WebViewContainer.h"
#include "platform/webengine/AuthorityCheck.h"
#include "platform/webengine/WebEngineContainerFactory.h"
#include "tests/support/ServicePeer.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

namespace {

// The upper limit of a single wait, in milliseconds; a wait ends as soon as its condition holds,
// so only a failing run takes this long.
constexpr int kWaitMs = 60000;
const QString kTlsFolder = QStringLiteral(PHOTO_ACCOUNT_TLS_DIR);
const QString kAgreementPath = QStringLiteral("/policies/agreements/cloudpic");

// "ca" becomes kTlsFolder + "/ca.pem". An empty name stays an empty path, which is how the rows
// without an authority express that none is configured.
QString tlsFile(const QString &name)
{
    return name.isEmpty() ? QString() : kTlsFolder + QLatin1Char('/') + name + ".pem";
}

// The account service with its certificate for 127.0.0.1 from the test authority.
std::unique_ptr<ServicePeer> startAccountService(const QTemporaryDir &folder)
{
    // The database lives in the caller's folder, so that folder has to outlive the returned
    // service. The key is spelled out because tlsFile() would append ".pem" to it.
    auto service = std::make_unique<ServicePeer>(
        QStringLiteral(PHOTO_ACCOUNT_SERVICE),
        QStringList { "--db", folder.filePath("accounts.db"), "--cert", tlsFile("server"), "--key",
                      kTlsFolder + "/server.key" });
    // Null means the service never came to listen; the caller has to check before using it.
    return service->waitUntilListening() ? std::move(service) : nullptr;
}

// A page server on loopback: "/" is the given page, "/missing" answers 404.
class PageServer : public QObject
{
public:
    explicit PageServer(const QByteArray &page)
        : m_page(page)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PageServer::onConnection);
    }
    // No port is given, so the system picks a free one. url() is meaningful only after this has
    // succeeded, and two servers listening together differ in their port.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void onConnection()
    {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // A finished socket is freed at once instead of staying with the server until that is
            // destroyed.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        // A prefix match on the request line, so the rest of the request does not matter; any
        // other path gets the given page.
        const bool missing = request.startsWith("GET /missing");
        const QByteArray body = missing ? QByteArray("<html><body>gone</body></html>") : m_page;
        socket->write((missing ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n")
                      + QByteArray("Content-Type: text/html\r\nConnection: close\r\n")
                      + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // The close waits until the written bytes have gone out, so the response is not cut short.
        // It also matches the "Connection: close" header.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_page;
};

// A script object whose one method records the page's calls.
class SizeProbe : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    using KxWebViewAsynJSObject::KxWebViewAsynJSObject;
    // One entry per call, holding the decoded arguments: the panel page's call arrives as width
    // 120 and height 90.
    QList<QVariantMap> calls;

public slots:
    // The slot's name is the second half of the page's 'panel.setWindowSize'; the first half is
    // the name the test registers the object under.
    void setWindowSize(KxWebViewJSContext &ctx)
    {
        calls << ctx.args;
        // The page receives this map as JSON text, {"result":true}.
        ctx.reply[QStringLiteral("result")] = true;
    }
};

// A page with a link elsewhere; the test follows it as a click would.
QByteArray pageLinkingTo(const QUrl &target)
{
    // The encoded form keeps the address valid inside the attribute. The id is what the test's
    // script looks up to click the link.
    return "<html><body><a id=\"away\" href=\"" + target.toEncoded() + "\">away</a></body></html>";
}

// Calls the bridge once it is there and writes the reply into the title.
const QByteArray kPanelPage = R"(<html><head><script>
document.addEventListener('photobridgeready', function () {
  window.photoBridge.call('panel.setWindowSize', '{"width":120,"height":90}', function (reply) {
    document.title = 'reply:' + reply;
  });
});
</script></head><body>panel</body></html>)";

} // namespace

class TestWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void loadReportsTheOutcome_data();
    void loadReportsTheOutcome();
    void trustedOriginReachesTheBridge_data();
    void trustedOriginReachesTheBridge();
    void aLocalPageIsTrustedAsThatFileOnly_data();
    void aLocalPageIsTrustedAsThatFileOnly();
    void authorityCheckJudgesChains_data();
    void authorityCheckJudgesChains();
    void pagesLoadOnlyFromTheConfiguredAuthority_data();
    void pagesLoadOnlyFromTheConfiguredAuthority();
    void linksOffTheTrustedOriginOpenInTheBrowser();

private:
    // Built without an authority callback, which suffices for http and file pages; the TLS test
    // makes a factory of its own because the authority changes by row.
    WebEngineContainerFactory m_factory;
};

void TestWebEngine::loadReportsTheOutcome_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("status");
    QTest::newRow("page") << "/policies/agreements/cloudpic" << true << 200;
    // An HTTP error counts as a failed load, and the reported status is then 0, not the 404 that
    // the server sent.
    QTest::newRow("not found") << "/missing" << false << 0;
}

void TestWebEngine::loadReportsTheOutcome()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(int, status);
    PageServer server("<html><body>agreement</body></html>");
    QVERIFY(server.listen());
    QWidget holder;
    WebViewContainer *container = m_factory.createContainer(&holder, WebViewOptions());
    // The spies are attached before the browser is created, so that no early signal is missed.
    QSignalSpy created(container, &WebViewContainer::browserCreated);
    QSignalSpy loaded(container, &WebViewContainer::loadFinishedWithDetail);
    QSignalSpy addresses(container, &WebViewContainer::addressChange);
    container->createBrowser(server.url(path));
    QVERIFY(created.wait(kWaitMs));
    // Although createBrowser() was given the page's address, the view still stands on the blank
    // page; it is loadURL() that navigates.
    QCOMPARE(container->getMainFrameNavigateUrl(), QUrl("about:blank"));
    container->loadURL(server.url(path));
    QVERIFY(loaded.wait(kWaitMs));
    // The signal's arguments by index: 0 is the success flag, 2 the address and 3 the status.
    QCOMPARE(loaded.at(0).at(0).toBool(), ok);
    QCOMPARE(loaded.at(0).at(2).toString(), server.url(path).toString());
    QCOMPARE(loaded.at(0).at(3).toInt(), status);
    // Looks for the address among all recorded changes, so further ones are allowed.
    QVERIFY(addresses.contains({ server.url(path).toString() }));
}

void TestWebEngine::trustedOriginReachesTheBridge_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("configured origin") << true;
    QTest::newRow("another port") << false;
}

void TestWebEngine::trustedOriginReachesTheBridge()
{
    QFETCH(bool, trusted);
    PageServer panel(kPanelPage);
    PageServer other(kPanelPage);
    QVERIFY(panel.listen());
    QVERIFY(other.listen());
    QWidget holder;
    WebViewOptions options;
    options.scriptBridge = true;
    // An empty path leaves just scheme, host and port. The page loaded below is "/userpanel", so
    // trust has to cover the whole origin and not one address.
    options.trustedOrigin = panel.url(QString());
    WebViewContainer *container = m_factory.createContainer(&holder, options);
    SizeProbe probe(container, container);
    // Registered before the load, because the page calls the object as soon as the bridge
    // announces itself.
    container->registerScriptObject(QStringLiteral("panel"), &probe);
    auto *view = qobject_cast<QWebEngineView *>(container->getWebView());
    QVERIFY(view);
    container->loadURL((trusted ? panel : other).url(QStringLiteral("/userpanel")));
    // Both rows can wait for the same prefix: an untrusted page also has its callback run, but
    // with an empty reply, so its title becomes "reply:" and nothing more.
    QVERIFY(QTest::qWaitFor([view] { return view->title().startsWith("reply:"); }, kWaitMs));
    if (trusted) {
        QCOMPARE(view->title(), QStringLiteral("reply:{\"result\":true}"));
        QCOMPARE(probe.calls, QList<QVariantMap>({ { { "width", 120 }, { "height", 90 } } }));
    } else {
        QCOMPARE(view->title(), QStringLiteral("reply:"));
        QVERIFY(probe.calls.isEmpty());
    }
}

void TestWebEngine::aLocalPageIsTrustedAsThatFileOnly_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("the configured file") << true;
    QTest::newRow("another file beside it") << false;
}

void TestWebEngine::aLocalPageIsTrustedAsThatFileOnly()
{
    QFETCH(bool, trusted);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Two identical pages in one folder, so that nothing but the file name can make the
    // difference.
    for (const char *name : { "index.html", "other.html" }) {
        QFile page(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(kPanelPage);
    }
    QWidget holder;
    WebViewOptions options;
    options.scriptBridge = true;
    // For a file address the trust is tied to the full path, unlike the http case, where any path
    // of the origin will do.
    options.trustedOrigin = QUrl::fromLocalFile(folder.filePath("index.html"));
    WebViewContainer *container = m_factory.createContainer(&holder, options);
    SizeProbe probe(container, container);
    container->registerScriptObject(QStringLiteral("panel"), &probe);
    auto *view = qobject_cast<QWebEngineView *>(container->getWebView());
    QVERIFY(view);
    container->loadURL(QUrl::fromLocalFile(folder.filePath(trusted ? "index.html" : "other.html")));
    QVERIFY(QTest::qWaitFor([view] { return view->title().startsWith("reply:"); }, kWaitMs));
    QCOMPARE(view->title(),
             trusted ? QStringLiteral("reply:{\"result\":true}") : QStringLiteral("reply:"));
    QCOMPARE(probe.calls.size(), trusted ? 1 : 0);
}

void TestWebEngine::authorityCheckJudgesChains_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("verifies");
    QTest::newRow("the service's address") << "server"
                                           << "ca"
                                           << "127.0.0.1" << true;
    QTest::newRow("the service's name") << "server"
                                        << "ca"
                                        << "localhost" << true;
    // The chain itself is good here; the refusal comes from the host, which the certificate does
    // not cover.
    QTest::newRow("another host") << "server"
                                  << "ca"
                                  << "127.0.0.2" << false;
    QTest::newRow("an unrelated authority") << "server"
                                            << "other-ca"
                                            << "127.0.0.1" << false;
    QTest::newRow("a certificate for another name") << "album-invalid"
                                                    << "ca"
                                                    << "127.0.0.1" << false;
    QTest::newRow("no authority") << "server"
                                  << ""
                                  << "127.0.0.1" << false;
    // Being the configured authority is not enough: its own certificate does not pass as that of a
    // host.
    QTest::newRow("the authority itself") << "ca"
                                          << "ca"
                                          << "127.0.0.1" << false;
}

void TestWebEngine::authorityCheckJudgesChains()
{
    QFETCH(QString, certificate);
    QFETCH(QString, authority);
    QFETCH(QString, host);
    QFETCH(bool, verifies);
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(tlsFile(certificate));
    // A missing or unreadable file would give an empty chain, and the rows that expect a refusal
    // would then pass for the wrong reason.
    QCOMPARE(chain.size(), 1);
    QCOMPARE(AuthorityCheck::fromFile(tlsFile(authority)).verifies(chain, host), verifies);
}

void TestWebEngine::pagesLoadOnlyFromTheConfiguredAuthority_data()
{
    QTest::addColumn<QString>("authority");
    QTest::addColumn<bool>("loads");
    QTest::newRow("the service's authority") << "ca" << true;
    QTest::newRow("an unrelated authority") << "other-ca" << false;
    QTest::newRow("none configured") << "" << false;
}

// The account service's agreement page over TLS from the test authority, which the system does
// not trust: only the configured authority lets the page load.
void TestWebEngine::pagesLoadOnlyFromTheConfiguredAuthority()
{
    QFETCH(QString, authority);
    QFETCH(bool, loads);
    QTemporaryDir folder;
    const std::unique_ptr<ServicePeer> service = startAccountService(folder);
    QVERIFY(service);
    // The callback holds a reference to the row's value, so the factory must not outlive this
    // function. For the empty row it returns an empty path.
    WebEngineContainerFactory factory([&authority] { return tlsFile(authority); });
    QWidget holder;
    WebViewContainer *container = factory.createContainer(&holder, WebViewOptions());
    QSignalSpy loaded(container, &WebViewContainer::loadFinishedWithDetail);
    const QUrl page(service->baseUrl() + kAgreementPath);
    container->loadURL(page);
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(loaded.at(0).at(0).toBool(), loads);
    QCOMPARE(loaded.at(0).at(3).toInt(), loads ? 200 : 0);
    // Asks the service as well: with the wrong authority or none, it must not have answered the
    // page request with 200 even once, so the refusal comes before the page is fetched.
    QCOMPARE(service->requestCount("GET " + kAgreementPath + " 200") > 0, loads);
}

// The panel's page leaves its origin only into the desktop's browser (here a recording
// stand-in for xdg-open); the view stays on the page.
void TestWebEngine::linksOffTheTrustedOriginOpenInTheBrowser()
{
    QTemporaryDir bin;
    const QString record = bin.filePath("opened");
    QFile opener(bin.filePath("xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.toUtf8() + "'\n");
    // Closing flushes the script and gives up the write handle; Linux refuses to execute a file
    // that is still open for writing.
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so its xdg-open is found before an installed one. The old value is
    // put back once the link has been recorded.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

    PageServer elsewhere("<html><body>elsewhere</body></html>");
    // This server must listen first, since its port becomes part of the link in the panel's page.
    QVERIFY(elsewhere.listen());
    const QUrl away = elsewhere.url(QStringLiteral("/news"));
    PageServer panel(pageLinkingTo(away));
    QVERIFY(panel.listen());
    QWidget holder;
    WebViewOptions options;
    options.scriptBridge = true;
    options.trustedOrigin = panel.url(QString());
    WebViewContainer *container = m_factory.createContainer(&holder, options);
    QSignalSpy loaded(container, &WebViewContainer::loadFinished);
    const QUrl page = panel.url(QStringLiteral("/userpanel"));
    container->loadURL(page);
    QVERIFY(loaded.wait(kWaitMs));
    container->executeJavaScript(QStringLiteral("document.getElementById('away').click();"));
    QFile opened(record);
    // The shell creates the file before printf fills it, so waiting for its existence alone could
    // read an empty record.
    QVERIFY(QTest::qWaitFor([&] { return opened.exists() && opened.size() > 0; }, kWaitMs));
    qputenv("PATH", path);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    // The script adds one line per call, so equality also shows that the link was opened once;
    // trimming removes the final newline.
    QCOMPARE(QString::fromUtf8(opened.readAll()).trimmed(), away.toString());
    // A navigation that must not happen gives no signal to wait for, so a short pause lets a late
    // one show itself.
    QTest::qWait(200);
    QCOMPARE(container->getMainFrameNavigateUrl(), page);
    // Nothing failed: the page is still there.
    QCOMPARE(loaded, QList<QList<QVariant>>({ { true } }));
}

int main(int argc, char **argv)
{
    // Declared before the application so that the display is there when Qt connects to it and goes
    // away after Qt has let go.
    VirtualXServer display;
    if (!display.start()) {
        fprintf(stderr, "no X server could be started for the web engine\n");
        return 1;
    }
    // The engine's sandbox cannot run as root; as any other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt wants this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webengine.moc"
