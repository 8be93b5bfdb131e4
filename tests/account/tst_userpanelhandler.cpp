/*
 * Plays the panel's page against the handler: a dotted method name and a JSON text go in through a
 * fake web view, and the reply, the events, the size signal and the recorded outside calls are
 * compared. init() wires the services to lambdas that write to the fixture's lists and read its
 * fields when called, so a test sets a field first and then calls. Qt Test runs init() and
 * cleanup() around every data row, so each row starts from the same state.
 */
#include "account/userpanel/PvWebUserPanelHandler.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct StartedProgram
{
    QString program;
    QStringList arguments;
};

const QString kPanelObject = QStringLiteral("photo.userpanel");
const QUrl kTrustedOrigin(QStringLiteral("https://account.test:8443"));
const QUrl kPanelPage(QStringLiteral("https://account.test:8443/userpanel/index.html"));

// Comparing parsed objects makes key order and spacing irrelevant. Text that is not a JSON object
// parses to an empty object, so an expected text has to be well formed.
QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestUserPanelHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setWindowSize_data();
    void setWindowSize();
    void spaceInfoWithoutALogin_data();
    void spaceInfoWithoutALogin();
    void spaceInfoReplies_data();
    void spaceInfoReplies();
    void skinName();
    void openAlbumStartsThisProgram();
    void openAlbumWithoutTheLibrary();
    void messageCentre_data();
    void messageCentre();
    void openUrl_data();
    void openUrl();
    void onlyTheTrustedPageIsAnswered_data();
    void onlyTheTrustedPageIsAnswered();

private:
    // No value means the page got no answer at all, while an empty object is an answer without
    // content, as from openMsgCenter.
    std::optional<QJsonObject> call(const QString &method, const QString &args = QString())
    {
        return m_container->callScript(kPanelObject + QLatin1Char('.') + method, args);
    }
    QJsonObject lastEvent(const QString &name) const;

    QTemporaryDir m_tree;
    // Tests change this after init() has built the handler and expect the next call to see the
    // change.
    FakeLoginState m_login;
    QList<StartedProgram> m_started;
    bool m_startsSucceed = true;
    QList<QStringList> m_ipcCalls;
    QString m_callId;
    bool m_urlCheckPasses = false;
    QList<QUrl> m_browserOpened;
    std::unique_ptr<UserPanelServices> m_services;
    QWidget m_panel;
    FakeWebViewContainer *m_container = nullptr;
    PvWebUserPanelHandler *m_handler = nullptr;
};

// The defaults describe the working case: signed in, starts succeed, the client hands out a call
// id. Only the URL check refuses, so a test that needs the desktop browser has to switch it on.
void TestUserPanelHandler::init()
{
    m_login.logined = true;
    m_login.user = QStringLiteral("u-42");
    m_login.loginRequests.clear();
    m_started.clear();
    m_startsSucceed = true;
    m_ipcCalls.clear();
    m_callId = QStringLiteral("call-1");
    m_urlCheckPasses = false;
    m_browserOpened.clear();
    m_services = std::make_unique<UserPanelServices>(m_login);
    m_services->startDetached = [this](const QString &program, const QStringList &arguments) {
        m_started.append({ program, arguments });
        return m_startsSucceed;
    };
    m_services->asyncCall = [this](const QString &method, const QStringList &arguments,
                                   QObject *receiver, const QString &slot) {
        m_ipcCalls << (QStringList { method, slot } + arguments);
        // m_handler is assigned further down but read only when a call arrives. A handler that
        // passed some other receiver would get an empty id, which it has to treat as a failed
        // request.
        return receiver == m_handler ? m_callId : QString();
    };
    m_services->checkUrl = [this](const QString &) { return m_urlCheckPasses; };
    m_services->openInBrowser = [this](const QUrl &url) { m_browserOpened << url; };
    m_services->trustedHosts
        = QStringList { QStringLiteral("account.test"), QStringLiteral("docs.test") };
    m_services->moduleDir = m_tree.filePath(QStringLiteral("suite/lib"));
    m_services->photoLauncher = m_tree.filePath(QStringLiteral("suite/corebin/pixgate"));
    m_services->installRoot = m_tree.filePath(QStringLiteral("suite"));
    touch(m_tree.filePath(QStringLiteral("suite/lib/libphotolumigrid.so")));
    // The launcher lies beside the suite folder, one level above installRoot, and openUrl()
    // expects it to be started from there.
    touch(m_tree.filePath(QStringLiteral("zoalaunch")));

    WebViewOptions options;
    options.name = QStringLiteral("userpanel");
    options.scriptBridge = true;
    options.trustedOrigin = kTrustedOrigin;
    m_container = new FakeWebViewContainer(&m_panel, options);
    m_container->navigateUrl = kPanelPage;
    m_handler = new PvWebUserPanelHandler(*m_services, m_container);
    m_container->registerScriptObject(kPanelObject, m_handler);
}

void TestUserPanelHandler::cleanup()
{
    delete m_container;
    // This deletes the root folder too, so it is made again under the path that m_tree keeps.
    QDir(m_tree.path()).removeRecursively();
    QDir().mkpath(m_tree.path());
}

// Searches from the newest event back. With no match the empty object fails the comparison with
// the expected payload.
QJsonObject TestUserPanelHandler::lastEvent(const QString &name) const
{
    for (auto it = m_container->events.crbegin(); it != m_container->events.crend(); ++it) {
        if (it->first == name)
            return json(it->second);
    }
    return {};
}

// Both sides of the limit are covered: 10 by 10 passes, while a width of 9 fails even with a
// height of 300. A missing height and non-numeric values end in the same size error. QSize() is
// invalid, which marks the rows where no signal may be sent.
void TestUserPanelHandler::setWindowSize_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QSize>("emitted");
    QTest::newRow("smallest") << R"({"width":10,"height":10})"
                              << R"({"result":true})" << QSize(10, 10);
    QTest::newRow("width 9") << R"({"width":9,"height":300})"
                             << R"({"result":false,"errormsg":"size error"})" << QSize();
    QTest::newRow("no height") << R"({"width":300})"
                               << R"({"result":false,"errormsg":"size error"})" << QSize();
    QTest::newRow("not numbers") << R"({"width":"wide","height":"tall"})"
                                 << R"({"result":false,"errormsg":"size error"})" << QSize();
}

void TestUserPanelHandler::setWindowSize()
{
    QFETCH(QString, args);
    QFETCH(QString, reply);
    QFETCH(QSize, emitted);
    QSignalSpy sizes(m_handler, &PvWebUserPanelHandler::panelNewSize);
    QCOMPARE(call(QStringLiteral("setWindowSize"), args), json(reply));
    QCOMPARE(sizes.size(), emitted.isValid() ? 1 : 0);
    if (emitted.isValid())
        QCOMPARE(QSize(sizes.at(0).at(0).toInt(), sizes.at(0).at(1).toInt()), emitted);
}

// Two failures look alike to the page but differ behind it: a logged out user stops the request
// before the client is asked, so 0 calls, while an empty call id comes after 1 call.
void TestUserPanelHandler::spaceInfoWithoutALogin_data()
{
    QTest::addColumn<bool>("logined");
    QTest::addColumn<QString>("callId");
    QTest::addColumn<int>("ipcCalls");
    QTest::newRow("logged out") << false << "call-1" << 0;
    QTest::newRow("client library not ready") << true << "" << 1;
}

void TestUserPanelHandler::spaceInfoWithoutALogin()
{
    QFETCH(bool, logined);
    QFETCH(QString, callId);
    QFETCH(int, ipcCalls);
    m_login.logined = logined;
    m_callId = callId;
    QCOMPARE(call(QStringLiteral("getCloudStorageSpaceInfo")), QJsonObject());
    QCOMPARE(m_ipcCalls.size(), ipcCalls);
    QCOMPARE(lastEvent(QStringLiteral("event.accountpanel.spaceinfo")),
             json(R"({"callstatus":"error","errormsg":"not login"})"));
}

// Success needs both ok and a ResultCode of 0: the failed call row carries code 0 and still ends
// in an error. Code 5 is passed on to the page, whereas the failed and empty rows have no
// resultCode key. Missing sizes become empty strings and do not turn success into an error.
void TestUserPanelHandler::spaceInfoReplies_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<KRpcResponse>("response");
    QTest::addColumn<QString>("event");
    QTest::newRow("sizes")
        << true
        << KRpcResponse { { "ResultCode", "0" }, { "usedSize", "12" }, { "totalSize", "100" } }
        << R"({"callstatus":"ok","resultCode":"0","usedSize":"12","totalSize":"100"})";
    QTest::newRow("sizes missing")
        << true << KRpcResponse { { "ResultCode", "0" } }
        << R"({"callstatus":"ok","resultCode":"0","usedSize":"","totalSize":""})";
    QTest::newRow("refused")
        << true << KRpcResponse { { "ResultCode", "5" } }
        << R"({"callstatus":"error","errormsg":"response failed","resultCode":"5"})";
    QTest::newRow("failed call") << false << KRpcResponse { { "ResultCode", "0" } }
                                 << R"({"callstatus":"error","errormsg":"response failed"})";
    QTest::newRow("empty answer") << true << KRpcResponse()
                                  << R"({"callstatus":"error","errormsg":"response failed"})";
}

void TestUserPanelHandler::spaceInfoReplies()
{
    QFETCH(bool, ok);
    QFETCH(KRpcResponse, response);
    QFETCH(QString, event);
    call(QStringLiteral("getCloudStorageSpaceInfo"));
    QCOMPARE(m_ipcCalls,
             QList<QStringList>({ { "getStorageInfo", "onGetCloudStorageInfoFinished", "u-42" } }));
    // Nothing may reach the page until the client answers. The invocation below returns false when
    // no slot has that name and those parameter types, so a renamed slot fails the test.
    QVERIFY(m_container->events.isEmpty());
    // The client answers by the slot's name, as its library does.
    QVERIFY(QMetaObject::invokeMethod(m_handler, "onGetCloudStorageInfoFinished", Q_ARG(bool, ok),
                                      Q_ARG(QString, m_callId), Q_ARG(KRpcResponse, response)));
    QCOMPARE(lastEvent(QStringLiteral("event.accountpanel.spaceinfo")), json(event));
}

// init() sets no skinName function, so the first reply shows the empty default. The function is
// put in after the handler exists, and the second call must already use it.
void TestUserPanelHandler::skinName()
{
    QCOMPARE(call(QStringLiteral("getCurrentSkinName")), json(R"({"result":{"skinName":""}})"));
    m_services->skinName = [] { return QStringLiteral("dark"); };
    QCOMPARE(call(QStringLiteral("getCurrentSkinName")), json(R"({"result":{"skinName":"dark"}})"));
}

void TestUserPanelHandler::openAlbumStartsThisProgram()
{
    QCOMPARE(call(QStringLiteral("openOvraPhotoAlbum")), json(R"({"result":true})"));
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.at(0).program, m_services->photoLauncher);
    QCOMPARE(m_started.at(0).arguments,
             QStringList({ "Run", m_tree.filePath("suite/lib/libphotolumigrid.so"),
                           "-src=photo_userpanel", "-tab=cloud" }));
    // From here the fake start reports failure, which has to reach the page as a false result.
    m_startsSucceed = false;
    QCOMPARE(call(QStringLiteral("openOvraPhotoAlbum")), json(R"({"result":false})"));
}

void TestUserPanelHandler::openAlbumWithoutTheLibrary()
{
    // init() made this file; without it the call has to be refused before any program is started.
    QVERIFY(QFile::remove(m_tree.filePath("suite/lib/libphotolumigrid.so")));
    QCOMPARE(call(QStringLiteral("openOvraPhotoAlbum")), json(R"({"result":false})"));
    QVERIFY(m_started.isEmpty());
}

void TestUserPanelHandler::messageCentre_data()
{
    QTest::addColumn<bool>("logined");
    QTest::addColumn<int>("loginRequests");
    QTest::addColumn<int>("starts");
    QTest::newRow("logged out") << false << 1 << 0;
    QTest::newRow("logged in") << true << 0 << 1;
}

void TestUserPanelHandler::messageCentre()
{
    QFETCH(bool, logined);
    QFETCH(int, loginRequests);
    QFETCH(int, starts);
    m_login.logined = logined;
    QCOMPARE(call(QStringLiteral("openMsgCenter")), QJsonObject());
    QCOMPARE(m_login.loginRequests.size(), loginRequests);
    QCOMPARE(m_started.size(), starts);
    if (starts)
        QCOMPARE(
            m_started.at(0).arguments,
            QStringList({ "/sorreloffice", "clouddoc://act=showbox&type=msgchannel&category=10" }));
    if (starts)
        QCOMPARE(m_started.at(0).program, m_tree.filePath("suite/corebin/pixgate"));
}

// The suite's launcher has first claim; the desktop browser is used only when the launcher file is
// missing and checkUrl agrees. The rejected addresses run with the launcher present and the check
// passing, so their refusal has to come from the address itself: its scheme, its host, or being
// empty.
void TestUserPanelHandler::openUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launcherThere");
    QTest::addColumn<bool>("urlCheckPasses");
    QTest::addColumn<bool>("suiteBrowser");
    QTest::addColumn<bool>("desktopBrowser");
    const QString allowed = QStringLiteral("https://docs.test/help?topic=space&lang=en");
    QTest::newRow("suite host") << allowed << true << false << true << false;
    // Host matching ignores letter case, but the address is passed on as the page wrote it,
    // capitals included.
    QTest::newRow("host in other letter case")
        << "https://DOCS.test/help" << true << false << true << false;
    QTest::newRow("no suite launcher, check refuses")
        << allowed << false << false << false << false;
    QTest::newRow("no suite launcher, check passes") << allowed << false << true << false << true;
    QTest::newRow("file") << "file:///etc/passwd" << true << true << false << false;
    QTest::newRow("script") << "javascript:alert(1)" << true << true << false << false;
    QTest::newRow("plain http") << "http://docs.test/help" << true << true << false << false;
    // The allowed name appears here only in the path, and in the next row only as the front of a
    // longer host, so a plain text search would accept both.
    QTest::newRow("foreign host") << "https://evil.test/docs.test" << true << true << false
                                  << false;
    QTest::newRow("look-alike host")
        << "https://docs.test.evil.test/" << true << true << false << false;
    QTest::newRow("empty") << "" << true << true << false << false;
}

void TestUserPanelHandler::openUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, launcherThere);
    QFETCH(bool, urlCheckPasses);
    QFETCH(bool, suiteBrowser);
    QFETCH(bool, desktopBrowser);
    if (!launcherThere)
        QVERIFY(QFile::remove(m_tree.filePath("zoalaunch")));
    m_urlCheckPasses = urlCheckPasses;
    const QJsonObject args { { QStringLiteral("url"), url } };
    // The reply is an empty object even for a refused address, so only the two recorded lists tell
    // the outcomes apart.
    QCOMPARE(
        call(QStringLiteral("openUrlViaOVRA"), QString::fromUtf8(QJsonDocument(args).toJson())),
        QJsonObject());
    QCOMPARE(m_started.size(), suiteBrowser ? 1 : 0);
    if (suiteBrowser) {
        QCOMPARE(m_started.at(0).program, m_tree.filePath("zoalaunch"));
        // The address is appended as Base64 of its UTF-8 bytes, which keeps its own ? and & out of
        // the outer plugin address. The 22 bytes of the DOCS.test row become 32 characters with
        // padding.
        QCOMPARE(m_started.at(0).arguments,
                 QStringList(
                     { "/orrery",
                       "plugin://pageBrowser?" + QString::fromLatin1(url.toUtf8().toBase64()) }));
    }
    QCOMPARE(m_browserOpened.size(), desktopBrowser ? 1 : 0);
    if (desktopBrowser)
        QCOMPARE(m_browserOpened.at(0), QUrl(url));
}

// The first row is the accepted pattern; the others change the page's port, scheme or host, the
// method name, or the arguments. The array [100,100] is valid JSON and still refused, because only
// an object will do.
void TestUserPanelHandler::onlyTheTrustedPageIsAnswered_data()
{
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("answered");
    const QString size = QStringLiteral(R"({"width":100,"height":100})");
    QTest::newRow("panel page") << kPanelPage << "setWindowSize" << size << true;
    QTest::newRow("another port") << QUrl("https://account.test:9443/userpanel/") << "setWindowSize"
                                  << size << false;
    QTest::newRow("plain http") << QUrl("http://account.test:8443/userpanel/") << "setWindowSize"
                                << size << false;
    QTest::newRow("another host") << QUrl("https://evil.test:8443/userpanel/") << "setWindowSize"
                                  << size << false;
    QTest::newRow("local file") << QUrl("file:///tmp/page.html") << "setWindowSize" << size
                                << false;
    // The cloud client reaches this slot by name in spaceInfoReplies(), but the page must not be
    // able to.
    QTest::newRow("not a page method")
        << kPanelPage << "onGetCloudStorageInfoFinished" << size << false;
    QTest::newRow("unknown method") << kPanelPage << "deleteEverything" << size << false;
    QTest::newRow("arguments not an object") << kPanelPage << "setWindowSize"
                                             << "[100,100]" << false;
    QTest::newRow("arguments not JSON") << kPanelPage << "setWindowSize"
                                        << "{width" << false;
}

void TestUserPanelHandler::onlyTheTrustedPageIsAnswered()
{
    QFETCH(QUrl, page);
    QFETCH(QString, method);
    QFETCH(QString, args);
    QFETCH(bool, answered);
    QSignalSpy sizes(m_handler, &PvWebUserPanelHandler::panelNewSize);
    // The page navigated since the panel registered its object.
    m_container->navigateUrl = page;
    QCOMPARE(call(method, args).has_value(), answered);
    QCOMPARE(sizes.size(), answered ? 1 : 0);
    // A refused call sends the page no error event either.
    QVERIFY(m_container->events.isEmpty());
}

// The macro creates the application object before the fixture, which the QWidget member needs.
QTEST_MAIN(TestUserPanelHandler)
#include "tst_userpanelhandler.moc"
