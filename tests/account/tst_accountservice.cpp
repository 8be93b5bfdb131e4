/*
 * Runs the account client end to end over loopback TLS: sign-in by scripted prompt and by real
 * dialog, refusals, token renewal, silent restarts and hostile replies. init() starts a service
 * peer for each test and registers the user ann; the test then builds a Client, or its own SDK and
 * login manager, against it. Checks look at both ends, the client's signals and state and the
 * request lines noted from the service. The session file in the shared folder carries a login from
 * one client to the next inside a test, and init() removes it so that it doesn't reach the
 * following test.
 */
#include "account/login/PLoginManager.h"
#include "platform/suite/AccountSdkCore.h"
#include "platform/suite/account/AccountServiceSdk.h"
#include "platform/suite/account/CredentialPrompt.h"
#include "platform/suite/account/SignInPrompt.h"
#include "tests/support/ServicePeer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// Holds server.pem and server.key for both kinds of server here, ca.pem for the clients that
// should accept them, and other-ca.pem for the one that should not.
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

// The sign-in dialog as the test answers it: one pair, and a refusal cancels the dialog.
class AnsweringPrompt : public Ledgergate::CredentialPrompt
{
public:
    AnsweringPrompt(const QString &userId, const QString &password)
        : m_userId(userId)
        , m_password(password)
    {
    }
    // Turns the callback answer into a blocking one by running the event loop until the verdict is
    // in. An empty failure text means the pair was accepted, so the optional is needed to tell
    // "accepted" from "not answered yet".
    bool ask(const Submit &submit) override
    {
        ++asked;
        // Shared with the callback, so an answer that comes after the wait has given up still
        // writes into live memory and not into a finished stack frame.
        auto verdict = std::make_shared<std::optional<QString>>();
        submit(m_userId, m_password, [verdict](const QString &failure) { *verdict = failure; });
        const bool answered = QTest::qWaitFor([&] { return verdict->has_value(); }, kWaitMs);
        failure = answered ? verdict->value() : QStringLiteral("no verdict");
        return failure.isEmpty();
    }
    int asked = 0;
    QString failure;

private:
    QString m_userId;
    QString m_password;
};

// Gives only the permission bits, so a regular file with st_mode 0100600 yields 0600. A path that
// can't be read yields -1, which equals no mode a test compares with.
int fileMode(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                     : -1;
}

// One start of the program: its account service client and the login manager over it.
struct Client
{
    // The member order carries the set-up: the SDK needs the prompt, the manager needs the SDK,
    // and the spies need both. As the spies exist before a test makes its first call, signals sent
    // from inside login() are counted too.
    Client(const QString &baseUrl, const QString &caFile, const QTemporaryDir &folder,
           const QString &password = QStringLiteral("secret"), int requestDeadlineMs = 30000)
        : prompt(QStringLiteral("ann"), password)
        , sdk(config(baseUrl, caFile, folder, requestDeadlineMs), prompt)
        , manager(&sdk, folder.filePath("data"), nullptr)
        , logined(&manager, &PLoginManager::logined)
        , logouted(&manager, &PLoginManager::logouted)
        , failed(&sdk, &Ledgergate::AccountServiceSdk::loginFailed)
    {
        // Adds an entry for each signal, even for a null icon, so a non-empty list shows only that
        // the user info arrived; a test that needs a real picture must check the icon itself.
        QObject::connect(&manager, &PLoginManager::userInfoReady,
                         [this](QIcon &picture) { pictures << picture; });
    }

    // The session and avatar paths depend on the folder alone, so two clients made over the same
    // folder share one stored session, as two starts of the program would.
    static Ledgergate::AccountServiceConfig config(const QString &baseUrl, const QString &caFile,
                                                   const QTemporaryDir &folder,
                                                   int requestDeadlineMs = 30000)
    {
        Ledgergate::AccountServiceConfig config;
        config.requestDeadlineMs = requestDeadlineMs;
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
    // Has to be called before login(), which blocks in the dialog's own event loop. The first call
    // finds no dialog and tries again every 10 ms from a timer, which that loop then serves. The
    // flag behind the pointer must therefore outlive the dialog.
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QLatin1String("accountSignIn")) {
        QTimer::singleShot(10, [=] { answerDialog(userId, password, button, answered); });
        return;
    }
    auto *user = dialog->findChild<QLineEdit *>("userId");
    auto *secret = dialog->findChild<QLineEdit *>("password");
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    // Read before any typing, as the filled fields are expected to enable the button.
    const bool okDisabledWhileEmpty = !ok->isEnabled();
    QTest::keyClicks(user, userId);
    QTest::keyClicks(secret, password);
    QTest::mouseClick(buttons->button(button), Qt::LeftButton);
    *answered = okDisabledWhileEmpty && secret->echoMode() == QLineEdit::Password;
}

// An https server on loopback that answers every request as a hostile service would: with a
// body without end, or with a body dripped one byte at a time.
class HostileService : public QTcpServer
{
public:
    enum class Mode { Endless, Drip };

    explicit HostileService(Mode mode)
        : m_mode(mode)
    {
        // No port is given, so the system picks a free one, and baseUrl() reads it back.
        listen(QHostAddress(QHostAddress::LocalHost));
    }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
    qint64 bytesSent() const { return m_sent; }

protected:
    // Overridden because the base class would make a plain QTcpSocket. The certificate and key
    // must be set before the server side of the handshake starts.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(kTls + "/server.pem");
        socket->setPrivateKey(kTls + "/server.key");
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            m_requests[socket] += socket->readAll();
            // A request can arrive in several pieces, so the bytes are collected until the blank
            // line that ends the headers. The set of answered sockets keeps later bytes, such as a
            // request body, from starting a second reply.
            if (m_requests[socket].contains("\r\n\r\n") && !m_answered.contains(socket)) {
                m_answered.insert(socket);
                answer(socket);
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    // Both replies open with a valid 200 header, so the client has to give up on the body. Endless
    // mode sends no length, and the body could end only with the connection. Its bytes are spaces,
    // which JSON allows before a value, so the text is never malformed on the way.
    void answer(QSslSocket *socket)
    {
        if (m_mode == Mode::Endless) {
            send(socket,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                 "Connection: close\r\n\r\n");
            // Refills as the socket drains: 64 KiB more whenever under 1 MiB of encrypted data is
            // waiting, until 512 MiB were written in all. The limit on waiting data keeps this
            // server's memory small when the client stops reading.
            connect(socket, &QSslSocket::encryptedBytesWritten, socket, [this, socket] {
                if (socket->encryptedBytesToWrite() < (1 << 20) && m_sent < kMostSent)
                    send(socket, QByteArray(1 << 16, ' '));
            });
            // The first block starts the chain, as later ones are sent only when earlier bytes
            // were written.
            send(socket, QByteArray(1 << 16, ' '));
            return;
        }
        // At one byte each 200 ms the promised 1000 bytes would take 200 seconds. Data keeps
        // arriving all the while, so a timeout that waits for silence would not end the request;
        // only a deadline on the whole does.
        send(socket,
             "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
             "Content-Length: 1000\r\n\r\n");
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [this, socket] { send(socket, " "); });
        drip->start(200);
    }
    // Counts what the socket accepted, headers and still-buffered bytes included, so the total can
    // run ahead of what the client received.
    void send(QSslSocket *socket, const QByteArray &bytes) { m_sent += socket->write(bytes); }

    // Enough to show a client that reads on; a client that stops early never gets near it.
    static constexpr qint64 kMostSent = qint64(512) << 20;
    Mode m_mode;
    qint64 m_sent = 0;
    QHash<QSslSocket *, QByteArray> m_requests;
    QSet<QSslSocket *> m_answered;
};

} // namespace

class TestAccountService : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so the accounts file stays from test to test.
    QTemporaryDir m_folder;
    std::unique_ptr<ServicePeer> m_service;

    QString sessionFile() const { return m_folder.filePath("state/account-session"); }
    // Plants a session without a sign-in. The folder is made first, since no client may have
    // created it yet. A failed QVERIFY leaves only this helper, not the calling test.
    void writeSession(const QByteArray &token) const
    {
        QDir().mkpath(QFileInfo(sessionFile()).absolutePath());
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(token);
    }

private slots:
    void init()
    {
        // Without this, a session left by the previous test could sign the next client in, and
        // tests that count prompts or sign-in requests would go wrong.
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
        // The picture is the last thing to arrive, after the session and the user's data, so
        // waiting for it covers the whole sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(!client.pictures.isEmpty(), kWaitMs);
        QCOMPARE(client.prompt.asked, 1);
        QVERIFY(client.logined.count() >= 1);
        QVERIFY(client.manager.isLogined());
        QCOMPARE(client.manager.userId(), QStringLiteral("ann"));
        QVERIFY(client.manager.isCompanyAccount());
        QVERIFY(!client.pictures.last().isNull());
        QVERIFY(!client.manager.getUserPic().pixmap(16, 16).isNull());
        // The stored session must be readable by its owner alone, and so must the folder around
        // it.
        QCOMPARE(fileMode(sessionFile()), 0600);
        QCOMPARE(fileMode(QFileInfo(sessionFile()).absolutePath()), 0700);
        // The request lines come from the service separately from its replies, so they may show up
        // after the client is done; hence the retrying compare, here and in other tests.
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
        // Scheduled ahead of login(), which returns only after the dialog has closed; that is also
        // why the answered flag can be checked right after it.
        answerDialog("ann", "secret", QDialogButtonBox::StandardButton(button), &answered);
        manager.login(false);
        QVERIFY(answered);
        if (signedIn) {
            QTRY_VERIFY_WITH_TIMEOUT(pictures > 0, kWaitMs);
            QCOMPARE(manager.userId(), QStringLiteral("ann"));
        } else {
            // Cancelling counts as a failed login, reported by the time login() returns, and
            // nothing may have been sent to the service.
            QCOMPARE(failed.count(), 1);
            QVERIFY(!manager.isLogined());
            QVERIFY(m_service->lines.filter("request ").isEmpty());
        }
    }

    // A refused pair keeps the dialog open with the reason; the corrected pair signs in.
    void wrongPasswordKeepsTheDialogOpen()
    {
        // Both answers are queued before login() and run inside the dialog's event loop. The
        // second one starts waiting first; its wait keeps the loop going, so the timer of
        // answerDialog() can type the wrong password, and the wait ends when the failure label
        // shows.
        Ledgergate::SignInPrompt dialog;
        Ledgergate::AccountServiceSdk sdk(
            Client::config(m_service->baseUrl(), kTls + "/ca.pem", m_folder), dialog);
        PLoginManager manager(&sdk, m_folder.filePath("data"), nullptr);
        QVERIFY(manager.connectAccountSdk());
        QSignalSpy failed(&sdk, &Ledgergate::AccountServiceSdk::loginFailed);
        QString shown;
        bool answered = false;
        answerDialog("ann", "wrong", QDialogButtonBox::Ok, &answered);
        QTimer::singleShot(0, [&] {
            QLabel *failure = nullptr;
            const bool refused = QTest::qWaitFor(
                [&] {
                    auto *open = QApplication::activeModalWidget();
                    failure = open ? open->findChild<QLabel *>("failure") : nullptr;
                    return failure && failure->isVisible();
                },
                kWaitMs);
            if (!refused)
                return;
            shown = failure->text();
            auto *open = QApplication::activeModalWidget();
            auto *secret = open->findChild<QLineEdit *>("password");
            // keyClicks() types into the field as it stands, so this works only if the dialog has
            // cleared or selected the refused password; otherwise "wrongsecret" would be sent. The
            // user name is not typed again and must still be there.
            QTest::keyClicks(secret, "secret");
            QTest::mouseClick(open->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        manager.login(false);
        QVERIFY(answered);
        QCOMPARE(shown, QStringLiteral("The account or the password is wrong."));
        QCOMPARE(m_service->requestCount("POST /v1/sessions 401"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(manager.isLogined(), kWaitMs);
        // A refusal that the user corrects inside the dialog is not reported as a failed login.
        QCOMPARE(failed.count(), 0);
    }

    // Unlike the dialog, the scripted prompt gives up after one refusal, so the wrong password
    // ends as one failed login, with no session file left behind.
    void wrongPasswordLogsNobodyIn()
    {
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder, "wrong");
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QTRY_COMPARE_WITH_TIMEOUT(client.failed.count(), 1, kWaitMs);
        QCOMPARE(client.prompt.failure, QStringLiteral("The account or the password is wrong."));
        QCOMPARE(client.logined.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions 401"), 1, kWaitMs);
        QVERIFY(!QFile::exists(sessionFile()));
    }

    // The service's certificate does not chain to the authority this client is given, so the
    // handshake has to fail before any request, and with it the password, is sent.
    void anotherAuthorityIsNotTrusted()
    {
        Client client(m_service->baseUrl(), kTls + "/other-ca.pem", m_folder);
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QTRY_COMPARE_WITH_TIMEOUT(client.failed.count(), 1, kWaitMs);
        QCOMPARE(client.logined.count(), 0);
        QVERIFY(m_service->lines.filter("request ").isEmpty());
    }

    void onlyHttpsIsContacted()
    {
        const QString plain = QString(m_service->baseUrl()).replace("https:", "http:");
        Client client(plain, kTls + "/ca.pem", m_folder);
        client.manager.login(false);
        // Compared without waiting: the plain address must be refused inside login() itself,
        // before the prompt asks for a password.
        QCOMPARE(client.failed.count(), 1);
        QCOMPARE(client.prompt.asked, 0);
    }

    // Access tokens live two seconds: the session is renewed before each runs out.
    void renewalKeepsTheSession()
    {
        // Set before the sign-in, so that the first token already has the short life.
        QVERIFY(m_service->command("lifetime 2"));
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        QVERIFY(client.manager.connectAccountSdk());
        client.manager.login(false);
        QTRY_VERIFY_WITH_TIMEOUT(!client.pictures.isEmpty(), kWaitMs);
        // One renewal would not show that the timer is set again afterwards; with three, renewed
        // tokens have been renewed in turn.
        QTRY_VERIFY_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions/refresh 200") >= 3,
                                 kWaitMs);
        QVERIFY(client.manager.isLogined());
        QCOMPARE(client.logouted.count(), 0);
    }

    // The service revokes the session while the client is signed in, and the client learns of it
    // at its next renewal, due within the two-second lifetime. The 401 must end the login fully:
    // one logout signal, no session file and no automatic login at the next start.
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

    // The inner scope destroys the first client, as the end of the program would, and only the
    // files in the folder remain. The second client must then sign in from start() alone, without
    // its prompt being asked.
    void nextStartSignsInSilently()
    {
        {
            Client first(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
            first.manager.login(false);
            // Waits for both conditions, so that the first client isn't torn down before its
            // session is stored and its user is known.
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
        // The single sign-in request belongs to the first client; a second one would mean that the
        // stored session was not used.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount("POST /v1/sessions 200"), 1, kWaitMs);
    }

    // A body without end is cut off early and the sign-in fails; a body dripped slowly ends at
    // the request's deadline, and a silent start still reports its end.
    void endlessBodyIsCutOff()
    {
        HostileService service(HostileService::Mode::Endless);
        Client client(service.baseUrl(), kTls + "/ca.pem", m_folder);
        client.manager.login(false);
        QTRY_COMPARE_WITH_TIMEOUT(client.failed.count(), 1, kWaitMs);
        // The 32 MiB allow for data that the sockets and the system buffer beyond what the client
        // reads. A client without a limit would carry on towards the 512 MiB of kMostSent and fail
        // here.
        QVERIFY2(service.bytesSent() < (qint64(32) << 20),
                 qPrintable(QString::number(service.bytesSent())));
        QVERIFY(!client.manager.isLogined());
    }

    void drippedReplyEndsAtTheDeadline()
    {
        // The service never judges this token; it only has to exist, so that the client starts
        // silently and sends a request.
        writeSession("stored-token");
        HostileService service(HostileService::Mode::Drip);
        Client client(service.baseUrl(), kTls + "/ca.pem", m_folder, QStringLiteral("secret"),
                      1500);
        QVERIFY(client.sdk.isNeedAutoLogin());
        QVERIFY(client.manager.connectAccountSdk());
        QSignalSpy started(client.sdk.getInternealSdk(), SIGNAL(initFinished()));
        // With the deadline of 1500 ms and a byte each 200 ms, about seven of the 1000 bytes
        // arrive before the request is ended. initFinished must still come, or a program waiting
        // for it would hang at start.
        client.sdk.start();
        QVERIFY(started.wait(kWaitMs));
        QCOMPARE(client.failed.count(), 1);
        QVERIFY(!client.manager.isLogined());
    }

    // A lifetime of a month does not overflow into a renewal every half second.
    void longLifetimeRenewsLate()
    {
        // About 34.7 days. In milliseconds that is 3,000,000,000, above the 2,147,483,647 a signed
        // 32-bit timer interval can hold.
        QVERIFY(m_service->command("lifetime 3000000"));
        Client client(m_service->baseUrl(), kTls + "/ca.pem", m_folder);
        client.manager.login(false);
        QTRY_VERIFY_WITH_TIMEOUT(!client.pictures.isEmpty(), kWaitMs);
        // Long enough for two or more renewals if they came every half second.
        QTest::qWait(1500);
        QCOMPARE(m_service->requestCount("POST /v1/sessions/refresh 200"), 0);
        QVERIFY(client.manager.isLogined());
    }

    // Takes the other silent way in: login(true) on a new client, not start(), has to find the
    // stored session and bring the user's picture without asking the prompt.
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

// Makes a QApplication, which the sign-in dialog and the icons need.
QTEST_MAIN(TestAccountService)

#include "tst_accountservice.moc"
