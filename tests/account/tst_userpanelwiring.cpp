/*
 * Checks what the program itself puts behind the account panel's page, with a fake web view in
 * place of a browser. Each test registers an object under a script name, calls it by its dotted
 * name and compares the reply. One such object answers from the account proxy; the other is the
 * panel handler, fed with services built from a login state, the settings and a domain file. The
 * tests share no fixture state, so each builds its own objects.
 */
#include "account/userpanel/AccountScriptApi.h"
#include "account/userpanel/ProgramUserPanelServices.h"
#include "account/userpanel/PvWebUserPanelHandler.h"
#include "foundation/network/FileDomainMgr.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/KAccountSdkProxy.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QUrl kTrustedOrigin(QStringLiteral("https://account.test:8443"));
const QUrl kPanelPage(QStringLiteral("https://account.test:8443/userpanel/index.html"));

QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A web view on the panel's page, as the panel makes it.
std::unique_ptr<FakeWebViewContainer> panelView()
{
    WebViewOptions options;
    options.scriptBridge = true;
    options.trustedOrigin = kTrustedOrigin;
    auto view = std::make_unique<FakeWebViewContainer>(nullptr, options);
    // The page has to lie under the origin set above, or calls go unanswered, as
    // userInfoOnlyForThePanelPage() shows.
    view->navigateUrl = kPanelPage;
    return view;
}

} // namespace

// What the program hands the account panel's page: the host's account method and the panel
// handler's services as the application builds them.
class TestUserPanelWiring : public QObject
{
    Q_OBJECT

private slots:
    void userInfoTellsOnlyWhoIsSignedIn_data();
    void userInfoTellsOnlyWhoIsSignedIn();
    void userInfoOnlyForThePanelPage();
    void programServicesServeTheHandler();
};

// A missing service and a signed out account look the same to the page: logined is false and no
// other key is present.
void TestUserPanelWiring::userInfoTellsOnlyWhoIsSignedIn_data()
{
    QTest::addColumn<bool>("hasService");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QJsonObject>("reply");
    QTest::newRow("no account service") << false << false << QJsonObject { { "logined", false } };
    QTest::newRow("signed out") << true << false << QJsonObject { { "logined", false } };
    QTest::newRow("signed in") << true << true
                               << QJsonObject { { "logined", true },
                                                { "userId", "ann" },
                                                { "userText", "Ann Example" },
                                                { "companyAccount", true } };
}

// The page gets the account's record field by field: the picture's local path stays home.
void TestUserPanelWiring::userInfoTellsOnlyWhoIsSignedIn()
{
    QFETCH(bool, hasService);
    QFETCH(bool, signedIn);
    QFETCH(QJsonObject, reply);
    Ledgergate::KAccountSdkProxy sdk;
    Ledgergate::AccountUserInfo info { QStringLiteral("Ann Example"), true,
                                       QStringLiteral("/home/ann/.cache/avatar.png") };
    // The id, name and picture are handed over in the signed out row too, so the flag alone has to
    // keep them out of the reply.
    sdk.setAccount(QString(), Ledgergate::IAccount(QStringLiteral("ann"), signedIn, info));
    const auto view = panelView();
    // Declared after sdk and view, so it is destroyed before the objects its pointers refer to.
    AccountScriptApi api(hasService ? &sdk : nullptr, view.get(), view.get());
    view->registerScriptObject(AccountScriptApi::kName, &api);
    // The whole object is compared, so an additional key such as the picture's path would fail the
    // signed in row.
    QCOMPARE(view->callScript(QStringLiteral("common.account.getUserInfo"), QString()),
             std::optional<QJsonObject>(reply));
}

void TestUserPanelWiring::userInfoOnlyForThePanelPage()
{
    Ledgergate::KAccountSdkProxy sdk;
    sdk.setAccount(QString(), Ledgergate::IAccount(QStringLiteral("ann"), true));
    const auto view = panelView();
    AccountScriptApi api(&sdk, view.get(), view.get());
    view->registerScriptObject(AccountScriptApi::kName, &api);
    // The view leaves the panel's page after registration, so the origin has to be checked at the
    // call. The account is signed in, and still no value is expected, not even a reply with
    // logined false.
    view->navigateUrl = QUrl(QStringLiteral("https://elsewhere.test/userpanel/index.html"));
    QCOMPARE(view->callScript(QStringLiteral("common.account.getUserInfo"), QString()),
             std::nullopt);
}

// The program's services: the skin in force, the hosts of the domain configuration, and the
// cloud client's gateway, which without the client's library sends nothing.
void TestUserPanelWiring::programServicesServeTheHandler()
{
    QTemporaryDir folder;
    QFile domainsFile(folder.filePath(QStringLiteral("domains.json")));
    QVERIFY(domainsFile.open(QIODevice::WriteOnly));
    // Four entries give two hosts: account and get share account.test once the port is dropped,
    // vaf adds album.test, and bad is left out for its plain http.
    domainsFile.write(R"({"account": "https://account.test:8443", "get": "https://account.test",
                          "vaf": "https://album.test", "bad": "http://plain.test"})");
    // Closing flushes the text to disk before FileDomainMgr is given the path.
    domainsFile.close();
    FileDomainMgr domains(domainsFile.fileName());
    platform::FakeSettingsStore store;
    PSettings settings(store);
    settings.setSkin(QStringLiteral("dark"));
    FakeLoginState login;
    login.logined = true;
    login.user = QStringLiteral("ann");

    const UserPanelServices services = programUserPanelServices(login, &settings, domains);
    // Sorted on a copy, since the order of the hosts is not part of the check.
    QStringList hosts = services.trustedHosts;
    hosts.sort();
    QCOMPARE(hosts, QStringList({ "account.test", "album.test" }));

    const auto view = panelView();
    auto *handler = new PvWebUserPanelHandler(services, view.get());
    view->registerScriptObject(QStringLiteral("panel"), handler);
    QCOMPARE(view->callScript(QStringLiteral("panel.getCurrentSkinName"), QString()),
             std::optional<QJsonObject>(
                 QJsonObject { { "result", QJsonObject { { "skinName", "dark" } } } }));
    // The user is logged in, yet the event says not login, because no request can be sent without
    // the client's library.
    view->callScript(QStringLiteral("panel.getCloudStorageSpaceInfo"), QString());
    QCOMPARE(view->events.size(), 1);
    QCOMPARE(view->events.constFirst().first, QStringLiteral("event.accountpanel.spaceinfo"));
    QCOMPARE(json(view->events.constFirst().second),
             QJsonObject({ { "callstatus", "error" }, { "errormsg", "not login" } }));
}

QTEST_MAIN(TestUserPanelWiring)
#include "tst_userpanelwiring.moc"
