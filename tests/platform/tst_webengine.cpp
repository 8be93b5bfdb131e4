#include "platform/suite/web/KxWebViewAsynJSObject.h"
#include "platform/suite/web/KxWebViewJSContext.h"
#include "platform/suite/web/WebViewContainer.h"
#include "platform/webengine/WebEngineContainerFactory.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

namespace {

constexpr int kWaitMs = 60000;

// A page server on loopback: "/" is the given page, "/missing" answers 404.
class PageServer : public QObject
{
public:
    explicit PageServer(const QByteArray &page)
        : m_page(page)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PageServer::onConnection);
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void onConnection()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        const bool missing = request.startsWith("GET /missing");
        const QByteArray body = missing ? QByteArray("<html><body>gone</body></html>") : m_page;
        socket->write((missing ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n")
                      + QByteArray("Content-Type: text/html\r\nConnection: close\r\n")
                      + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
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
    QList<QVariantMap> calls;

public slots:
    void setWindowSize(KxWebViewJSContext &ctx)
    {
        calls << ctx.args;
        ctx.reply[QStringLiteral("result")] = true;
    }
};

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

private:
    WebEngineContainerFactory m_factory;
};

void TestWebEngine::loadReportsTheOutcome_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("status");
    QTest::newRow("page") << "/policies/agreements/cloudpic" << true << 200;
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
    QSignalSpy created(container, &WebViewContainer::browserCreated);
    QSignalSpy loaded(container, &WebViewContainer::loadFinishedWithDetail);
    QSignalSpy addresses(container, &WebViewContainer::addressChange);
    container->createBrowser(server.url(path));
    QVERIFY(created.wait(kWaitMs));
    QCOMPARE(container->getMainFrameNavigateUrl(), QUrl("about:blank"));
    container->loadURL(server.url(path));
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(loaded.at(0).at(0).toBool(), ok);
    QCOMPARE(loaded.at(0).at(2).toString(), server.url(path).toString());
    QCOMPARE(loaded.at(0).at(3).toInt(), status);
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
    options.trustedOrigin = panel.url(QString());
    WebViewContainer *container = m_factory.createContainer(&holder, options);
    SizeProbe probe(container, container);
    container->registerScriptObject(QStringLiteral("panel"), &probe);
    auto *view = qobject_cast<QWebEngineView *>(container->getWebView());
    QVERIFY(view);
    container->loadURL((trusted ? panel : other).url(QStringLiteral("/userpanel")));
    QVERIFY(QTest::qWaitFor([view] { return view->title().startsWith("reply:"); }, kWaitMs));
    if (trusted) {
        QCOMPARE(view->title(), QStringLiteral("reply:{\"result\":true}"));
        QCOMPARE(probe.calls, QList<QVariantMap>({ { { "width", 120 }, { "height", 90 } } }));
    } else {
        QCOMPARE(view->title(), QStringLiteral("reply:"));
        QVERIFY(probe.calls.isEmpty());
    }
}

int main(int argc, char **argv)
{
    VirtualXServer display;
    if (!display.start()) {
        fprintf(stderr, "no X server could be started for the web engine\n");
        return 1;
    }
    // The engine's sandbox cannot run as root; as any other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webengine.moc"
