/*
 * Runs the cloud manager on its own thread against a scripted album service and compares the
 * signals it sends back. ManagerOnThread owns the thread and manager, Answers turns each watched
 * signal into a line of text, and SwitchableUser lets a test change who is logged in while a
 * request is under way. A test scripts the service, calls the manager, waits for a number of lines
 * and compares them. Service state and stored settings outlast a single test, so several tests use
 * a user id of their own, and request counts are taken as differences.
 */
#include "cloud/http/Album_AddPhoto.h"
#include "cloud/http/Album_Lists.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/manager/UserAgreement.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PhotoBackupOldSetting.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "foundation/settings/PhotoLumigridUserSetting.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/settings/SettingsStore.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/ProbeRequests.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

constexpr int kWaitMs = ServicePeer::kWaitMs;
const QString kApi = QStringLiteral("/cloud-album/api/v1");

// Ann's session, logged in under the id the test chooses: the service knows her by her number.
class SwitchableUser : public SignedInUser
{
public:
    using SignedInUser::SignedInUser;
    // Locked because the manager's thread may ask for the id while the test's thread changes it.
    QString userId() const override
    {
        QMutexLocker locker(&m_mutex);
        return m_id;
    }
    void setUserId(const QString &id)
    {
        QMutexLocker locker(&m_mutex);
        m_id = id;
    }

private:
    // mutable, since userId() is const and still has to lock.
    mutable QMutex m_mutex;
    QString m_id = QStringLiteral("ann");
};

// A request of a method the client cannot send.
class UnsendableRequest : public ProbeGet
{
public:
    UnsendableRequest()
        : ProbeGet(QString())
    {
    }
    // With this method the request fails before it reaches the network, and the manager reports
    // "async call error".
    int method() const override { return 3; }
};

// The manager's answers as they reach the test's thread, one line each.
class Answers : public QObject
{
public:
    // Passing this as context makes Qt deliver the signals in the thread of the Answers object,
    // the test's own. They are queued there and arrive only while the test runs its event loop, so
    // lines and infos need no lock.
    explicit Answers(PvCloudMgr &manager)
    {
        connect(&manager, &PvCloudMgr::albumListGet, this,
                [this](const HttpRespBaseInfo &info, int offset, const Album_Lists_ResultPtr &r) {
                    add(info, QStringLiteral("albumListGet %1 %2").arg(offset).arg(names(r)));
                });
        connect(&manager, &PvCloudMgr::albumCreated, this,
                [this](const HttpRespBaseInfo &info, const QString &name) {
                    add(info, QStringLiteral("albumCreated ") + name);
                });
        connect(&manager, &PvCloudMgr::albumRenamed, this,
                [this](const HttpRespBaseInfo &info, qlonglong, const QString &name) {
                    add(info, QStringLiteral("albumRenamed ") + name);
                });
        connect(&manager, &PvCloudMgr::albumDeleted, this,
                [this](const HttpRespBaseInfo &info, qlonglong) {
                    add(info, QStringLiteral("albumDeleted"));
                });
        // Signal for requests without one of their own; its line holds no result, only the
        // outcome.
        connect(&manager, &PvCloudMgr::httpReqFinished, this,
                [this](const HttpRespBaseInfo &info, const HttpReqIfPtr &,
                       const HttpResultIfPtr &) { add(info, QStringLiteral("httpReqFinished")); });
        // "null" and "0" are kept apart, so a missing result can't pass for an empty page.
        connect(&manager, &PvCloudMgr::cloudPhotosGet, this,
                [this](const HttpRespBaseInfo &info, int state, qint64 offset,
                       const Files_Lists_ResultPtr &r) {
                    add(info,
                        QStringLiteral("cloudPhotosGet %1 %2 %3")
                            .arg(state)
                            .arg(offset)
                            .arg(r ? QString::number(r->items.size()) : QStringLiteral("null")));
                });
        connect(&manager, &PvCloudMgr::albumPhotos, this,
                [this](const HttpRespBaseInfo &info, qint64, qint64 offset,
                       const Album_Photos_ResultPtr &r) {
                    add(info,
                        QStringLiteral("albumPhotos %1 %2")
                            .arg(offset)
                            .arg(r ? QString::number(r->items.size()) : QStringLiteral("null")));
                });
        // The signal name is overloaded, hence qOverload. This one carries no HttpRespBaseInfo, so
        // it adds to lines alone.
        connect(
            &manager,
            qOverload<bool, const QString &, const QString &, const QString &, qlonglong,
                      const QStringList &, const QList<qint64> &>(&PvCloudMgr::albumAddLocalPhoto),
            this,
            [this](bool success, const QString &notifyId, const QString &, const QString &,
                   qlonglong, const QStringList &files, const QList<qint64> &) {
                lines << QStringLiteral("albumAddLocalPhoto %1 %2 %3")
                             .arg(success)
                             .arg(notifyId, files.join(','));
            });
        connect(&manager,
                qOverload<const HttpRespBaseInfo &, qlonglong, const QList<qint64> &>(
                    &PvCloudMgr::albumAddPhoto),
                this, [this](const HttpRespBaseInfo &info, qlonglong, const QList<qint64> &) {
                    add(info, QStringLiteral("albumAddPhoto"));
                });
        connect(&manager, &PvCloudMgr::albumAgreeGet, this,
                [this](const HttpRespBaseInfo &info, const QString &version, bool agreed) {
                    add(info, QStringLiteral("albumAgreeGet %1 %2").arg(version).arg(agreed));
                });
        connect(&manager, &PvCloudMgr::albumAgreeAdd, this,
                [this](const HttpRespBaseInfo &info, const QString &version,
                       const Album_Agree_Add_ResultPtr &) {
                    add(info, QStringLiteral("albumAgreeAdd ") + version);
                });
        // Adds no info either; after such a line the positions in infos no longer match those in
        // lines.
        connect(&manager, &PvCloudMgr::albumAgreeStateChange, this,
                [this] { lines << QStringLiteral("albumAgreeStateChange"); });
    }

    // Returns as soon as the count is reached, so it does not notice surplus answers. Tests that
    // expect an exact number wait a little longer afterwards.
    bool waitFor(int count) const
    {
        return QTest::qWaitFor([&] { return lines.size() >= count; }, kWaitMs);
    }

    QStringList lines;
    // One entry for each signal that carries an HttpRespBaseInfo, in order of arrival.
    QList<HttpRespBaseInfo> infos;

private:
    // "null" means there was no result at all, an empty text a result without albums.
    static QString names(const Album_Lists_ResultPtr &result)
    {
        if (!result)
            return QStringLiteral("null");
        QStringList names;
        for (const Album_Lists_Item_Result &album : result->items)
            names << album.name;
        return names.join(',');
    }
    // A failure appends its message, as in "albumListGet -1 null failed: async call error". With
    // an empty message the line ends in "failed: ", including the blank.
    void add(const HttpRespBaseInfo &info, const QString &line)
    {
        infos << info;
        lines << line + (info.success ? QString() : QStringLiteral(" failed: ") + info.msg);
    }
};

// The manager on a thread of its own, as the application runs it.
struct ManagerOnThread
{
    // The signals are connected before the manager changes threads. That is fine, because Qt picks
    // direct or queued delivery at each emit, by the threads as they are then. The move itself
    // must come from the thread the manager was created in.
    explicit ManagerOnThread(const LoginState &login)
        : manager(new PvCloudMgr(login))
        , answers(*manager)
    {
        thread.start();
        manager->moveToThread(&thread);
    }
    // deleteLater has the manager destroyed in its own thread, at the latest when that thread
    // finishes. wait() must come last: afterwards the answers and the QThread are destroyed, and
    // neither may go while the thread is still running.
    ~ManagerOnThread()
    {
        manager->deleteLater();
        thread.quit();
        thread.wait();
    }

    // The order of these members counts: answers is built from *manager, and so must be declared
    // after it.
    QThread thread;
    PvCloudMgr *manager;
    Answers answers;
};

} // namespace

class TestCloudManager : public QObject
{
    Q_OBJECT

private:
    CloudServices m_services;
    std::unique_ptr<SwitchableUser> m_user;

    ServicePeer &album() { return m_services.album(); }
    // A QVERIFY in a helper leaves only the helper. After a refused command the test is marked as
    // failed but its remaining steps still run.
    void script(const QString &command) { QVERIFY(album().command(command)); }
    // Counts over the whole log, earlier tests included, so callers compare a count before with
    // one after. Only the beginning of the target is compared, which leaves room for a query.
    int requestsTo(const QString &path)
    {
        int count = 0;
        for (const QJsonObject &entry : CloudServices::requestLog(m_services.album()))
            count += entry.value("target").toString().startsWith(kApi + path) ? 1 : 0;
        return count;
    }
    // The id a seeding command printed under the prefix ("album", "picture").
    qint64 seed(const QString &command, const QString &prefix)
    {
        // 0 stands for a refused command or a missing id line; callers check for an id above 0.
        if (!album().command(command))
            return 0;
        const QStringList printed
            = album().lines.filter(QRegularExpression("^" + prefix + " \\d+$"));
        return printed.isEmpty() ? 0 : printed.last().section(' ', 1).toLongLong();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SwitchableUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    void cleanupTestCase() { m_user.reset(); }
    // Starts each test as ann with the service's scripts cleared, whatever user or answer the last
    // test left behind.
    void init()
    {
        m_user->setUserId(QStringLiteral("ann"));
        script(QStringLiteral("clear"));
    }

    // Without a given id the manager makes one of 32 lower-case hex digits, new for each request
    // even if the name is the same. A given id is returned unchanged and comes back in the answer,
    // which is how a caller matches the two.
    void requestIdsAreNewOrGiven()
    {
        ManagerOnThread world(*m_user);
        const QString first = world.manager->postHttpRequest(std::make_shared<UnsendableRequest>(),
                                                             QStringLiteral("Probe"));
        const QString second = world.manager->postHttpRequest(std::make_shared<UnsendableRequest>(),
                                                              QStringLiteral("Probe"));
        const QString given = world.manager->postHttpRequest(
            std::make_shared<UnsendableRequest>(), QStringLiteral("Probe"), QStringLiteral("mine"));
        const QRegularExpression hex32(QStringLiteral("\\A[0-9a-f]{32}\\z"));
        QVERIFY(hex32.match(first).hasMatch());
        QVERIFY(hex32.match(second).hasMatch());
        QVERIFY(first != second);
        QCOMPARE(given, QStringLiteral("mine"));
        QVERIFY(world.answers.waitFor(3));
        QCOMPARE(world.answers.infos.at(2).reqId, QStringLiteral("mine"));
    }

    // A request that cannot be started still ends in its own signal; an unknown kind leaves only
    // as the catch-all signal.
    void unsentAndUnknownRequestsAnswerOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        // The offset is -1 because a request posted by name alone has none on record;
        // albumLists(0, 500) below answers with 0.
        QTest::newRow("album list") << "Album_Lists"
                                    << "albumListGet -1 null failed: async call error";
        QTest::newRow("unknown") << "Probe"
                                 << "httpReqFinished failed: async call error";
    }
    void unsentAndUnknownRequestsAnswerOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        ManagerOnThread world(*m_user);
        const QString id
            = world.manager->postHttpRequest(std::make_shared<UnsendableRequest>(), name);
        QVERIFY(world.answers.waitFor(1));
        // Leaves time for a second signal, which would break the comparison with a single line.
        QTest::qWait(100);
        QCOMPARE(world.answers.lines, QStringList { answer });
        QCOMPARE(world.answers.infos.first().reqId, id);
        QCOMPARE(world.answers.infos.first().reqName, name);
    }

    void albumsAreCreatedListedRenamedAndDeleted()
    {
        ManagerOnThread world(*m_user);
        PvCloudMgr &cloud = *world.manager;
        const qint64 seeded = seed(QStringLiteral("addalbum ann Seeded"), "album");
        QVERIFY(seeded > 0);
        cloud.albumCreate(QStringLiteral("Trip"));
        // Each step waits for its answer before the next is sent, so the lines have a fixed order
        // and can be addressed by index.
        QVERIFY(world.answers.waitFor(1));
        cloud.albumRename(seeded, QStringLiteral("Renamed"));
        QVERIFY(world.answers.waitFor(2));
        cloud.albumLists(0, 500);
        QVERIFY(world.answers.waitFor(3));
        QCOMPARE(world.answers.lines.mid(0, 2),
                 (QStringList { "albumCreated Trip", "albumRenamed Renamed" }));
        // The listing may hold other albums in an order not fixed here, so only the two names are
        // looked for.
        QVERIFY(world.answers.lines.at(2).startsWith("albumListGet 0 "));
        QVERIFY(world.answers.lines.at(2).contains("Trip"));
        QVERIFY(world.answers.lines.at(2).contains("Renamed"));
        QCOMPARE(world.answers.infos.at(2).userId, QStringLiteral("ann"));
        cloud.albumDelete(seeded, false);
        QVERIFY(world.answers.waitFor(4));
        QCOMPARE(world.answers.lines.at(3), QStringLiteral("albumDeleted"));
        cloud.albumLists(0, 500);
        QVERIFY(world.answers.waitFor(5));
        QVERIFY(!world.answers.lines.at(4).contains("Renamed"));
    }

    void aFailedListingStillAnswers()
    {
        ManagerOnThread world(*m_user);
        // Makes the service answer this path with status 500.
        script(QStringLiteral("status %1/album/lists 500").arg(kApi));
        const QString id = world.manager->albumLists(0, 500);
        QVERIFY(world.answers.waitFor(1));
        // The offset asked for is still reported, although there is no result; the rest of the
        // message is left open, as only its beginning is fixed.
        QVERIFY(world.answers.lines.first().startsWith(
            QStringLiteral("albumListGet 0 null failed: client network error:")));
        QCOMPARE(world.answers.infos.first().reqId, id);
    }

    void cloudPicturesWaitForAReadyStore_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("pageRequests");
        // While the store is in state 1 the answer carries that state and no result, and no page
        // is requested. In state 2 the page follows, with the two pictures.
        QTest::newRow("preparing") << 1 << "cloudPhotosGet 1 0 null failed: " << 0;
        QTest::newRow("ready") << 2 << "cloudPhotosGet 2 0 2" << 1;
    }
    void cloudPicturesWaitForAReadyStore()
    {
        QFETCH(int, state);
        QFETCH(QString, answer);
        QFETCH(int, pageRequests);
        ManagerOnThread world(*m_user);
        script(QStringLiteral("addpicture ann 4 4 a.jpg"));
        script(QStringLiteral("addpicture ann 4 4 b.jpg"));
        script(QStringLiteral("initstate %1").arg(state));
        const int pagesBefore = requestsTo(QStringLiteral("/files/lists"));
        // The id returned here has to be the one in the final answer, whether or not a page
        // request followed the state query.
        const QString id = world.manager->getCloudPhotos(0, 2);
        QVERIFY(world.answers.waitFor(1));
        QTest::qWait(100);
        // Set back before the comparisons, because a failing one leaves the function and the next
        // test would find the store still preparing.
        script(QStringLiteral("initstate 2"));
        QCOMPARE(world.answers.lines, QStringList { answer });
        QCOMPARE(world.answers.infos.first().reqId, id);
        QCOMPARE(requestsTo(QStringLiteral("/files/lists")) - pagesBefore, pageRequests);
    }

    void localPicturesAddedAreReportedFirst_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("added") << true;
        QTest::newRow("refused") << false;
    }
    void localPicturesAddedAreReportedFirst()
    {
        QFETCH(bool, succeeds);
        ManagerOnThread world(*m_user);
        // The row's name goes into the album's name, so that the two rows don't share an album.
        const qint64 albumId
            = seed(QStringLiteral("addalbum ann Local ") + QTest::currentDataTag(), "album");
        const qint64 picture = seed(QStringLiteral("addpicture ann 4 4 c.jpg"), "picture");
        QVERIFY(albumId > 0 && picture > 0);
        if (!succeeds)
            script(QStringLiteral("status %1/album/add_photo 500").arg(kApi));
        // Stored from the manager's thread right after posting, as the local-photo adding does,
        // so the answer always finds it.
        QMetaObject::invokeMethod(
            world.manager,
            [&world, albumId, picture] {
                const QString id = world.manager->albumAddPhoto(albumId, { picture });
                // The stored cache_type marks the request as one that adds local pictures. The
                // other entries return in the signal: notifyId and the local files tell the caller
                // which of its pictures were meant.
                world.manager->setRequestContext(
                    id,
                    QVariantMap { { "cache_type", "AlbumAddLocalPhoto" },
                                  { "notifyId", "n1" },
                                  { "files", QStringList { "/p/a.jpg" } } });
            },
            Qt::QueuedConnection);
        // Two answers come from one request, the local one first. The bool prints as 1 or 0, so
        // the refused row expects "albumAddLocalPhoto 0 n1 /p/a.jpg": the caller learns of the
        // failure too.
        QVERIFY(world.answers.waitFor(2));
        QCOMPARE(world.answers.lines.first(),
                 QStringLiteral("albumAddLocalPhoto %1 n1 /p/a.jpg").arg(succeeds));
        QVERIFY(world.answers.lines.at(1).startsWith("albumAddPhoto"));
    }

    // The old backup's folders move into the backup group once the service took the device's
    // pictures, or has no such device; an answer that reaches another user changes nothing.
    void deviceMoveTakesTheOldBackupFolders_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("userChanges");
        QTest::addColumn<bool>("moved");
        // The answers "1" and "2" count alike: the folders are taken over even while the service
        // is still moving the pictures.
        QTest::newRow("moved") << "1" << false << true;
        QTest::newRow("moving") << "2" << false << true;
        QTest::newRow("no such device") << "DEVICE_NOT_EXIST" << false << true;
        QTest::newRow("another user by then") << "1" << true << false;
    }
    void deviceMoveTakesTheOldBackupFolders()
    {
        QFETCH(QString, answer);
        QFETCH(bool, userChanges);
        QFETCH(bool, moved);
        // Each row has its own user, for instance mover_no_such_device, so the settings one row
        // stores can't affect another.
        const QString user
            = QStringLiteral("mover_") + QString(QTest::currentDataTag()).replace(' ', '_');
        m_user->setUserId(user);
        QTemporaryDir folder;
        {
            // The block destroys this settings object before the manager comes to read the entry.
            MultiHelper::PhotoBackupOldSetting old;
            old.setValue(user + "/" + platform::SettingsStore::keyOfPath(folder.path()), true);
        }
        script(QStringLiteral("movestate ") + answer);
        // Holds the answer back for 1500 ms. The user changes after 300 ms, so the request leaves
        // under one id and its answer meets another; the 2500 ms wait below outlasts both.
        if (userChanges)
            script(QStringLiteral("delay %1/files/batch_move 1500").arg(kApi));
        ManagerOnThread world(*m_user);
        QStringList updates;
        // world.answers serves as context, so the lambda runs in the test's thread, the only one
        // that touches updates.
        QObject::connect(world.manager, &PvCloudMgr::historyBackupMoveUpdate, &world.answers,
                         [&updates](const QString &id) { updates << id; });
        world.manager->historyBackupMove(user, true);
        if (userChanges) {
            // Once the request is on its way under the mover's id, another user logs in.
            QTest::qWait(300);
            m_user->setUserId(QStringLiteral("someone_else"));
        }
        if (moved)
            QVERIFY(QTest::qWaitFor([&] { return !updates.isEmpty(); }, kWaitMs));
        else
            QTest::qWait(2500);
        QCOMPARE(updates, moved ? QStringList { user } : QStringList());
        // A move takes the old entry away and writes the folder into the user's backup settings.
        // In the row without a move the old entry stays, and the backup settings have no value,
        // which reads as false.
        QCOMPARE(MultiHelper::hasOldBackupSettings(user), !moved);
        MultiHelper::PhotoBackupSetting backup(user);
        QCOMPARE(backup.value(platform::SettingsStore::keyOfPath(folder.path())).toBool(), moved);
        // Removes what the row without a move left behind, so nothing stays in the stored
        // settings.
        MultiHelper::removeOldBackupSettings(user);
    }

    void backupRootsEndAtAFolderBoundary_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::newRow("inside") << "/p/Pics/a.jpg"
                                << "/p/Pics";
        QTest::newRow("the folder itself") << "/p/Pics"
                                           << "/p/Pics";
        // "/p/Pics2/a.jpg" begins with "/p/Pics", but the next character is no separator, so
        // comparing beginnings alone would wrongly accept it.
        QTest::newRow("a longer name") << "/p/Pics2/a.jpg"
                                       << "";
        QTest::newRow("another letter case") << "/p/pics/a.jpg"
                                             << "";
        QTest::newRow("a disabled folder") << "/p/Off/a.jpg"
                                           << "";
        // The root is returned without the separator it was stored with, so both spellings of a
        // folder give the same root.
        QTest::newRow("a folder kept with a trailing separator") << "/p/Trail/x/a.jpg"
                                                                 << "/p/Trail";
    }
    void backupRootsEndAtAFolderBoundary()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        const QMap<QString, bool> folders { { "/p/Pics", true },
                                            { "/p/Off", false },
                                            { "/p/Trail/", true } };
        // An empty root means that no enabled folder holds the path.
        QCOMPARE(PvCloudMgr::backupRootIn(folders, path), root);
    }

    // A refusal only caches the service's answer: the next login asks again. It runs before ann
    // consents on the service in the next case.
    void aRefusalAtLoginIsAskedAgainAtTheNextLogin()
    {
        const QString user = QStringLiteral("undecided");
        m_user->setUserId(user);
        ManagerOnThread world(*m_user);
        const int before = requestsTo(QStringLiteral("/agree/get"));
        // The signal is emitted by hand; the manager takes it as a login and asks the service for
        // the agreement.
        emit m_user->logined();
        QVERIFY(world.answers.waitFor(2));
        QCOMPARE(world.answers.lines,
                 (QStringList { "albumAgreeStateChange", "albumAgreeGet 20230217 0" }));
        QVERIFY(!world.manager->userAgreementState().agreed);
        emit m_user->logined();
        QVERIFY(world.answers.waitFor(4));
        QCOMPARE(world.answers.lines.mid(2),
                 (QStringList { "albumAgreeStateChange", "albumAgreeGet 20230217 0" }));
        // One request for each login: the stored refusal did not stop the second.
        QCOMPARE(requestsTo(QStringLiteral("/agree/get")) - before, 2);
    }

    void loginAsksForTheAgreementUntilItIsKept()
    {
        const QString user = QStringLiteral("agreeing");
        m_user->setUserId(user);
        // Gives ann's consent on the service. The session is still hers under the local id
        // "agreeing", so the answer is yes, while the result is stored under the local id.
        script(QStringLiteral("agree ann 20230217"));
        ManagerOnThread world(*m_user);
        const int before = requestsTo(QStringLiteral("/agree/get"));
        emit m_user->logined();
        QVERIFY(world.answers.waitFor(2));
        QCOMPARE(world.answers.lines,
                 (QStringList { "albumAgreeStateChange", "albumAgreeGet 20230217 1" }));
        QCOMPARE(requestsTo(QStringLiteral("/agree/get")) - before, 1);
        QVERIFY(world.manager->userAgreementState().agreed);
        // The consent belongs to one user; another id on the same machine has not agreed.
        QVERIFY(!UserAgreement::isUserAgreementAccepted(QStringLiteral("someoneelse"),
                                                        QStringLiteral("20230217")));
        // The consent is now kept, so this login must not ask again. The 300 ms leave time for a
        // request that should not come.
        emit m_user->logined();
        QTest::qWait(300);
        QCOMPARE(requestsTo(QStringLiteral("/agree/get")) - before, 1);
    }

    void aRefusedAgreementIsStoredAsRefused()
    {
        const QString user = QStringLiteral("refusing");
        m_user->setUserId(user);
        ManagerOnThread world(*m_user);
        // The service has no consent of this version from ann.
        const QString id = world.manager->requestAlbumAgreeGet(QStringLiteral("19990101"));
        QVERIFY(!id.isEmpty());
        QVERIFY(world.answers.waitFor(2));
        QCOMPARE(world.answers.lines,
                 (QStringList { "albumAgreeStateChange", "albumAgreeGet 19990101 0" }));
        MultiHelper::PhotoLumigridUserSetting settings(user);
        // A refusal is stored as an existing key with an empty value. contains() therefore tells a
        // refusal from a version that was never asked about, which reading the value alone can't
        // do.
        QVERIFY(settings.contains(UserAgreement::userAgreementKey("19990101")));
        QCOMPARE(settings.value(UserAgreement::userAgreementKey("19990101")).toString(), QString());
    }

    // The consent is stored only for the user who sent it, and only when the service names
    // that user.
    void consentIsKeptOnlyForItsSender_data()
    {
        QTest::addColumn<bool>("sentAsTheNamedUser");
        QTest::newRow("the named user") << true;
        QTest::newRow("another user") << false;
    }
    void consentIsKeptOnlyForItsSender()
    {
        QFETCH(bool, sentAsTheNamedUser);
        // The service numbers its users; ann is the only one it knows here.
        const QString number = QStringLiteral("1");
        m_user->setUserId(sentAsTheNamedUser ? number : QStringLiteral("intruder"));
        // Read before the request, so the final check looks under the id that sent it.
        const QString sender = m_user->userId();
        ManagerOnThread world(*m_user);
        world.manager->requestAlbumAgreeAdd();
        // The named user gets two lines, the state change and then the answer. Anyone else gets
        // the answer alone, and the extra 100 ms would let a wrong state change show up.
        QVERIFY(world.answers.waitFor(sentAsTheNamedUser ? 2 : 1));
        QTest::qWait(100);
        // Both rows end with the service's answer: the request itself succeeds for the other user
        // too, only nothing is stored.
        QCOMPARE(world.answers.lines.last(), QStringLiteral("albumAgreeAdd 20230217"));
        QCOMPARE(world.answers.lines.contains("albumAgreeStateChange"), sentAsTheNamedUser);
        QCOMPARE(UserAgreement::isUserAgreementAccepted(sender, "20230217"), sentAsTheNamedUser);
    }

    void userIdsNameFoldersOnlyWhenPlain_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("usable");
        QTest::newRow("digits") << "12345" << true;
        QTest::newRow("letters, _ and -") << "ann_B-2" << true;
        QTest::newRow("empty") << "" << false;
        // Ids end up in folder and settings group names, where "../x" would lead out of its place
        // and "a/b" would open a nested group.
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("nested group") << "a/b" << false;
        // In a regular expression "$" also matches before a final line end, so a pattern closed
        // that way would accept this id.
        QTest::newRow("line end") << "a\n" << false;
    }
    void userIdsNameFoldersOnlyWhenPlain()
    {
        QFETCH(QString, userId);
        QFETCH(bool, usable);
        QCOMPARE(UserAgreement::isUsableUserId(userId), usable);
        // Storing under an unusable id must leave nothing behind: the read that follows reports no
        // consent, though true was passed in.
        UserAgreement::storeUserAgreement(userId, "20230217", true);
        QCOMPARE(UserAgreement::isUserAgreementAccepted(userId, "20230217"), usable);
    }
};

// Written out to create KCoreApplication, which the QtTest main macros would not do.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestCloudManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cloudmanager.moc"
