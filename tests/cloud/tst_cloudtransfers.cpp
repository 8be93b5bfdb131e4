/*
 * Checks how the manager turns uploads, downloads and on-land requests into calls of the cloud
 * client library, and how it turns the client's answers and events back into signals. A fake
 * library records each call in a global state; a test reads the recorded arguments, answers
 * through the receiver and slot the call named, and emits the client's events itself. Ids link the
 * steps: an answer finds its call by call id, and a finished upload finds its album add by the
 * flag it carries. Album contents come from the started cloud services instead of the fake. As the
 * fake's state is global, every test begins by resetting it together with a new client and
 * manager.
 */
#include "cloud/backup/PUploadRecordMgr.h"
#include "cloud/http/TransferFlags.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/transfer/DownloadNames.h"
#include "cloud/transfer/TransferEvents.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/sorrel/SorrelCacheRoot.h"
#include "tests/cloud/support/CloudServices.h"
#include "tests/cloud/support/FakeSorrelLibrary.h"
#include "tests/cloud/support/SignedInUser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// albumAddLocalPhoto names both the method that starts an add and the signal that ends it, so the
// signal has to be picked by its argument types. The tests read argument 0 as the outcome, 1 as
// the notify id, 2 as the error text and 6 as the file ids.
const auto kAlbumAdded
    = qOverload<bool, const QString &, const QString &, const QString &, qlonglong,
                const QStringList &, const QList<qint64> &>(&PvCloudMgr::albumAddLocalPhoto);
constexpr int kWaitMs = ServicePeer::kWaitMs;
using Args = std::map<std::string, std::string>;

// Ann's session under a user id and an account kind the test chooses.
class ChosenUser : public SignedInUser
{
public:
    using SignedInUser::SignedInUser;
    // Being logged in depends on the id alone, so clearing it logs the user out for the manager
    // without ending the real session.
    bool isLogined() const override { return !id.isEmpty(); }
    QString userId() const override { return id; }
    bool isCompanyAccount() const override { return company; }
    // Only counts; no login takes place, so a test can tell that the user would have been asked.
    void login(int) override { ++loginAsks; }

    // The overrides read these fields at each call, so a change also reaches a manager that
    // already exists.
    QString id = QStringLiteral("ann");
    bool company = false;
    int loginAsks = 0;
};

// Where the manager's on-land answers go, one line per answer.
class OnLandReceiver : public QObject
{
    Q_OBJECT

public:
    // Kept as text, so that one comparison covers the call id, outcome, user and files as well as
    // their order.
    QStringList answers;

public slots:
    // The manager gets this method's name as a string, so it has to remain a slot with exactly
    // this name and these parameters. A file is written as {id,name,state}, for example
    // {1,a.jpg,1}, and an empty name means that no path was handed over. Only the file name is
    // kept, which leaves the cache folder out of the expected text.
    void onCloudFileOnLand(const QString &callId, bool ok, const QString &userId,
                           const QList<CloudFileCacheInfo> &infos)
    {
        QStringList parts;
        for (const CloudFileCacheInfo &info : infos)
            parts << QStringLiteral("{%1,%2,%3}")
                         .arg(info.fileId, QFileInfo(info.localPath).fileName())
                         .arg(info.state);
        answers << QStringLiteral("%1 %2 %3 %4").arg(callId).arg(ok).arg(userId, parts.join(' '));
    }
};

// std::map iterates in key order, so the result is already sorted and can be compared with a
// sorted list.
QStringList keysOf(const Args &args)
{
    QStringList keys;
    for (const auto &entry : args)
        keys << QString::fromStdString(entry.first);
    return keys;
}

QString valueOf(const Args &args, const char *key)
{
    return transferevents::valueOf(args, key);
}

// The default package id is the one the manager puts into its own upload calls; another id stands
// for a package that isn't the manager's.
NotifyPackageEventArg packageEvent(const std::string &type, const Args &params,
                                   const std::string &package = "package_ablum")
{
    NotifyPackageEventArg event;
    event.packageId = package;
    event.eventType = type;
    event.eventParams = params;
    return event;
}

// An entry is file id, local path and state, and one notice may hold several files. The time is
// the same 77 for all, as no test here looks at it.
NotifyFileStateListArg fileStates(const QList<std::tuple<std::string, std::string, int>> &entries)
{
    NotifyFileStateListArg notice;
    for (const auto &[fileId, path, state] : entries) {
        ovra::sorrel::CloudFileStateEntry entry;
        entry.fileId = fileId;
        entry.localPath = path;
        entry.state = state;
        entry.mtime = 77;
        notice.fileStateList.push_back(entry);
    }
    return notice;
}

} // namespace

// The signed-in session is shared by the whole run, while the client, the manager and the fake's
// state are made anew for every row. Both QObject classes here are declared in the source file, so
// the moc output has to be included at its end.
class TestCloudTransfers : public QObject
{
    Q_OBJECT

private:
    // The manager refers to the user and to the client, so it is declared after both and destroyed
    // before them.
    CloudServices m_services;
    std::unique_ptr<ChosenUser> m_user;
    std::unique_ptr<PSorrelIpcClient> m_ipc;
    std::unique_ptr<PvCloudMgr> m_manager;
    // Lives as long as the test object, so a picture written again under the same name replaces
    // the earlier one.
    QTemporaryDir m_folder;

    QList<fakesorrel::Call> &calls() { return fakesorrel::state().calls; }
    FakeSorrelEvents &events() { return *fakesorrel::state().events; }
    // Searches from the newest call backwards and returns null if the method was never called. The
    // pointer leads into the live list, so it must not be kept across anything that may record
    // another call.
    const fakesorrel::Call *lastCallOf(const QString &method)
    {
        for (int i = calls().size() - 1; i >= 0; --i) {
            if (QString::fromStdString(calls().at(i).arg.method) == method)
                return &calls().at(i);
        }
        return nullptr;
    }
    // The cloud client's answer to a call, through the slot the call named.
    void answer(const QString &callId, bool ok, const SorrelIpcResult &result = {})
    {
        for (const fakesorrel::Call &call : qAsConst(calls())) {
            if (call.callId == callId)
                QVERIFY(QMetaObject::invokeMethod(
                    call.receiver, call.slot.toLatin1().constData(), Qt::DirectConnection,
                    Q_ARG(bool, ok), Q_ARG(QString, callId), Q_ARG(SorrelIpcResult, result)));
        }
    }
    // Plays the client reporting the end of one sub-task, always for ann and in the manager's own
    // package. The flag tells a plain upload from one belonging to an album add, and an empty file
    // id means the client named no stored file.
    void finished(const QString &flag, const QString &path, const QString &status,
                  const QString &errorCode, const QString &fileId = QString())
    {
        emit events().signal_notifyPackageEvent(
            packageEvent("subtask_finished",
                         { { "flag", flag.toStdString() },
                           { "status", status.toStdString() },
                           { "errorCode", errorCode.toStdString() },
                           { "filePath", path.toStdString() },
                           { "fileId", fileId.toStdString() },
                           { "userId", "ann" } }));
    }
    // Announces a plain upload that has not ended yet; the batch count needs this to know how many
    // ends it still has to wait for.
    void running(const QString &path, int status)
    {
        emit events().signal_notifyPackageEvent(packageEvent("subtask_status",
                                                             { { "flag", "upload" },
                                                               { "status", std::to_string(status) },
                                                               { "filePath", path.toStdString() },
                                                               { "userId", "ann" } }));
    }
    // The name is part of the content, so pictures with different names never have equal bytes.
    // Returns an empty path if the file could not be written.
    QString picture(const QString &name, const QByteArray &bytes = "picture bytes")
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes + name.toUtf8()) < 0)
            return {};
        return file.fileName();
    }
    // A file of the cloud client's cache.
    static QString cached(const QString &name)
    {
        // The cache root may not exist yet, and opening a file does not create its folders.
        QDir().mkpath(platform::sorrelcache::root());
        QFile file(platform::sorrelcache::root() + '/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write("copy");
        // The canonical path has links resolved, so a link somewhere above the root cannot make
        // the file look as if it lay elsewhere. It would be empty for a file that doesn't exist.
        return QFileInfo(file).canonicalFilePath();
    }
    // The peer prints the new id behind a word, so with the prefix "album" the line "album 3"
    // gives 3. Returns 0 if the command failed or no such line was printed, which is why callers
    // can test for a positive id.
    qint64 seed(const QString &command, const QString &prefix)
    {
        if (!m_services.album().command(command))
            return 0;
        const QStringList printed
            = m_services.album().lines.filter(QRegularExpression("^" + prefix + " \\d+$"));
        return printed.isEmpty() ? 0 : printed.last().section(' ', 1).toLongLong();
    }
    // Asks through the manager itself and waits for its signal. A time-out or a null result gives
    // -1, which cannot be mistaken for an empty album.
    int albumCount(qint64 albumId)
    {
        QSignalSpy photos(m_manager.get(), &PvCloudMgr::albumPhotos);
        m_manager->requestAlbumPhotos(albumId, 0, 100);
        if (!photos.wait(kWaitMs))
            return -1;
        const auto result = photos.first().at(3).value<Album_Photos_ResultPtr>();
        return result ? result->items.size() : -1;
    }
    // The old manager has to go before the client it refers to, and both before the fake is reset,
    // so nothing old can record calls in the new state. Building runs the other way round. With
    // libraryWorks false the manager's calls cannot be sent. Spies on the old manager see nothing
    // of the new one, so a test needs new ones after this.
    void newManager(bool libraryWorks = true)
    {
        m_manager.reset();
        m_ipc.reset();
        fakesorrel::reset(libraryWorks);
        m_ipc = std::make_unique<PSorrelIpcClient>(fakesorrel::functions());
        m_manager = std::make_unique<PvCloudMgr>(*m_user, *m_ipc);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<ChosenUser>(m_services);
        QVERIFY(m_user->signIn());
    }
    void cleanupTestCase()
    {
        // The manager holds a reference to the user and therefore goes first.
        m_manager.reset();
        m_user.reset();
    }
    void init()
    {
        // Tests change the id and the account kind of the shared user, so both are put back before
        // the new manager is built on it.
        m_user->id = QStringLiteral("ann");
        m_user->company = false;
        newManager();
    }

    // Each call carries exactly its named arguments; lists are joined with ";".
    void callsCarryTheirArguments_data()
    {
        // The keys column is the complete set a call may carry, while the values column holds only
        // the pairs worth checking in that row.
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");
        // The eight arguments uploads and downloads have in common; each kind adds three of its
        // own.
        const QStringList package { "businessSource", "callFrom",   "duplicateFilters", "flag",
                                    "name",           "notifyType", "packageId",        "userId" };
        // "folderIds=" demands that the argument is present and empty, which is different from
        // leaving it out.
        QTest::newRow("upload") << "upload" << false << "uploadFilesByPackage"
                                << (package
                                    + QStringList { "cloudPaths", "folderIds", "localFiles" })
                                << QStringList { "flag=upload",
                                                 "duplicateFilters=All",
                                                 "localFiles=/p/a.jpg;/p/b.jpg",
                                                 "folderIds=",
                                                 "cloudPaths=My Documents\\"
                                                     + cloudBackupPicturesPath(),
                                                 "packageId=package_ablum",
                                                 "notifyType=all",
                                                 "callFrom=ovraphoto_ablum",
                                                 "userId=ann",
                                                 "name=" + backupPicturesName() };
        // Differs from the row above only in the account kind, so only the cloud path is checked:
        // its first folder changes from My Documents to Company Documents.
        QTest::newRow("company upload")
            << "upload" << true << "uploadFilesByPackage"
            << (package + QStringList { "cloudPaths", "folderIds", "localFiles" })
            << QStringList { "cloudPaths=Company Documents\\" + cloudBackupPicturesPath() };
        QTest::newRow("download") << "download" << false << "downloadFilesByPackage"
                                  << (package
                                      + QStringList { "fileIds", "fileNames", "localPaths" })
                                  << QStringList { "flag=download", "fileIds=5;6",
                                                   "fileNames=x.jpg;y.png", "localPaths=/d" };
        // The test cancels "/p/Pics/" and the flag ends in "/p/Pics": the trailing slash has to
        // go, or the flag would not match the one the folder's uploads were sent with.
        QTest::newRow("cancel") << "cancel" << false << "cancelSubTaskByPackage"
                                << QStringList { "flag", "packageId", "userId" }
                                << QStringList { "flag=upload_backupFolder/p/Pics" };
        QTest::newRow("on land") << "onland" << false << "makeCloudFilesOnLand"
                                 << QStringList { "fileIds", "userId" }
                                 << QStringList { "fileIds=5;6", "userId=ann" };
    }
    void callsCarryTheirArguments()
    {
        QFETCH(QString, call);
        QFETCH(bool, company);
        QFETCH(QString, method);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        // Set before the call, because the account kind decides the cloud path sent.
        m_user->company = company;
        QString callId;
        if (call == "upload")
            m_manager->uploadLocalFiles({ "/p/a.jpg", "/p/b.jpg" });
        else if (call == "download")
            m_manager->downloadCloudFiles({ { 5, "x.jpg" }, { 6, "y.png" } }, "/d");
        else if (call == "cancel")
            callId = m_manager->cancelSubTaskByPackage("/p/Pics/");
        else
            callId = m_manager->makeCloudFilesOnLand({ "5", "6" }, this, "x", 0);
        QCOMPARE(calls().size(), 1);
        const fakesorrel::Call &sent = calls().first();
        // The library has one entry for these requests, and the wanted operation travels inside
        // the argument as its method. That is why the outer name is the same in every row while
        // arg.method differs.
        QCOMPARE(sent.method, QStringLiteral("sorrelIpcCall"));
        QCOMPARE(sent.slot, QStringLiteral("onSorrelIpcCallResult"));
        QCOMPARE(sent.receiver.data(), m_manager.get());
        QVERIFY(sent.arg.nameSpace.empty());
        QCOMPARE(QString::fromStdString(sent.arg.method), method);
        keys.sort();
        QCOMPARE(keysOf(sent.arg.argMap), keys);
        // Splits at the first "=" only, so a value could hold further ones.
        for (const QString &value : values)
            QCOMPARE(valueOf(sent.arg.argMap, value.section('=', 0, 0).toUtf8().constData()),
                     value.section('=', 1));
    }

    // A transfer start is counted whether or not the call goes out; only a user's upload that
    // the client accepted opens its transfer window.
    void uploadsAreCountedAndOpenTheWindowOnce()
    {
        QSignalSpy counted(m_manager.get(), &PvCloudMgr::dcTransCollect);
        m_manager->uploadLocalFiles({ "/p/a.jpg", "/p/b.jpg", "/p/c.jpg" });
        // The second argument is the backup folder and ends up in the flag of the call. Bob isn't
        // the logged-in user, so his task must not be counted: three starts give two signals.
        m_manager->onAutoUploadTask("ann", "/p/Pics", { "/p/Pics/1.jpg", "/p/Pics/2.jpg" });
        m_manager->onAutoUploadTask("bob", "/p/Pics", { "/p/Pics/3.jpg" });
        QCOMPARE(counted.size(), 2);
        // The last number is the count of files in that start, three for the manual upload and two
        // for the backup.
        QCOMPARE(counted.at(0), QVariantList({ "backup", "backup_manual", 3 }));
        QCOMPARE(counted.at(1), QVariantList({ "backup", "backup_auto", 2 }));
        const QString user = calls().at(0).callId;
        const QString backup = calls().at(1).callId;
        QCOMPARE(valueOf(calls().at(1).arg.argMap, "flag"), backupFolderUploadFlag("/p/Pics"));
        // Three accepted answers may open just one window: the backup's opens none, and the
        // repeated answer for the user's upload must not open a second.
        answer(backup, true);
        answer(user, true);
        answer(user, true);
        int windows = 0;
        for (const fakesorrel::Call &call : qAsConst(calls()))
            windows += call.method == QLatin1String("notifyShowTransDetail") ? 1 : 0;
        QCOMPARE(windows, 1);

        // With a library that doesn't work the empty call id shows that nothing went out, yet the
        // start is still counted once.
        newManager(false);
        QSignalSpy unsent(m_manager.get(), &PvCloudMgr::dcTransCollect);
        QVERIFY(
            m_manager->uploadFilesByPackage({ "/p/a.jpg" }, -1, cloudBackupPicturesPath(), "upload")
                .isEmpty());
        QCOMPARE(unsent.size(), 1);
    }

    // Nobody logged in: the user is asked to log in and nothing is sent.
    void uploadWithoutLoginAsksForOne()
    {
        m_user->id.clear();
        // The user object is shared by all tests, so only the increase says anything about this
        // one.
        const int before = m_user->loginAsks;
        m_manager->uploadLocalFiles({ "/p/a.jpg" });
        QCOMPARE(m_user->loginAsks, before + 1);
        QVERIFY(calls().isEmpty());
    }

    // ";" separates the client's lists: a path holding one is failed here, not sent.
    void pathWithListSeparatorFailsAlone()
    {
        QSignalSpy states(m_manager.get(), &PvCloudMgr::fileUploadTaskState);
        m_manager->uploadLocalFiles({ "/p/a;b.jpg", "/p/c.jpg" });
        // The other file is still sent, alone in the list and without a separator.
        QCOMPARE(valueOf(calls().first().arg.argMap, "localFiles"), QStringLiteral("/p/c.jpg"));
        // wait succeeds only if the signal comes after this point, so the failure has to be
        // reported from the event loop and not from inside uploadLocalFiles.
        QVERIFY(states.wait(kWaitMs));
        QCOMPARE(states.first(), QVariantList({ "ann", "/p/a;b.jpg", 9 }));
    }

    // The folder already holds a.jpg. Two more of that name therefore become a(1).jpg and
    // a(2).jpg, and a requested a(1).jpg, by then taken, becomes a(1)(1).jpg. A slash turns into
    // "_", so a name cannot lead out of the folder; ".." and an empty name become "file", the
    // second one numbered. The list separator and a line break also turn into "_".
    void downloadNamesAreFreeInTheFolder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("sent");
        QTest::newRow("repeated") << QStringList { "a.jpg", "a.jpg", "b" } << "a(1).jpg;a(2).jpg;b";
        QTest::newRow("numbered later")
            << QStringList { "a.jpg", "a.jpg", "a(1).jpg" } << "a(1).jpg;a(2).jpg;a(1)(1).jpg";
        QTest::newRow("outside") << QStringList { "../x.jpg", "/etc/passwd", "..", "" }
                                 << ".._x.jpg;_etc_passwd;file;file(1)";
        QTest::newRow("separator") << QStringList { "c;d.jpg", "e\nf.jpg" } << "c_d.jpg;e_f.jpg";
    }
    void downloadNamesAreFreeInTheFolder()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, sent);
        QTemporaryDir target;
        QFile existing(target.filePath("a.jpg"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        QList<CloudDownloadEntry> entries;
        // size() is read before the append, so the file ids run 1, 2, 3 in the order of the names.
        for (const QString &name : names)
            entries.append({ entries.size() + 1, name });
        m_manager->downloadCloudFiles(entries, target.path());
        QCOMPARE(valueOf(calls().first().arg.argMap, "fileNames"), sent);
        // Splitting is reliable because no name sent still holds a ";". The parent of each
        // resulting path must be the target folder itself, neither above nor below it.
        for (const QString &name : sent.split(';'))
            QCOMPARE(QFileInfo(target.filePath(name)).absolutePath(), target.path());
    }

    // State 1 needs status 7 together with error code 0, so 7 with code 3 gives 2. Status 6 with
    // code 0 gives 0. The other pairs here give 2, among them text that isn't a number, so an
    // unknown status never counts as success.
    void taskStateOfFinishedSubtask_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<int>("state");
        QTest::newRow("7/0") << "7"
                             << "0" << 1;
        QTest::newRow("5") << "5"
                           << "0" << 2;
        QTest::newRow("9") << "9"
                           << "" << 2;
        QTest::newRow("6/0") << "6"
                             << "0" << 0;
        QTest::newRow("7/3") << "7"
                             << "3" << 2;
        QTest::newRow("x/y") << "x"
                             << "y" << 2;
    }
    void taskStateOfFinishedSubtask()
    {
        QFETCH(QString, status);
        QFETCH(QString, errorCode);
        QFETCH(int, state);
        // Compared as a number because the table holds plain ints.
        QCOMPARE(int(transferevents::taskStateOf(status, errorCode)), state);
    }

    // Only a sub-task that succeeded with a new file id is recorded; every one reports the
    // client's own status number.
    void finishedUploadsAreRecordedWhenStored()
    {
        const QString stored = picture("stored.jpg");
        const QString refused = picture("refused.jpg");
        const QString noId = picture("noid.jpg");
        QSignalSpy states(m_manager.get(), &PvCloudMgr::fileUploadTaskState);
        // Five events follow: a stored file, one refused with error code 3, one without a file id,
        // the first file again under a new id, and one of another package. The last must be
        // ignored, which leaves four reports.
        finished("upload", stored, "7", "0", "41");
        finished("upload", refused, "7", "3", "42");
        finished("upload", noId, "7", "0");
        finished("upload", stored, "7", "0", "43");
        emit events().signal_notifyPackageEvent(packageEvent(
            "subtask_finished", { { "flag", "upload" }, { "filePath", "/x" } }, "other_package"));
        QCOMPARE(states.size(), 4);
        // The refused file is still reported with 7, the client's status, although its error code
        // kept it from being recorded.
        QCOMPARE(states.at(1), QVariantList({ "ann", refused, 7 }));
        // The hits come back in the order of the paths asked for, so the index tells which picture
        // a hit belongs to.
        const auto hits = PUploadRecordMgr::lookupUploadCache("ann", { stored, refused, noId });
        QCOMPARE(hits.size(), 3);
        QVERIFY(hits.at(0).found);
        QVERIFY(!hits.at(1).found);
        QVERIFY(!hits.at(2).found);
    }

    // Two plain uploads running, one stored and one failed: one report of one picture.
    void batchReportsWhenTheLastUploadEnds()
    {
        QSignalSpy batches(m_manager.get(), &PvCloudMgr::fileBatchUploadSuccess);
        QSignalSpy packages(m_manager.get(), &PvCloudMgr::packageTaskState);
        const QString first = picture("first.jpg");
        const QString second = picture("second.jpg");
        // Both uploads have to be announced before either ends; otherwise the first end would
        // already be the last one known and would report the batch early.
        running(first, 4);
        running(second, 4);
        finished("upload", first, "7", "0", "51");
        QCOMPARE(batches.size(), 0);
        // The failed upload is the last to end, so it triggers the report but isn't counted in it:
        // two ended, one picture.
        finished("upload", second, "9", "0");
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches.first(), QVariantList({ "ann", 1 }));

        running(first, 2);
        running(second, 4);
        finished("upload", first, "7", "0", "52");
        // Cancelling the package drops the batch under way, so the upload that still ends as
        // stored afterwards brings no second report. The spelling "canceld" is the text the
        // manager has to recognise.
        emit events().signal_notifyPackageEvent(
            packageEvent("package_status", { { "status", "canceld" } }));
        finished("upload", second, "7", "0", "53");
        QCOMPARE(batches.size(), 1);
        // The package event carries no user id, yet the report names ann.
        QCOMPARE(packages.last(), QVariantList({ "ann", 3 }));
    }

    // The ids reach the album in the caller's order whatever order the uploads end in; a failed
    // upload leaves its place empty and the rest still join.
    void albumAddKeepsTheCallersOrder_data()
    {
        // The second row fails the middle file, so a gap that was closed up instead of kept would
        // show in the id list.
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<int>("inAlbum");
        QTest::newRow("all stored") << QStringList { "7", "7", "7" } << 3;
        QTest::newRow("one failed") << QStringList { "7", "9", "7" } << 2;
    }
    void albumAddKeepsTheCallersOrder()
    {
        QFETCH(QStringList, results);
        QFETCH(int, inAlbum);
        // The row's tag is part of the album name, so each row fills an album of its own and the
        // count at the end isn't raised by the other row.
        const qint64 albumId
            = seed(QStringLiteral("addalbum ann Trip %1").arg(QTest::currentDataTag()),
                   QStringLiteral("album"));
        QVERIFY(albumId > 0);
        QList<qint64> ids;
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            ids << seed(QStringLiteral("addpicture ann 8 8 p%1.jpg").arg(i), "picture");
            files << QStringLiteral("/p/%1/P%2.jpg").arg(QTest::currentDataTag()).arg(i);
        }
        QSignalSpy added(m_manager.get(), kAlbumAdded);
        const QString notifyId = m_manager->albumAddLocalPhoto(albumId, files);
        // The notify id is exactly 32 lower-case hex digits. Appended to the prefix it forms the
        // upload's flag, by which the finished events find their way back to this add.
        QVERIFY(QRegularExpression("\\A[0-9a-f]{32}\\z").match(notifyId).hasMatch());
        const QString flag = albumUploadFlagPrefix() + notifyId;
        QCOMPARE(valueOf(calls().first().arg.argMap, "flag"), flag);
        answer(calls().first().callId, true);
        // An accepted album upload opens no transfer window, unlike an upload the user started
        // directly, so the upload remains the only call.
        QVERIFY(!lastCallOf("notifyShowTransDetail") && calls().size() == 1);
        // The uploads end in the order 2, 0, 1 and the paths hold an extra "/./". The manager must
        // match them to its files by cleaned path, not by arrival or by exact text.
        for (const int i : { 2, 0, 1 })
            finished(flag,
                     "/p/" + QString(QTest::currentDataTag()) + "/./P" + QString::number(i)
                         + ".jpg",
                     results.at(i), "0", QString::number(ids.at(i)));
        // After the last upload has ended the pictures still have to be put into the album by the
        // service, so the signal comes later.
        QVERIFY(added.wait(kWaitMs));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(0).toBool(), true);
        QCOMPARE(added.first().at(1).toString(), notifyId);
        QList<qint64> expected = ids;
        // With results 7, 9, 7 the list is the first id, -1, and the third id. The -1 keeps the
        // positions in step with the caller's files, and the album then holds two pictures.
        for (int i = 0; i < 3; ++i) {
            if (results.at(i) != "7")
                expected[i] = -1;
        }
        QCOMPARE(added.first().at(6).value<QList<qint64>>(), expected);
        QCOMPARE(albumCount(albumId), inAlbum);
    }

    // A refused upload ends the add once; an upload that could not be sent ends it too; a path
    // that differs in letter case is another file.
    void albumAddFailures()
    {
        QSignalSpy added(m_manager.get(), kAlbumAdded);
        const QString refusedId = m_manager->albumAddLocalPhoto(7, { "/p/A.jpg" });
        // The refusal ends the add within this call. The upload reported as finished afterwards
        // finds no add under its flag, so the count stays at one.
        answer(calls().first().callId, false);
        const QString flag = albumUploadFlagPrefix() + refusedId;
        finished(flag, "/p/A.jpg", "7", "0", "61");
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().mid(0, 3),
                 QVariantList({ false, refusedId, "sorrelipccall upload error" }));

        const QString caseId = m_manager->albumAddLocalPhoto(7, { "/p/A.jpg" });
        // "/p/a.jpg" doesn't match the awaited "/p/A.jpg", and the add ends at once with an inner
        // error instead of waiting for a file that was never reported.
        finished(albumUploadFlagPrefix() + caseId, "/p/a.jpg", "7", "0", "62");
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.last().mid(0, 3), QVariantList({ false, caseId, "inner error" }));

        newManager(false);
        QSignalSpy unsent(m_manager.get(), kAlbumAdded);
        const QString unsentId = m_manager->albumAddLocalPhoto(7, { "/p/A.jpg" });
        // The caller gets an id even though nothing was sent. The failure follows from the event
        // loop, so the id is known before the signal that carries it.
        QVERIFY(!unsentId.isEmpty());
        QVERIFY(unsent.wait(kWaitMs));
        QCOMPARE(unsent.first().mid(0, 3),
                 QVariantList({ false, unsentId, "sorrelipccall upload error" }));
        // Gives a second report time to appear before the count is checked.
        QTest::qWait(50);
        QCOMPARE(unsent.size(), 1);
    }

    // The answer's arrived files and the later notice make one list, in the order they came.
    void onLandWaitsForItsFiles()
    {
        OnLandReceiver receiver;
        const QString a = cached("a.jpg");
        const QString p = cached("p.jpg");
        const QString callId
            = m_manager->makeCloudFilesOnLand({ "1", "2" }, &receiver, "onCloudFileOnLand", 0);
        // File 1 has arrived with its path while file 2 is still downloading, so the receiver must
        // not be called yet.
        answer(callId, true,
               fakesorrel::result(0, {},
                                  { { "downloadedFileIds", "1" },
                                    { "downloadFileLocalPaths", a.toStdString() },
                                    { "downloadingFileIds", "2" } }));
        QVERIFY(receiver.answers.isEmpty());
        // Neither entry ends the wait: nobody asked for file 9, and state 2 is not an arrival even
        // though a path comes with it.
        emit events().signal_notifyFileStateChanged(
            fileStates({ { "9", "", 6 }, { "2", p.toStdString(), 2 } }));
        QVERIFY(receiver.answers.isEmpty());
        // State 6 counts as arrived and is handed on as state 1. The list begins with file 2 as
        // downloading, state 5 and no name, then file 1, and file 2 a second time now that its
        // copy is there.
        emit events().signal_notifyFileStateChanged(fileStates({ { "2", p.toStdString(), 6 } }));
        QCOMPARE(receiver.answers,
                 QStringList { callId + " 1 ann {2,,5} {1,a.jpg,1} {2,p.jpg,1}" });
        // The wait was removed when it was answered, so the same notice again reaches nobody.
        emit events().signal_notifyFileStateChanged(fileStates({ { "2", p.toStdString(), 6 } }));
        QCOMPARE(receiver.answers.size(), 1);
    }

    // One notice of a file completes every wait for it, in the order the waits began.
    void oneNoticeCompletesEveryWaitOfItsFile()
    {
        OnLandReceiver receiver;
        const QString shared = cached("shared.jpg");
        QStringList callIds;
        // Both calls are answered as downloading before any notice comes, so two waits for file 5
        // are open at the same time.
        for (int i = 0; i < 2; ++i) {
            callIds << m_manager->makeCloudFilesOnLand({ "5" }, &receiver, "onCloudFileOnLand", 0);
            answer(callIds.last(), true,
                   fakesorrel::result(0, {}, { { "downloadingFileIds", "5" } }));
        }
        // State 1 ends a wait here just as 6 does in the test above. The manager has to go through
        // all open waits and not stop at the first match.
        emit events().signal_notifyFileStateChanged(
            fileStates({ { "5", shared.toStdString(), 1 } }));
        QCOMPARE(receiver.answers,
                 QStringList({ callIds.at(0) + " 1 ann {5,,5} {5,shared.jpg,1}",
                               callIds.at(1) + " 1 ann {5,,5} {5,shared.jpg,1}" }));
    }

    // A copy the client says lies outside its cache is not handed on.
    void onLandTakesOnlyCachedPaths()
    {
        OnLandReceiver receiver;
        // Lies in the test's own temporary folder, an existing file that is not under the cache
        // root.
        const QString outside = picture("outside.jpg");
        const QString callId
            = m_manager->makeCloudFilesOnLand({ "1" }, &receiver, "onCloudFileOnLand", 0);
        answer(callId, true,
               fakesorrel::result(0, {},
                                  { { "downloadedFileIds", "1" },
                                    { "downloadFileLocalPaths", outside.toStdString() } }));
        // The call as a whole still succeeds; only the file is marked with state 3 and its path is
        // left empty.
        QCOMPARE(receiver.answers, QStringList { callId + " 1 ann {1,,3}" });
    }

    // The time-out answers once with what is still missing; the late notice finds no wait.
    void onLandTimeOutAnswersOnce()
    {
        OnLandReceiver receiver;
        // The last argument is the time limit in milliseconds, short enough to run out while file
        // 3 is still downloading.
        const QString callId
            = m_manager->makeCloudFilesOnLand({ "3" }, &receiver, "onCloudFileOnLand", 50);
        answer(callId, true, fakesorrel::result(0, {}, { { "downloadingFileIds", "3" } }));
        QVERIFY(QTest::qWaitFor([&] { return !receiver.answers.isEmpty(); }, kWaitMs));
        emit events().signal_notifyFileStateChanged(
            fileStates({ { "3", cached("late.jpg").toStdString(), 1 } }));
        // Leaves time for a second answer after the late notice. File 3 appears twice in the
        // single answer, first as downloading with 5 and then with 2 for not having arrived in
        // time.
        QTest::qWait(100);
        QCOMPARE(receiver.answers, QStringList { callId + " 1 ann {3,,5} {3,,2}" });

        const QString cancelled
            = m_manager->makeCloudFilesOnLand({ "4" }, &receiver, "onCloudFileOnLand", 0);
        // The cancellation has to reach the library under the same call id. The client's answer
        // may already be on its way, so one arriving after it must be ignored, and the receiver's
        // count stays at one.
        m_manager->cancelIpcCall(cancelled);
        answer(cancelled, true);
        QCOMPARE(fakesorrel::state().cancelled, QStringList { cancelled });
        QCOMPARE(receiver.answers.size(), 1);
    }

    // Thumbnails: failed ids that are numbers are reported; a file that ended without a copy
    // is a thumbnail error, not a path.
    void thumbnailsOnLand()
    {
        QSignalSpy errors(m_manager.get(), &PvCloudMgr::thumbnailError);
        QSignalSpy copies(m_manager.get(), &PvCloudMgr::thumbnailGetFromCloudFile);
        // Each file is given as id and cloud time. The client is asked by id only, so the manager
        // has to remember the times for its reports.
        QVERIFY(m_manager->makeThumbnailsOnLand({ { 7, 70 }, { 8, 80 }, { 9, 90 } }));
        // One answer covers three outcomes: 7 failed, 8 has its copy and 9 is still downloading.
        // The "x" among the failed ids is not a number and is left out.
        answer(calls().last().callId, true,
               fakesorrel::result(0, {},
                                  { { "errorFileIds", "7;x" },
                                    { "downloadedFileIds", "8" },
                                    { "downloadFileLocalPaths", cached("8.jpg").toStdString() },
                                    { "downloadingFileIds", "9" } }));
        QCOMPARE(errors.size(), 1);
        QCOMPARE((errors.first().first().value<QMap<qint64, QString>>().keys()),
                 (QList<qint64> { 7 }));
        QCOMPARE(copies.size(), 1);
        const auto arrived = copies.first().first().value<QMap<CloudFileFlagInfo, QString>>();
        // The answer gave only the id 8, so the 80 can come only from the request.
        QCOMPARE(arrived.firstKey().mtime, qint64(80));
        // State 13 without a path ends the wait for 9. Handing on an empty path would look like a
        // copy, so it becomes a second error and the number of copies stays at one.
        emit events().signal_notifyFileStateChanged(fileStates({ { "9", "", 13 } }));
        QCOMPARE(errors.size(), 2);
        QCOMPARE((errors.last().first().value<QMap<qint64, QString>>().keys()),
                 (QList<qint64> { 9 }));
        QCOMPARE(copies.size(), 1);
    }

    // A call the client failed brings none of its files: each is a thumbnail error at once.
    void failedThumbnailCallReportsEveryFile()
    {
        QSignalSpy errors(m_manager.get(), &PvCloudMgr::thumbnailError);
        QSignalSpy copies(m_manager.get(), &PvCloudMgr::thumbnailGetFromCloudFile);
        // File 7 is asked for twice with different times. Errors are keyed by id, so it appears
        // once and the keys are 7 and 8.
        QVERIFY(m_manager->makeThumbnailsOnLand({ { 7, 70 }, { 8, 80 }, { 7, 71 } }));
        answer(calls().last().callId, false);
        // A single signal carries all the failed files, and it is emitted before answer returns,
        // as nothing here waits for it.
        QCOMPARE(errors.size(), 1);
        QCOMPARE((errors.first().first().value<QMap<qint64, QString>>().keys()),
                 (QList<qint64> { 7, 8 }));
        QCOMPARE(copies.size(), 0);
    }
};

// The test object is created after the application and destroyed before it, so the manager's
// timers and signals have an application during its whole life.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestCloudTransfers test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cloudtransfers.moc"
