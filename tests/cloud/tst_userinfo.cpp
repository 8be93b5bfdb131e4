/*
 * Tests UserInfoReaderTool by the groups it returns and by how many user info requests reach the
 * album service's log, and splitIdBatches by its output alone. The services and the signed-in ann
 * are shared, while each reader test builds its own reader and so starts with nothing loaded.
 * Since the log may already hold requests, tests take a count first and compare a later one with
 * it.
 */
#include "cloud/http/UserInfoReaderTool.h"
#include "platform/network/DefaultCaTrust.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QtTest>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::vector<std::vector<qint64>>)

namespace {

const QString kUserInfoPath = QStringLiteral("/cloud-album/api/v1/user/info");

// The login state the reader keeps, while the signed-in user behind it changes.
class SwitchedLogin : public LoginState
{
public:
    bool isLogined() const override { return user != nullptr; }
    QString userId() const override { return user ? user->userId() : QString(); }
    void login(int) override { }

    // Borrowed, not owned; null means logged out and gives an empty user id.
    SignedInUser *user = nullptr;
};

std::vector<qint64> idRange(qint64 count)
{
    std::vector<qint64> ids;
    for (qint64 id = 1; id <= count; ++id)
        ids.push_back(id);
    return ids;
}

} // namespace

class TestUserInfo : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    SwitchedLogin m_login;

    ServicePeer &album() { return m_services.album(); }

    // The "/user/info" requests answered so far; the command's answer follows every request
    // line printed before it.
    int userInfoRequests()
    {
        if (!album().command(QStringLiteral("clear /none")))
            return -1;
        int count = 0;
        for (const QJsonObject &entry : CloudServices::requestLog(album()))
            count += entry.value("target").toString() == kUserInfoPath ? 1 : 0;
        return count;
    }
    bool signIn(const QString &name)
    {
        // The pointer is cleared before the old user is destroyed, so m_login never points at a
        // dead object. It is set again before the sign-in runs, so m_login reports a user even
        // when that sign-in fails.
        m_login.user = nullptr;
        m_user.reset();
        m_user = std::make_unique<SignedInUser>(m_services, name);
        m_login.user = m_user.get();
        return m_user->signIn();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(m_services.accounts().command(QStringLiteral("adduser bob secret 0 Bob Example")));
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        QVERIFY(signIn(QStringLiteral("ann")));
    }
    void cleanupTestCase()
    {
        m_login.user = nullptr;
        m_user.reset();
    }
    // Runs after each test and each data row, even one that stopped at a failed check, so a fault
    // set on the album service doesn't reach the next.
    void cleanup() { QVERIFY(album().command(QStringLiteral("clear"))); }

    void twoThreadsShareOneLoad()
    {
        UserInfoReaderTool reader(&m_login);
        const int before = userInfoRequests();
        qint64 first = 0;
        qint64 second = 0;
        bool firstOk = false;
        bool secondOk = false;
        std::thread one([&] { firstOk = reader.getGroupId(first); });
        std::thread two([&] { secondOk = reader.getGroupId(second); });
        // Both joins come before the first check: QVERIFY returns on failure, and destroying a
        // std::thread that is still joinable ends the program.
        one.join();
        two.join();
        QVERIFY(firstOk && secondOk);
        QVERIFY(first != 0);
        QCOMPARE(second, first);
        QCOMPARE(userInfoRequests(), before + 1);
    }

    void anotherUserGetsANewGroup()
    {
        UserInfoReaderTool reader(&m_login);
        qint64 annGroup = 0;
        QVERIFY(reader.getGroupId(annGroup));

        // The reader stays the same while the user changes, so the next call has to cost exactly
        // one new request and give a different group.
        emit m_login.logouted();
        QVERIFY(signIn(QStringLiteral("bob")));
        const int before = userInfoRequests();
        qint64 bobGroup = 0;
        QVERIFY(reader.getGroupId(bobGroup));
        QCOMPARE(userInfoRequests(), before + 1);
        QVERIFY(bobGroup != 0);
        QVERIFY(bobGroup != annGroup);
        // Later tests rely on ann being signed in.
        QVERIFY(signIn(QStringLiteral("ann")));
    }

    void unusableAnswerLeavesTheCacheEmpty_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("refused") << "status %1 500";
        QTest::newRow("data not an object") << "body %1 {\"result\":\"ok\",\"data\":[1]}";
        QTest::newRow("group 0") << "body %1 {\"result\":\"ok\",\"data\":{\"user_id\":7,"
                                    "\"group_id\":0,\"folder_id\":9}}";
        QTest::newRow("not an envelope") << "body %1 <html/>";
    }
    void unusableAnswerLeavesTheCacheEmpty()
    {
        QFETCH(QString, fault);
        UserInfoReaderTool reader(&m_login);
        // The path replaces %1, so the first row sends "status /cloud-album/api/v1/user/info 500".
        QVERIFY(album().command(fault.arg(kUserInfoPath)));
        // A marker value, to show that a failed call leaves the output untouched.
        qint64 groupId = -5;
        QVERIFY(!reader.getGroupId(groupId));
        QCOMPARE(groupId, qint64(-5));

        // With the fault gone, the same reader must ask again: one more request shows that the
        // failure was not kept as an answer.
        QVERIFY(album().command(QStringLiteral("clear")));
        const int before = userInfoRequests();
        QVERIFY(reader.getGroupId(groupId));
        QVERIFY(groupId > 0);
        QCOMPARE(userInfoRequests(), before + 1);
    }

    void nobodyLoggedInAsksNothing()
    {
        SwitchedLogin nobody;
        UserInfoReaderTool reader(&nobody);
        UserInfoReaderTool unwired;
        const int before = userInfoRequests();
        qint64 groupId = 0;
        QVERIFY(!reader.getGroupId(groupId));
        QVERIFY(!unwired.loadUserInfo());
        QCOMPARE(userInfoRequests(), before);
    }

    void splitIdBatches_data()
    {
        QTest::addColumn<std::vector<qint64>>("ids");
        QTest::addColumn<int>("batchSize");
        QTest::addColumn<std::vector<std::vector<qint64>>>("expected");
        const std::vector<qint64> ids = idRange(250);
        // The last batch takes the rest: 250 ids make batches of 100, 100 and 50.
        QTest::newRow("250 by 100")
            << ids << 100
            << std::vector<std::vector<qint64>> { { ids.begin(), ids.begin() + 100 },
                                                  { ids.begin() + 100, ids.begin() + 200 },
                                                  { ids.begin() + 200, ids.end() } };
        QTest::newRow("200 by 100")
            << idRange(200) << 100
            << std::vector<std::vector<qint64>> { { ids.begin(), ids.begin() + 100 },
                                                  { ids.begin() + 100, ids.begin() + 200 } };
        QTest::newRow("none") << std::vector<qint64>() << 100 << std::vector<std::vector<qint64>>();
        QTest::newRow("3 by 1") << idRange(3) << 1
                                << std::vector<std::vector<qint64>> { { 1 }, { 2 }, { 3 } };
        // A size of 0 yields no batches, even with ids given.
        QTest::newRow("size 0") << idRange(3) << 0 << std::vector<std::vector<qint64>>();
    }
    void splitIdBatches()
    {
        QFETCH(std::vector<qint64>, ids);
        QFETCH(int, batchSize);
        QFETCH(std::vector<std::vector<qint64>>, expected);
        // Seeded with one batch to show that the call appends: for "3 by 1" the result is {-1},
        // {1}, {2}, {3}. The call needs its leading :: because this slot has the same name.
        std::vector<std::vector<qint64>> batches { { -1 } };
        ::splitIdBatches(ids, batches, batchSize);
        expected.insert(expected.begin(), { -1 });
        QCOMPARE(batches, expected);
    }
};

int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestUserInfo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userinfo.moc"
