/*
 * Checks PLoginManager, and LoginStateAdapter on top of it, against a scripted account service and
 * a time responder on the local machine. A Fixture writes the manager's signals down as strings in
 * the order they come, with the login state at that moment where it matters. Tests start the
 * manager through login() or connectAccountSdk(), then call sdk.setAccount to play a login, late
 * user information, a change of user or a logout. What the signals do not show is read from the
 * cache file or from the log, which initTestCase must have set up first.
 */
#include "account/login/LoginStateAdapter.h"
#include "account/login/PLoginManager.h"
#include "account/login/PhotoLoginStatusMgr.h"
#include "foundation/network/PGetNtpInfo.h"
#include "platform/settings/IniSettingsStore.h"
#include "support/ScriptedAccountSdk.h"
#include "tests/support/LogFile.h"
#include "tests/support/LoopbackNtpResponder.h"

#include <QDirIterator>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString kAccount = QStringLiteral("commonweb");
// The seconds from 1900, where NTP time starts, to 1970, where Unix time starts: 70 years with 17
// leap days are 25567 days of 86400 seconds.
constexpr qint64 kNtpToUnixSeconds = 2208988800LL;

Ledgergate::AccountUserInfo userInfo(const QString &text, bool company,
                                     const QString &avatar = QString())
{
    Ledgergate::AccountUserInfo info;
    info.userText = text;
    info.companyAccount = company;
    info.avatarPath = avatar;
    return info;
}

// The manager under test over a scripted service, with the signals it sent in order.
struct Fixture
{
    // The signals are connected before a test can touch the manager, so events misses nothing. The
    // fetcher is only described here; the manager calls the function when it needs one.
    Fixture()
        : manager(&sdk, data.path(), [this] { return createFetcher(); })
    {
        QObject::connect(&manager, &PLoginManager::logined,
                         [this] { events << QStringLiteral("logined"); });
        QObject::connect(&manager, &PLoginManager::logoutBefore,
                         [this] { events << QStringLiteral("logoutBefore"); });
        QObject::connect(&manager, &PLoginManager::logouted,
                         [this] { events << QStringLiteral("logouted"); });
        // Records isLogined() as it is while the signal is being sent, which is how a test can
        // tell that the information came before the login. The flags are written as 0 or 1.
        QObject::connect(&manager, &PLoginManager::userInfoReady, [this](QIcon &picture) {
            events << QStringLiteral("userInfoReady logined=%1 picture=%2")
                          .arg(manager.isLogined())
                          .arg(!picture.isNull());
        });
    }

    // Points the time request at the local responder. The spy is attached before the fetcher is
    // handed over, so finished cannot be missed, and fetchersMade lets a test see whether a second
    // one was asked for.
    PGetNtpInfo *createFetcher()
    {
        ++fetchersMade;
        auto *fetcher = new PGetNtpInfo(QStringLiteral("127.0.0.1"), ntp.port(), 150);
        fetcherDone = std::make_unique<QSignalSpy>(fetcher, &PGetNtpInfo::finished);
        return fetcher;
    }

    QString cacheFile(const QString &userId) const
    {
        // One arg() call fills both places, so "ann" gives a folder ann with a file ann inside it.
        return data.path() + QStringLiteral("/Talmere/zudidizor+/userInfo/%1/%1").arg(userId);
    }

    // The folder, the service and the responder are declared before the manager, so they exist
    // when it is built and are still there while it is destroyed.
    QTemporaryDir data;
    ScriptedAccountSdk sdk;
    LoopbackNtpResponder ntp;
    int fetchersMade = 0;
    std::unique_ptr<QSignalSpy> fetcherDone;
    PLoginManager manager;
    QStringList events;
};

// The picture lives only as long as the folder passed in, so the caller has to keep that folder
// until the manager has loaded it.
QString avatarFile(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("avatar.png"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

// Gives only the permission bits, or -1 when the path cannot be examined, which equals no real
// mode and so fails a comparison.
int fileMode(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                     : -1;
}

// A file that cannot be opened reads as empty. The callers compare with text that is not empty, so
// a missing file still fails the test.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestLoginManager : public QObject
{
    Q_OBJECT

private slots:
    // The log library is found through the install root and writes the information lines.
    void initTestCase()
    {
        // Runs before the first test. Several tests count log lines, and those counts depend on
        // the log library being found and writing at this level.
        platform::IniSettingsStore settings;
        settings.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                          QStringLiteral(PHOTO_STAGE_DIR));
        settings.setValue(platform::SettingsScope::User, QStringLiteral("zoalog/level"), 3);
    }

    void loginRequest_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("dialog") << false;
        QTest::newRow("silent") << true;
    }
    void loginRequest()
    {
        QFETCH(bool, silent);
        Fixture fixture;
        fixture.manager.login(silent);
        QCOMPARE(fixture.sdk.requests.size(), 1);
        const QVariantMap request = fixture.sdk.requests.first();
        QCOMPARE(request.value("src").toString(), QStringLiteral("commonweb"));
        QCOMPARE(request.value("bizSrc").toString(), QStringLiteral("|||vip|dl_ovra_pic"));
        QCOMPARE(request.value("confirmId").toString(), QStringLiteral("confirm-1"));
        // A silent login adds this one key to the three common ones. The dialog login leaves the
        // key out altogether instead of sending false, which the size check confirms.
        QCOMPARE(request.contains("bSlient"), silent);
        if (silent)
            QCOMPARE(request.value("bSlient").toBool(), true);
        QCOMPARE(request.size(), silent ? 4 : 3);
        // Asking for a login sends no signal by itself; that waits until the service reports an
        // account.
        QVERIFY(fixture.events.isEmpty());
    }

    void loginWhileLoggedInShowsNoDialog()
    {
        Fixture fixture;
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true, userInfo("Ann", false)));
        // connectAccountSdk is not called here: login() alone must take up the account that is
        // already there.
        fixture.manager.login(false);
        QVERIFY(fixture.sdk.requests.isEmpty());
        // Looks only at the last signal, because the known user information may be announced
        // before it.
        QVERIFY(fixture.events.endsWith(QStringLiteral("logined")));
        QVERIFY(fixture.manager.isLogined());
        QCOMPARE(fixture.manager.userId(), QStringLiteral("ann"));
    }

    void loginIsConfirmedOnce()
    {
        Fixture fixture;
        fixture.manager.login(false);
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        // The id that went out with the request comes back once the login arrives. The change to
        // "bob" follows no request of its own, so nothing more is confirmed.
        QCOMPARE(fixture.sdk.confirmed, QStringList { QStringLiteral("confirm-1") });
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("bob", true));
        QCOMPARE(fixture.sdk.confirmed.size(), 1);
        QCOMPARE(fixture.manager.userId(), QStringLiteral("bob"));
    }

    void userInfoKnownAtLoginComesFirst()
    {
        QTemporaryDir pictures;
        Fixture fixture;
        fixture.sdk.setAccount(
            kAccount,
            Ledgergate::IAccount("ann", true, userInfo("Ann", false, avatarFile(pictures))));
        QVERIFY(fixture.manager.connectAccountSdk());
        // The account was complete before the connection, so its information is announced first,
        // while isLogined() still answers false. Listeners have the picture by the time logined
        // arrives.
        QCOMPARE(fixture.events, QStringList({ "userInfoReady logined=0 picture=1", "logined" }));
        QVERIFY(fixture.manager.isLogined());
    }

    void userInfoArrivingLaterFollowsTheLogin()
    {
        Fixture fixture;
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        QVERIFY(fixture.manager.connectAccountSdk());
        QCOMPARE(fixture.events, QStringList { "logined" });
        // The same user again, now with information, which must not be taken for the first login.
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true, userInfo("Ann", true)));
        QCOMPARE(fixture.events.filter("userInfoReady").size(), 1);
        QCOMPARE(fixture.events.first(), QStringLiteral("logined"));
        QVERIFY(fixture.manager.isCompanyAccount());
    }

    // Every login connects to accountInfoReady again; the connection must stay single.
    void repeatedLoginsHandleEachInfoOnce()
    {
        Fixture fixture;
        QVERIFY(fixture.manager.connectAccountSdk());
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("bob", true));
        // filter matches parts of strings, so "userInfoReady logined=1" would be counted too.
        // Neither account has information yet, so only the two logins are there.
        QCOMPARE(fixture.events.filter("logined").size(), 2);
        // The signal without any information behind it must not be passed on.
        emit fixture.sdk.accountInfoReady();
        QCOMPARE(fixture.events.filter("userInfoReady").size(), 0);
        // Two logins have taken place by now, so a doubled connection would raise the count below
        // to 2.
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("bob", true, userInfo("Bob", false)));
        QCOMPARE(fixture.events.filter("userInfoReady").size(), 1);
    }

    void logoutClearsTheUser()
    {
        QTemporaryDir pictures;
        Fixture fixture;
        fixture.sdk.setAccount(
            kAccount,
            Ledgergate::IAccount("ann", true, userInfo("Ann", true, avatarFile(pictures))));
        QVERIFY(fixture.manager.connectAccountSdk());
        QVERIFY(fixture.manager.isCompanyAccount());
        fixture.events.clear();
        // Earlier lines may already be in the log, so its length is noted and only what comes
        // after it is examined.
        const int linesBefore = logFileLines().size();

        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount());
        // logoutBefore has to come first, and after the pair neither the id, the company flag nor
        // the picture of the old user may remain.
        QCOMPARE(fixture.events, QStringList({ "logoutBefore", "logouted" }));
        QVERIFY(!fixture.manager.isLogined());
        QVERIFY(fixture.manager.userId().isEmpty());
        QVERIFY(!fixture.manager.isCompanyAccount());
        QVERIFY(fixture.manager.getUserPic().isNull());
        QCOMPARE(logFileLines().mid(linesBefore).filter("getUserPic Pic is null: true").size(), 1);
    }

    // switchingAnswers is how many times the service says that it is still switching, with -1 for
    // every time. Each such answer costs one sleep, up to a limit of ten.
    void switchingWait_data()
    {
        QTest::addColumn<int>("switchingAnswers");
        QTest::addColumn<int>("sleeps");
        QTest::addColumn<bool>("gaveUp");
        QTest::newRow("not switching") << 0 << 0 << false;
        QTest::newRow("stops after three") << 3 << 3 << false;
        QTest::newRow("never stops") << -1 << 10 << true;
    }
    void switchingWait()
    {
        QFETCH(int, switchingAnswers);
        QFETCH(int, sleeps);
        QFETCH(bool, gaveUp);
        Fixture fixture;
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        QVERIFY(fixture.manager.connectAccountSdk());
        // Set after the login, so that the logout below is what meets the switching service.
        fixture.sdk.switchingAnswers = switchingAnswers;
        const int linesBefore = logFileLines().size();
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount());
        const QStringList lines = logFileLines().mid(linesBefore);
        // The end anchor keeps the line "waitAccountSdkSwitching is not finish" out of the count
        // of sleeps.
        QCOMPARE(lines.filter(QRegularExpression("waitAccountSdkSwitching$")).size(), sleeps);
        QCOMPARE(lines.filter("waitAccountSdkSwitching is not finish").size(), gaveUp ? 1 : 0);
        // With three answers the service is asked four times: three times yes, each followed by a
        // sleep, then no. When it never stops, ten sleeps are followed by an eleventh question
        // before the manager gives up.
        QCOMPARE(fixture.sdk.switchingQuestions, sleeps + 1);
    }

    void cacheFileHoldsTheUserText()
    {
        Fixture fixture;
        fixture.sdk.setAccount(kAccount,
                               Ledgergate::IAccount("ann", true, userInfo("Ann Example", true)));
        QVERIFY(fixture.manager.connectAccountSdk());
        const QString path = fixture.cacheFile("ann");
        // The first line is the user text, the second "company" or "person" according to the flag.
        QCOMPARE(readAll(path), QStringLiteral("Ann Example\ncompany\n"));
        // The file and its folder are open to their owner alone.
        QCOMPARE(fileMode(path), 0600);
        QCOMPARE(QFileInfo(path).absolutePath(), fixture.manager.userInfoFolder());
        QCOMPARE(fileMode(QFileInfo(path).absolutePath()), 0700);

        // The new content is 9 characters long where the old was 20, so a rewrite that did not cut
        // the file would leave the end of the old text behind.
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true, userInfo("A", false)));
        QCOMPARE(readAll(path), QStringLiteral("A\nperson\n"));
    }

    // The user id becomes a folder and file name, so ids that would climb out of the folder, add a
    // level or run to 65 characters must not reach the disk.
    void userIdThatIsNoPlainNameWritesNothing_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::newRow("parent") << "../x";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("too long") << QString(65, QLatin1Char('a'));
    }
    void userIdThatIsNoPlainNameWritesNothing()
    {
        QFETCH(QString, userId);
        Fixture fixture;
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount(userId, true, userInfo("X", false)));
        QVERIFY(fixture.manager.connectAccountSdk());
        // The refused name stops only the cache; the login itself still counts.
        QVERIFY(fixture.manager.isLogined());
        // The search starts one level above the fixture's folder and looks through all files
        // there. Only one under this fixture's own Talmere folder fails the test, so files left by
        // others do no harm.
        QDirIterator files(QFileInfo(fixture.data.path()).absolutePath(), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QVERIFY2(!file.startsWith(fixture.data.path() + "/Talmere"), qPrintable(file));
        }
    }

    // The limit is 30 whole days in either direction: 30 and -30 ask for an adjustment, 29 does
    // not.
    void clockSkew_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("adjusts");
        QTest::newRow("30 days ahead") << 30 << 1;
        QTest::newRow("30 days behind") << -30 << 1;
        QTest::newRow("29 days ahead") << 29 << 0;
        QTest::newRow("same day") << 0 << 0;
    }
    void clockSkew()
    {
        QFETCH(int, days);
        QFETCH(int, adjusts);
        Fixture fixture;
        // The responder answers with NTP seconds, so the shifted Unix time is moved to the 1900
        // start. Thirty days ahead adds 2592000 seconds to the present.
        const quint32 serverSeconds = quint32(
            QDateTime::currentDateTime().addDays(days).toSecsSinceEpoch() + kNtpToUnixSeconds);
        // The time is captured by value and fixed for the test, so each request would get the same
        // answer.
        fixture.ntp.setAnswer([serverSeconds](const QByteArray &request, int) {
            return QList<QByteArray> { LoopbackNtpResponder::replyTo(request, serverSeconds) };
        });
        QSignalSpy adjust(&fixture.manager, &PLoginManager::systemTimeAdjust);
        fixture.manager.onCertificateExpired();
        QVERIFY(fixture.fetcherDone);
        QVERIFY(fixture.fetcherDone->wait(5000));
        QCOMPARE(fixture.fetcherDone->first().first().toBool(), true);
        // Counted after finished has been delivered, so a zero means that no adjustment was asked
        // for and not that the answer was still on its way.
        QCOMPARE(adjust.count(), adjusts);

        // The clock is checked once per manager. This holds even in the rows where the first check
        // found nothing to adjust.
        fixture.manager.onCertificateExpired();
        QCOMPARE(fixture.fetchersMade, 1);
        QCOMPARE(fixture.ntp.requests.size(), 1);
    }

    void adapterLogsInWithTheDialog()
    {
        Fixture fixture;
        PhotoLoginStatusMgr status;
        LoginStateAdapter adapter(fixture.manager, status);
        adapter.setLoginSource(19);
        // The adapter takes only a source, and its login must be the one with the dialog, so the
        // silent key may not be in the request.
        adapter.login(19);
        QCOMPARE(status.loginSource(), 19);
        QCOMPARE(fixture.sdk.requests.size(), 1);
        QVERIFY(!fixture.sdk.requests.first().contains("bSlient"));
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        QVERIFY(adapter.isLogined());
        QCOMPARE(adapter.userId(), QStringLiteral("ann"));
    }

    // The browser sees the account only through the adapter: it must see both changes, each once.
    void adapterPassesLoginAndLogoutOn()
    {
        Fixture fixture;
        PhotoLoginStatusMgr status;
        LoginStateAdapter adapter(fixture.manager, status);
        // Both handlers ask the adapter for its state while the signal is being sent. The user id
        // must already be readable at the login, and isLogined() must already be false at the
        // logout.
        QStringList seen;
        QObject::connect(&adapter, &LoginState::logined,
                         [&] { seen << QStringLiteral("logined %1").arg(adapter.userId()); });
        QObject::connect(&adapter, &LoginState::logouted,
                         [&] { seen << QStringLiteral("logouted %1").arg(adapter.isLogined()); });
        QVERIFY(fixture.manager.connectAccountSdk());
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount());
        QCOMPARE(seen, QStringList({ "logined ann", "logouted 0" }));
    }

    // The account's information may come after the login; the flag follows it and the logout.
    void adapterKnowsACompanyAccount()
    {
        Fixture fixture;
        PhotoLoginStatusMgr status;
        LoginStateAdapter adapter(fixture.manager, status);
        QVERIFY(fixture.manager.connectAccountSdk());
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true));
        QVERIFY(!adapter.isCompanyAccount());
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("ann", true, userInfo("Ann", true)));
        QVERIFY(adapter.isCompanyAccount());
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount());
        QVERIFY(!adapter.isCompanyAccount());
        // The second user is a personal account. A flag left over from "ann" would show up here.
        fixture.sdk.setAccount(kAccount, Ledgergate::IAccount("bob", true, userInfo("Bob", false)));
        QVERIFY(!adapter.isCompanyAccount());
    }
};

// Supplies the application object that the event loop and the pictures need.
QTEST_MAIN(TestLoginManager)

#include "tst_loginmanager.moc"
