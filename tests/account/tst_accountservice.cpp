#include "account/login/PLoginManager.h"
#include "platform/suite/AccountSdkCore.h"
#include "platform/suite/account/AccountServiceSdk.h"
#include "platform/suite/account/CredentialPrompt.h"
#include "platform/suite/account/SignInPrompt.h"
#include "tests/support/ServicePeer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kTls = QStringLiteral(PHOTO_ACCOUNT_TLS_DIR);
// Each wait ends on its event; the bound is for a busy machine, where a TLS round trip and the
// renewals' one-second timers can stretch well past their usual few seconds together.
constexpr int kWaitMs = ServicePeer::kWaitMs;

// The stand-in account service on 127.0.0.1 over the given accounts file.
std::unique_ptr<ServicePeer> startAccountService(const QString &database)
{
    return std::make_unique<ServicePeer>(QStringLiteral(PHOTO_ACCOUNT_SERVICE),
                                         QStringList { "--db", database, "--cert",
                                                       kTls + "/server.pem", "--key",
                                                       kTls + "/server.key" });
}

// The sign-in dialog as the test answers it.
class AnsweringPrompt : public Ledgergate::CredentialPrompt
{
public:
    AnsweringPrompt(const QString &userId, const QString &password)
        : m_userId(userId)
        , m_password(password)
    {
    }
    bool ask(QString *userId, QString *password) override
    {
        ++asked;
        *userId = m_userId;
        *password = m_password;
        return true;
    }
    int asked = 0;

private:
    QString m_userId;
    QString m_password;
};

int fileMode(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                     : -1;
}

// One start of the program: its account service client and the login manager over it.
struct Client
{
    Client(const QString &baseUrl, const QString &caFile, const QTemporaryDir &folder,
           const QString &password = QStringLiteral("secret"))
        : prompt(QStringLiteral("ann"), password)
        , sdk(config(baseUrl, caFile, folder), prompt)
        , manager(&sdk, folder.filePath("data"), nullptr)
        , logined(&manager, &PLoginManager::logined)
        , logouted(&manager, &PLoginManager::logouted)
        , failed(&sdk, &Ledgergate::AccountServiceSdk::loginFailed)
    {
        QObject::connect(&manager, &PLoginManager::userInfoReady,
                         [this](QIcon &picture) { pictures << picture; });
    }

    static Ledgergate::AccountServiceConfig config(const QString &baseUrl, const QString &caFile,
                                                   const QTemporaryDir &folder)
    {
        Ledgergate::AccountServiceConfig config;
        config.baseUrl = baseUrl;
        config.caFile = caFile;
        config.sessionFile = folder.filePath("state/account-session");
        config.avatarFolder = folder.filePath("avatars");
        return config;
    }

    AnsweringPrompt prompt;
    Ledgergate::AccountServiceSdk sdk;
    PLoginManager manager;
    QSignalSpy logined;
    QSignalSpy logouted;
    QSignalSpy failed;
    QList<QIcon> pictures;
};

// Answers the sign-in dialog once it is open, as the user would: types into its fields and
// presses a button.
void answerDialog(const QString &userId, const QString &password,
                  QDialogButtonBox::StandardButton button, bool *answered)
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QLatin1String("accountSignIn")) {
        QTimer::singleShot(10, [=] { answerDialog(userId, password, button, answered); });
        return;
    }
    auto *user = dialog->findChild<QLineEdit *>("userId");
    auto *secret = dialog->findChild<QLineEdit *>("password");
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    const bool okDisabledWhileEmpty = !ok->isEnabled();
    QTest::keyClicks(user, userId);
    QTest::keyClicks(secret, password);
    QTest::mouseClick(buttons->button(button), Qt::LeftButton);
    *answered = okDisabledWhileEmpty && secret->echoMode() == QLineEdit::Password;
}

} // namespace

class TestAccountService : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ServicePeer> m_service;

    QString sessionFile() const { return m_folder.filePath("state/account-session"); }

private slots:
    void init()
    {
        QFile::remove(sessionFile());
        m_service = startAccountService(m_folder.filePath("accounts.db"));
        QVERIFY(m_service->waitUntilListening());
        QVERIFY(m_service->command("adduser ann secret 1 Ann Example"));
    }
    void cleanup() { m_service.reset(); }

    void signInThroughThePrompt()
    {
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QTRY_VERIFY_WITH_TIMEOUT(!client.pictures.isEmpty(), kWaitMs);
        QCOMPARE(client.prompt.asked, 1);
        QVERIFY(client.logined.count() >= 1);
        QVERIFY(client.manager.isLogined());
        QCOMPARE(client.manager.userId(), QStringLiteral("ann"));
        QVERIFY(client.manager.isCompanyAccount());
        QVERIFY(!client.pictures.last().isNull());
        QVERIFY(!client.manager.getUserPic().pixmap(16, 16).isNull());
        QCOMPARE(fileMode(sessionFile()), 0600);
        QCOMPARE(fileMode(QFileInfo(sessionFile()).absolutePath()), 0700);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions 200"), 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("GET /v1/me 200"), 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("GET /v1/me/avatar 200"), 1, kWaitMs);
    }

    void signInThroughTheDialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << true;
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << false;
    }
    void signInThroughTheDialog()
    {
        QFETCH(int, button);
        QFETCH(bool, signedIn);
        Ledgergate::SignInPrompt dialog;
        Ledgergate::AccountServiceSdk sdk(
            Client::config(m_service->baseUrl(), kTls + "/ca.pem", m_folder), dialog);
        PLoginManager manager(&sdk, m_folder.filePath("data"), nullptr);
        int pictures = 0;
        QObject::connect(&manager, &PLoginManager::userInfoReady,
                         [&pictures](QIcon &picture) { pictures += picture.isNull() ? 0 : 1; });
        QSignalSpy failed(&sdk, &Ledgergate::AccountServiceSdk::loginFailed);
        bool answered = false;
        answerDialog("ann", "secret", QDialogButtonBox::StandardButton(button), &answered);
        manager.login(false);
        QVERIFY(answered);
        if (signedIn) {
            QTRY_VERIFY_WITH_TIMEOUT(pictures > 0, kWaitMs);
            QCOMPARE(manager.userId(), QStringLiteral("ann"));
        } else {
            QCOMPARE(failed.count(), 1);
            QVERIFY(!manager.isLogined());
            QVERIFY(m_service->lines.filter("request ").isEmpty());
        }
    }

    void wrongPasswordLogsNobodyIn()
    {
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder, "wrong");
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QVERIFY(client.failed.wait(kWaitMs));
        QCOMPARE(client.logined.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions 401"), 1, kWaitMs);
        QVERIFY(!QFile::exists(sessionFile()));
    }

    void anotherAuthorityIsNotTrusted()
    {
        Client client(m_service->baseUrl(), kTls + "/other-ca.pem", m_folder);
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QVERIFY(client.failed.wait(kWaitMs));
        QCOMPARE(client.logined.count(), 0);
        QVERIFY(m_service->lines.filter("request ").isEmpty());
    }

    void onlyHttpsIsContacted()
    {
        const QString plain = QString(m_service->baseUrl()).replace("https:", "http:");
        Client client(plain, kTls + "/ca.pem", m_folder);
        client.manager.login(false);
        QCOMPARE(client.failed.count(), 1);
        QCOMPARE(client.prompt.asked, 0);
    }

    // Access tokens live two seconds: the session is renewed before each runs out.
    void renewalKeepsTheSession()
    {
        QVERIFY(m_service->command("lifetime 2"));
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QTRY_VERIFY_WITH_TIMEOUT(!client.pictures.isEmpty(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions/refresh 200") >= 3,
                                 kWaitMs);
        QVERIFY(client.manager.isLogined());
        QCOMPARE(client.logouted.count(), 0);
    }

    void refusedRenewalLogsOut()
    {
        QVERIFY(m_service->command("lifetime 2"));
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QTRY_VERIFY_WITH_TIMEOUT(!client.pictures.isEmpty(), kWaitMs);
        QVERIFY(m_service->command("revoke"));
        QVERIFY(client.logouted.wait(kWaitMs));
        QCOMPARE(client.logouted.count(), 1);
        QVERIFY(!client.manager.isLogined());
        QVERIFY(!client.sdk.isNeedAutoLogin());
        QVERIFY(!QFile::exists(sessionFile()));
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions/refresh 401"), 1,
                                  kWaitMs);
    }

    void nextStartSignsInSilently()
    {
        {
            Client first(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
            first.manager.login(false);
            QTRY_VERIFY_WITH_TIMEOUT(
                first.sdk.isNeedAutoLogin() && !first.manager.userId().isEmpty(), kWaitMs);
        }
        Client next(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        QVERIFY(next.sdk.isNeedAutoLogin());
        QVERIFY(next.manager.connectAccountSdk());
        QSignalSpy started(next.sdk.getInternealSdk(), SIGNAL(initFinished()));
        next.sdk.start();
        QVERIFY(started.wait(kWaitMs));
        QVERIFY(next.manager.isLogined());
        QCOMPARE(next.manager.userId(), QStringLiteral("ann"));
        QCOMPARE(next.prompt.asked, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions 200"), 1, kWaitMs);
    }

    void silentLoginUsesTheStoredSession()
    {
        {
            Client first(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
            first.manager.login(false);
            QTRY_VERIFY_WITH_TIMEOUT(!first.pictures.isEmpty(), kWaitMs);
        }
        Client next(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        next.manager.login(true);
        QTRY_VERIFY_WITH_TIMEOUT(!next.pictures.isEmpty(), kWaitMs);
        QVERIFY(next.manager.isLogined());
        QCOMPARE(next.prompt.asked, 0);
    }
};

QTEST_MAIN(TestAccountService)

#include "tst_accountservice.moc"
