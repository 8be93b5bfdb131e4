/*
 * Checks how a picture control turns a tool, a plug-in entry, a command or a key press into a
 * started process, an app manager run or a call on its host. Each test builds its own
 * ControlWorld, drives the control in it, and then reads what the world recorded: starts for
 * processes, host for window and selection requests, peers for reports. FakeAppMgr is handed in as
 * a service where a test needs the app manager route; without it the same plug-in launches go to a
 * launcher program. The settings store and the install root are shared by the whole run and must
 * be in place before the first launch. The save-as tests also install an add-on library under that
 * root and have the control call it.
 */
#include "app/handover/PvIpcCExchange.h"
#include "foundation/core/PCommand.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/settings/PluginSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/suite/KAppMgr.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/platform/support/PluginFixture.h"
#include "tests/support/FakeSettingsStore.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An app manager that fails at the check it is told to, and records what its runner ran.
class FakeAppMgr : public KAppMgr, public KAppRunner
{
public:
    // Each flag answers one check on the way to a run. They all start as passing, so an untouched
    // FakeAppMgr runs "tool" and a test turns off just the step it wants to fail.
    bool inited = true;
    bool loaded = true;
    bool knowsApp = true;
    bool hasRunner = true;
    bool accepts = true;
    // Comes back in the failure reports as "errorCode: 7." and as the last argument of
    // sigAppStartFailed, so a 0 there shows that no manager was asked.
    int errorCode = 7;
    // Apps the manager knows. An id outside this list gives a null app even while knowsApp is
    // true, which the compress tool test relies on.
    QStringList apps { QStringLiteral("tool") };
    QString ranApp;
    // Shares ownership of the context, so that a test can still read its parameters after the
    // launch call has returned.
    QSharedPointer<KAppContext> ranContext;
    KAppObj app;

    bool isInited() const override { return inited; }
    bool isLoaded() const override { return loaded; }
    const KAppObj *getApp(const QString &appId) override
    {
        // One app object serves all lookups: a later call overwrites the id behind a pointer
        // returned earlier. The pointer stays valid as long as the manager does.
        app.appId = appId;
        return knowsApp && apps.contains(appId) ? &app : nullptr;
    }
    // The manager is its own runner, so what run() records can be read from the same object that
    // the test configured.
    KAppRunner *getAppRunner() override { return hasRunner ? this : nullptr; }
    int getLastAppErrorCode() const override { return errorCode; }
    bool run(const QString &appId, QSharedPointer<KAppContext> context, QPointer<QObject>,
             int) override
    {
        // The call is recorded before the answer is given, so a refused run leaves its id and
        // context behind too.
        ranApp = appId;
        ranContext = context;
        return accepts;
    }
};

// The plug-in name is what reaches the launch as the app id, while "Tool" is only the entry's
// name. Params hold the words that the control splits and passes on.
PhotoAppInfo pluginEntry(const QString &pluginName, const QString &params = QString())
{
    PhotoAppInfo entry;
    entry.name = QStringLiteral("Tool");
    entry.type = QStringLiteral("pluginApp");
    entry.pluginName = pluginName;
    entry.params = params;
    return entry;
}

QString appParamsOf(const RecordingStarts::Start &start)
{
    // Argument 6 is "/app_params=" followed by Base64 text. The prefix is 12 characters long, so
    // mid(12) leaves just the encoded part. With fewer arguments value(6) is an empty text and so
    // is the result.
    return QString::fromUtf8(QByteArray::fromBase64(start.arguments.value(6).mid(12).toLatin1()));
}

// Counts from 0, so numberedPaths(3) gives /p/0.jpg, /p/1.jpg and /p/2.jpg. The files do not
// exist.
QStringList numberedPaths(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/p/%1.jpg").arg(i);
    return paths;
}

// Answers the add-on's save dialog, open as the active modal window, with the target.
bool acceptSaveDialog(const QString &target)
{
    // The cast gives null both when no modal window is open and when the open one is not a file
    // dialog, and the caller then sees false.
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    dialog->selectFile(target);
    // accept() is protected in QFileDialog, so it is invoked by name. Queuing it lets the timer
    // callback that called this function return before the dialog closes.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once per row with a new
// ControlWorld.
class LaunchingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void photoToolLine_data();
    void photoToolLine();
    void commonPluginLine_data();
    void commonPluginLine();
    void commonPluginRetriesDetached();
    void launcherLine_data();
    void launcherLine();
    void appManagerParameters_data();
    void appManagerParameters();
    void appManagerFailures_data();
    void appManagerFailures();
    void appManagerRun();
    void paramsWordsReachTheLaunch();
    void pluginFilesAreCut();
    void runToolByNumber_data();
    void runToolByNumber();
    void batchToolsAndCompressName();
    void launchAppRoutesByType();
    void commandsAndTheirStates();
    void commandSlots();
    void appCenterIsSpaced();
    void shortcutsOnTheView();
    void saveAsThroughTheAddOn();
    void saveAsTwiceWithTheAddOnsOwnDialog();

private:
    // Installed as the global store by address, so it has to stay alive until cleanupTestCase()
    // takes it out again.
    platform::FakeSettingsStore m_suiteSettings;
    // Stands for the suite's install folder. It is deleted from disk together with the test
    // object, along with the add-on copied into it.
    QTemporaryDir m_installRoot;

    // The save-as add-on installed in the test's install tree as the plug-in store installs it:
    // a new file in place of the old one, never a rewrite of a library that may be loaded. The
    // plug-in's folder, or an empty text.
    QString installAddOn()
    {
        // The add-on's place is fixed relative to the install root: corebin/addons, then a folder
        // with the plug-in's name. photoToolLibraryPath() is expected to find it there.
        const QString addons
            = QDir(m_installRoot.path()).filePath(QStringLiteral("corebin/addons"));
        const QString folder = QDir(addons).filePath(QStringLiteral("Quorntool"));
        const QString installed = QDir(folder).filePath(QStringLiteral("libQuorntool.so"));
        QFile library(QStringLiteral(PHOTO_QUORNTOOL));
        // The built library is opened before the old copy is removed, so a failure here leaves an
        // earlier installation as it was.
        if (!library.open(QIODevice::ReadOnly))
            return QString();
        // On Unix, removing the name leaves the old file's content in place for a process that has
        // it loaded, and the new copy becomes a separate file. On the first call there is nothing
        // to remove and the result does not matter.
        QFile::remove(installed);
        PluginFixture addOn;
        addOn.name = QStringLiteral("Quorntool");
        addOn.files.insert(QStringLiteral("libQuorntool.so"), library.readAll());
        addOn.writeInto(addons);
        // Set after writing, because the fixture creates the file anew and the permissions belong
        // to the new file.
        QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }
};

void LaunchingTest::initTestCase()
{
    // One install root for the whole run: the program keeps it once read.
    platform::SettingsStore::setInstance(&m_suiteSettings);
    // The store has to be the global one and hold this value before anything asks for the install
    // root, as the first answer is kept.
    m_suiteSettings.setValue(platform::SettingsScope::User,
                             QStringLiteral("6.0/Common/InstallRoot"), m_installRoot.path());
    // Also makes the first read happen here, which fixes the root for all the tests that follow.
    QCOMPARE(zevaziInstallRoot(), m_installRoot.path());
}

void LaunchingTest::cleanupTestCase()
{
    // Takes the pointer out while the member it refers to still exists.
    platform::SettingsStore::setInstance(nullptr);
}

void LaunchingTest::photoToolLine_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("savePath");
    QTest::addColumn<bool>("started");
    QTest::newRow("viewer") << "photo"
                            << "/pics/a b.jpg"
                            << "" << true;
    QTest::newRow("convert") << "photoconvert"
                             << "/pics/a.png"
                             << "/pics" << true;
    // Without a file the tool still starts, and the line keeps an empty last element, so the
    // number of arguments does not change.
    QTest::newRow("empty file") << "settingsdialog"
                                << ""
                                << "" << true;
    // A file name that looks like a switch has to arrive unchanged as the last element, after the
    // real -module argument.
    QTest::newRow("switch-like name") << "photo"
                                      << "-module=evil"
                                      << "" << true;
    // A bare number in place of a path names a cloud picture. There is no local file to hand to a
    // tool, so nothing may start.
    QTest::newRow("cloud id") << "photo"
                              << "12345"
                              << "" << false;
}

void LaunchingTest::photoToolLine()
{
    QFETCH(QString, module);
    QFETCH(QString, file);
    QFETCH(QString, savePath);
    QFETCH(bool, started);
    ControlWorld world;
    world.control->launchPhotoTool(module, file, savePath);
    // Checked before first() is used below, which needs a list that is not empty.
    QCOMPARE(world.starts.starts.size(), started ? 1 : 0);
    if (!started)
        return;
    const RecordingStarts::Start &start = world.starts.starts.first();
    QCOMPARE(start.how, QStringLiteral("detached"));
    QCOMPARE(start.program, pixgateLauncherPath());
    // The whole list is compared, so order counts as well as content. The time is a fixed text, so
    // the control has to take it from the world's clock and not from the system's.
    QCOMPARE(start.arguments,
             QStringList({ "/photo", "-src=photo_multi", "-module=" + module, "-time=09:05:07",
                           "/save_path=" + savePath, file }));
}

void LaunchingTest::commonPluginLine_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("middle");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("token");
    // Params are split at single spaces and empty parts are kept: "-m=1  /x" has two spaces and
    // becomes "-m=1", "" and "/x". The source follows as its own argument.
    QTest::newRow("params and files")
        << "-m=1  /x"
        << "menu" << QStringList { "/a.jpg", "/b.jpg" }
        << QStringList { "-m=1", "", "/x", "-src=menu" } << "/a.jpg|/b.jpg" << true;
    // Splitting an empty text still gives one empty element, which stays in the line. An empty
    // source, in contrast, adds no -src argument at all.
    QTest::newRow("empty params") << ""
                                  << "" << QStringList { "/a.jpg" } << QStringList { "" }
                                  << "/a.jpg" << true;
    // With no files there is nothing to exchange, so the token is left out, but the empty file
    // list still takes the last place.
    QTest::newRow("no files") << "-m=1"
                              << "menu" << QStringList() << QStringList { "-m=1", "-src=menu" }
                              << "" << false;
    // The quote and the space do no harm in this form because the file list is an argument of its
    // own and is not quoted again. The launcher line treats the same kind of name differently.
    QTest::newRow("quote in a name")
        << ""
        << "" << QStringList { "/a\" /x=1.jpg" } << QStringList { "" } << "/a\" /x=1.jpg" << true;
}

void LaunchingTest::commonPluginLine()
{
    QFETCH(QString, params);
    QFETCH(QString, source);
    QFETCH(QStringList, files);
    QFETCH(QStringList, middle);
    QFETCH(QString, last);
    QFETCH(bool, token);
    ControlWorld world;
    QVERIFY(world.control->openCommonPlugin(pluginEntry(QStringLiteral("tool"), params), source,
                                            files.join(QLatin1Char('|'))));
    QCOMPARE(world.starts.starts.size(), 1);
    const RecordingStarts::Start &start = world.starts.starts.first();
    QCOMPARE(start.how, QStringLiteral("create"));
    QCOMPARE(start.workingFolder, QStringLiteral("/"));
    QCOMPARE(start.program, QDir(hostExecutableDir()).filePath(QStringLiteral("pixgate")));
    // The plug-in is not installed: its library path is empty, still one element.
    QStringList expected
        = QStringList { "Run", "" } + middle + QStringList { "-time=09:05:07", "-aipictype=null" };
    QStringList arguments = start.arguments;
    // The token changes from run to run, so it is checked by what it gives back and then taken out
    // before the rest is compared. It sits just before the file list, at size - 2.
    if (token) {
        const QString tokenArgument = arguments.value(arguments.size() - 2);
        QVERIFY(tokenArgument.startsWith(QStringLiteral("-photo_token=")));
        QString handed;
        // "-photo_token=" is 13 characters long, so mid(13) is the bare token. A newly made
        // exchange object can read it, which shows that the token does not depend on the object
        // that created it.
        QVERIFY(PvIpcCExchange().readToken(tokenArgument.mid(13), &handed));
        QCOMPARE(handed, files.join(QLatin1Char('|')));
        arguments.removeAt(arguments.size() - 2);
    }
    QCOMPARE(arguments, expected + QStringList { last });
}

void LaunchingTest::commonPluginRetriesDetached()
{
    ControlWorld world;
    world.starts.failCreate = true;
    QVERIFY(world.control->openCommonPlugin(pluginEntry(QStringLiteral("tool")), QString(),
                                            QStringLiteral("/a.jpg")));
    // The failed attempt is recorded too: entry 0 is the "create" start that was refused and entry
    // 1 the detached one.
    QCOMPARE(world.starts.starts.size(), 2);
    QCOMPARE(world.starts.starts.at(1).how, QStringLiteral("detached"));
    // The second attempt reuses the finished line, token and time included, and does not build a
    // new one.
    QCOMPARE(world.starts.starts.at(1).arguments, world.starts.starts.at(0).arguments);
    // Now both ways of starting fail, and only then does the call report failure.
    world.starts.failDetached = true;
    QVERIFY(!world.control->openCommonPlugin(pluginEntry(QStringLiteral("tool")), QString(),
                                             QStringLiteral("/a.jpg")));
}

void LaunchingTest::launcherLine_data()
{
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("appParams");
    QTest::newRow("files and token") << "tool"
                                     << "/a|/b"
                                     << "T"
                                     << ""
                                     << "\"/file=/a|/b\" /photo_token=T /useskin=photo";
    QTest::newRow("no token") << "tool"
                              << "/a"
                              << ""
                              << "edit"
                              << "\"/file=/a\" /action=edit /useskin=photo";
    // An ordinary app gets its file part even when the list is empty, unlike the mini-program in
    // the next row.
    QTest::newRow("empty list") << "tool"
                                << ""
                                << ""
                                << ""
                                << "\"/file=\" /useskin=photo";
    // The file part is dropped altogether for this app, and the blank that separates it from the
    // next word remains at the front.
    QTest::newRow("mini-program, empty list") << PImageControl::kMiniProgramAppId << ""
                                              << ""
                                              << ""
                                              << " /useskin=photo";
    // The CAD app gets drawings only, and the ending is compared without regard to case: /c.DXF
    // stays and /b.jpg goes.
    QTest::newRow("cad files") << "cadedit"
                               << "/a.dwg|/b.jpg|/c.DXF"
                               << ""
                               << ""
                               << "\"/file=/a.dwg|/c.DXF\" /useskin=photo";
    // Neither GIF passes this app's filter. Once the list is empty the file part disappears, where
    // "tool" would have kept an empty one.
    QTest::newRow("picture-only, gifs") << PImageControl::kPictureOnlyAppId << "/a.gif|/b.GIF"
                                        << ""
                                        << ""
                                        << " /useskin=photo";
    // The filter works per file: /x.JPG is kept despite its capitals and /y.bmp is dropped, so one
    // unsuitable file does not empty the list.
    QTest::newRow("picture-only, mixed") << PImageControl::kPictureOnlyAppId << "/x.JPG|/y.bmp"
                                         << ""
                                         << ""
                                         << "\"/file=/x.JPG\" /useskin=photo";
    // The list stands between quotes inside one text here. The quote in the first name would end
    // that part early and turn /evil=1.jpg into a word of its own, so the whole name is dropped
    // and only /b.jpg goes.
    QTest::newRow("quote in a name") << "tool"
                                     << "/a\" /evil=1.jpg|/b.jpg"
                                     << "T"
                                     << ""
                                     << "\"/file=/b.jpg\" /photo_token=T /useskin=photo";
}

void LaunchingTest::launcherLine()
{
    QFETCH(QString, appId);
    QFETCH(QString, files);
    QFETCH(QString, token);
    QFETCH(QString, action);
    QFETCH(QString, appParams);
    ControlWorld world;
    QVariantMap launch { { "appId", appId }, { "src", "menu" }, { "file", files } };
    // Token and action are added only when the row has them, because a missing key and an empty
    // value are different inputs.
    if (!token.isEmpty())
        launch.insert(QStringLiteral("photo_token"), token);
    if (!action.isEmpty())
        launch.insert(QStringLiteral("action"), action);
    QVERIFY(world.control->startOvraPluginByLauncher(launch));
    QCOMPARE(world.starts.starts.size(), 1);
    const RecordingStarts::Start &start = world.starts.starts.first();
    QCOMPARE(start.program, suiteLauncherPath());
    // Checked first, since at(6) below needs seven arguments. The app's own parameters are packed
    // into the last one whatever their number.
    QCOMPARE(start.arguments.size(), 7);
    QCOMPARE(start.arguments.mid(0, 6),
             QStringList({ "Run", "/InstanceId=ZeruVodovIru", "ovracloudsvrimp.dll", "/run_app",
                           "/app_id=" + appId, "/src=photo_menu" }));
    QVERIFY(start.arguments.at(6).startsWith(QStringLiteral("/app_params=")));
    QCOMPARE(appParamsOf(start), appParams);
    // A start is reported twice, once as an attempt and once with its result. The result text ends
    // in a blank because the reason after the 1 is empty on success.
    QVERIFY(world.peers.calls.contains(QStringLiteral("runStart %1 menu zoalaunch").arg(appId)));
    QVERIFY(
        world.peers.calls.contains(QStringLiteral("runResult %1 menu zoalaunch 1 ").arg(appId)));
}

void LaunchingTest::appManagerParameters_data()
{
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("plain") << "tool"
                           << "/a|/b"
                           << QVariantMap { { "file", "/a|/b" }, { "useskin", "photo" } };
    QTest::newRow("cad") << "cadedit"
                         << "/a.dwg|/b.jpg|/c.DXF"
                         << QVariantMap { { "file", "/a.dwg|/c.DXF" }, { "useskin", "photo" } };
    // This app receives its document under a key of its own and gets no "file" entry.
    QTest::newRow("mini-program") << PImageControl::kMiniProgramAppId << "/d.docx"
                                  << QVariantMap { { "miniprogramInputDocumentPath", "/d.docx" },
                                                   { "useskin", "photo" } };
}

void LaunchingTest::appManagerParameters()
{
    QFETCH(QString, appId);
    QFETCH(QString, files);
    QFETCH(QVariantMap, expected);
    ControlWorld world;
    QCOMPARE(world.control->appMgrParams({ { "appId", appId }, { "file", files } }), expected);
    // Action and token are passed through under their own names, on top of the same base map, and
    // do not alter the entries checked before.
    QVariantMap withExtras = expected;
    withExtras.insert(QStringLiteral("action"), QStringLiteral("go"));
    withExtras.insert(QStringLiteral("photo_token"), QStringLiteral("T"));
    QCOMPARE(
        world.control->appMgrParams(
            { { "appId", appId }, { "file", files }, { "action", "go" }, { "photo_token", "T" } }),
        withExtras);
}

void LaunchingTest::appManagerFailures_data()
{
    // Number of the check that fails: 0 leaves the manager out, 1 to 4 stop at a step before the
    // run, and 5 lets the run itself be refused.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("initialised");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("code");
    QTest::newRow("no manager") << 0 << "Get appMgr failed. errorCode: 0." << false << false << 0;
    // The fake is loaded in this row, yet false is expected: the checks stop at the first failure,
    // so the loaded state is never reached.
    QTest::newRow("not initialised")
        << 1 << "AppMgr has not finished init. errorCode: 7." << false << false << 7;
    QTest::newRow("not loaded") << 2 << "AppMgr has not finished loading. errorCode: 7." << true
                                << false << 7;
    QTest::newRow("unknown app") << 3 << "Get app failed. errorCode: 7." << true << true << 7;
    QTest::newRow("no runner") << 4 << "Get appRunner failed. errorCode: 7." << true << true << 7;
    // A refused run has no message of its own, so the reason begins with the blank before
    // "errorCode".
    QTest::newRow("run refused") << 5 << " errorCode: 7." << true << true << 7;
}

void LaunchingTest::appManagerFailures()
{
    QFETCH(int, failAt);
    QFETCH(QString, reason);
    QFETCH(bool, initialised);
    QFETCH(bool, loaded);
    QFETCH(int, code);
    FakeAppMgr manager;
    // Exactly one flag is false for failAt 1 to 5. With 2, for example, the manager is initialised
    // but not loaded, and the signal has to carry true, false and 7.
    manager.inited = failAt != 1;
    manager.loaded = failAt != 2;
    manager.knowsApp = failAt != 3;
    manager.hasRunner = failAt != 4;
    manager.accepts = failAt != 5;
    ControlWorld world(
        [&](ControlServices &services) { services.appManager = failAt == 0 ? nullptr : &manager; });
    // The spy is connected before the launch, because the signal is sent during the call and would
    // be missed afterwards.
    QSignalSpy failed(world.control.get(), &PImageControl::sigAppStartFailed);
    // Through the plug-in start: the app manager first, then the launcher.
    QVERIFY(world.control->launchPluginApp(pluginEntry(QStringLiteral("tool")),
                                           QStringLiteral("menu"), QStringLiteral("/a.jpg")));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), QVariantList({ initialised, loaded, code }));
    QVERIFY(world.peers.calls.contains("runResult tool menu zoalite 0 " + reason));
    // The launch as a whole still succeeds: after the app manager has failed, the launcher is
    // started once in its place.
    QCOMPARE(world.starts.starts.size(), 1);
    QCOMPARE(world.starts.starts.first().program, suiteLauncherPath());
}

void LaunchingTest::appManagerRun()
{
    FakeAppMgr manager;
    ControlWorld world([&](ControlServices &services) { services.appManager = &manager; });
    QSignalSpy failed(world.control.get(), &PImageControl::sigAppStartFailed);
    QVERIFY(world.control->launchPluginApp(pluginEntry(QStringLiteral("tool")),
                                           QStringLiteral("menu"),
                                           QStringLiteral("/a.jpg|/b.jpg")));
    QVERIFY(failed.isEmpty());
    // A run accepted by the app manager ends the launch. A process started as well would open the
    // tool twice.
    QVERIFY(world.starts.starts.isEmpty());
    QCOMPARE(manager.ranApp, QStringLiteral("tool"));
    // The source is given as "menu" and gets the "photo_" prefix on the way, just as in the
    // launcher's /src argument.
    QCOMPARE(manager.ranContext->source(), QStringLiteral("photo_menu"));
    QCOMPARE(manager.ranContext->runMode(), 2);
    const QVariantMap params = manager.ranContext->params();
    QCOMPARE(params.value("file").toString(), QStringLiteral("/a.jpg|/b.jpg"));
    QString handed;
    // The token here is the bare value from the map, so no prefix has to be cut off before it is
    // read.
    QVERIFY(PvIpcCExchange().readToken(params.value("photo_token").toString(), &handed));
    QCOMPARE(handed, QStringLiteral("/a.jpg|/b.jpg"));
    QVERIFY(world.peers.calls.contains(QStringLiteral("runResult tool menu zoalite 1 ")));
}

void LaunchingTest::paramsWordsReachTheLaunch()
{
    FakeAppMgr manager;
    ControlWorld world([&](ControlServices &services) { services.appManager = &manager; });
    // "-action=one" and "/action=two": the later wins; "action=x" and "-=1" add nothing.
    world.control->launchPluginApp(
        pluginEntry(QStringLiteral("tool"), QStringLiteral("-action=one action=x /action=two -=1")),
        QStringLiteral("menu"), QString());
    const QVariantMap params = manager.ranContext->params();
    QCOMPARE(params.value("action").toString(), QStringLiteral("two"));
    // No files were given, so no token is made for them.
    QVERIFY(!params.contains(QStringLiteral("photo_token")));
    QCOMPARE(params.value("file").toString(), QString());
}

void LaunchingTest::pluginFilesAreCut()
{
    ControlWorld world;
    PhotoAppInfo entry = pluginEntry(PImageControl::kDesignServiceAppIds.first());
    QStringList paths = numberedPaths(30);
    // An empty entry in the middle of the list shows whether the limit counts places or usable
    // paths.
    paths[3].clear();
    QVERIFY(world.control->launchWithFileLimit(entry, QStringLiteral("menu"),
                                               paths.join(QLatin1Char('|'))));
    QCOMPARE(world.starts.starts.size(), 1);
    // The first 21 places go, /p/0.jpg to /p/20.jpg, with the empty one still between /p/2.jpg and
    // /p/4.jpg. It counts towards the limit and is not filled up from the rest.
    QCOMPARE(world.starts.starts.first().arguments.last(), paths.mid(0, 21).join(QLatin1Char('|')));
    QCOMPARE(PImageControl::firstItems(paths, 21).size(), 21);
    // A list shorter than the limit comes back whole and is not padded.
    QCOMPARE(PImageControl::firstItems(paths.mid(0, 5), 21).size(), 5);
}

void LaunchingTest::runToolByNumber_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QString>("event");
    // Copy and delete are passed to the host as plain actions and leave no click report, hence the
    // empty event.
    QTest::newRow("copy") << 0 << 1 << QStringList { "action 0" } << "";
    QTest::newRow("delete") << 4 << 1 << QStringList { "action 4" } << "";
    QTest::newRow("5") << 5 << 1 << QStringList() << "";
    QTest::newRow("13") << 13 << 1 << QStringList() << "";
    QTest::newRow("crop") << 6 << 2 << QStringList { "tool Crop album_keyboard" }
                          << "click shortcut,applist/crop,null,null,null,null,null,null";
    // The number of selected pictures picks the tool: one opens the single resize tool and two
    // open the batch one, while both report the same click.
    QTest::newRow("resize one") << 7 << 1 << QStringList { "tool Pic Resize2 album_keyboard" }
                                << "click shortcut,applist/resize,null,null,null,null,null,null";
    QTest::newRow("resize several")
        << 7 << 2 << QStringList { "tool Batch Resize album_keyboard" }
        << "click shortcut,applist/resize,null,null,null,null,null,null";
    // A single picture is renamed by the host itself, so the report says "rename" and not
    // "applist/rename" as it does for the batch tool.
    QTest::newRow("rename one") << 10 << 1 << QStringList { "rename 1" }
                                << "click shortcut,rename,null,null,null,null,null,null";
    QTest::newRow("rename several")
        << 10 << 2 << QStringList { "tool Batch Rename album_keyboard" }
        << "click shortcut,applist/rename,null,null,null,null,null,null";
}

void LaunchingTest::runToolByNumber()
{
    QFETCH(int, tool);
    QFETCH(int, selected);
    QFETCH(QStringList, hostCalls);
    QFETCH(QString, event);
    QTemporaryDir folder;
    // Declared before the world because the factory below refers to both. Locals are destroyed in
    // reverse order, so they outlive the control that may still use them.
    ImageFormats formats;
    platform::LinkedPhotoKitLibrary photoKit;
    ControlWorld world([&](ControlServices &services) {
        services.makePicture = [&](const QString &path) {
            return createImageWrapper(ImageServices(formats, photoKit), path, true, 0);
        };
    });
    QWidget window;
    world.host.window = &window;
    for (int i = 0; i < selected; ++i) {
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(i));
        // Real files are needed because the factory opens them as pictures. Only the format
        // matters, not what the pixels show.
        QImage(2, 2, QImage::Format_RGB32).save(path);
        world.host.selection << path;
    }
    world.control->runTool(tool);
    QCOMPARE(world.host.calls, hostCalls);
    // Peers records other reports as well, so only the lines that begin with "click" are compared.
    const QStringList clicks = world.peers.calls.filter(QRegularExpression("^click "));
    QCOMPARE(clicks, event.isEmpty() ? QStringList() : QStringList { event });

    // Without a window, or for a rename inside a cloud album, nothing runs.
    world.host.calls.clear();
    world.host.window = nullptr;
    world.control->runTool(tool);
    QVERIFY(world.host.calls.isEmpty());
    // The window is put back first; otherwise the missing window alone would explain why nothing
    // runs.
    if (tool == 10 && selected == 1) {
        world.host.window = &window;
        world.host.albumId = 4;
        world.control->runTool(tool);
        QVERIFY(world.host.calls.isEmpty());
    }
}

void LaunchingTest::batchToolsAndCompressName()
{
    ControlWorld world;
    // A number without a batch tool is refused before anything is reported, so the list of calls
    // has to be still empty after both tries.
    QVERIFY(!world.control->openBatchTool(7));
    QVERIFY(!world.control->openBatchTool(3));
    QVERIFY(world.peers.calls.isEmpty());
    QVERIFY(world.control->openBatchTool(1));
    QCOMPARE(world.peers.calls.filter(QRegularExpression("^click ")),
             QStringList { "click subfunc,applist/rename,null,null,null,null,null,null" });
    QVERIFY(world.peers.calls.contains(QStringLiteral("perf photo openPluginFunc Batch Rename")));
    // No app manager: the launcher starts the plug-in.
    QCOMPARE(world.starts.starts.size(), 1);
    QVERIFY(world.starts.starts.first().arguments.contains("/app_id=quornrename"));

    // The name depends on three things in turn: there is a manager, it is loaded, and it knows the
    // batch app. If one of them is missing, the single-picture tool is used.
    QCOMPARE(world.control->compressToolName(), QStringLiteral("Pic Compress"));
    FakeAppMgr manager;
    ControlWorld withManager([&](ControlServices &services) { services.appManager = &manager; });
    QCOMPARE(withManager.control->compressToolName(), QStringLiteral("Pic Compress"));
    // The app becomes known while the control is alive and the next call gives the other name, so
    // the answer is worked out each time and not kept.
    manager.apps << QStringLiteral("photobatchcompress");
    QCOMPARE(withManager.control->compressToolName(), QStringLiteral("Batch PicCompress"));
    manager.loaded = false;
    QCOMPARE(withManager.control->compressToolName(), QStringLiteral("Pic Compress"));
}

void LaunchingTest::launchAppRoutesByType()
{
    int dialogs = 0;
    ControlWorld world([&](ControlServices &services) {
        services.makeDetailsDialog = [&](QWidget *) {
            ++dialogs;
            return new QWidget;
        };
    });
    PhotoAppInfo internal;
    internal.type = QStringLiteral("internalApp");
    // For an internal entry the params hold the name of a command, which is looked up and
    // triggered.
    internal.params = QStringLiteral("PicConvert");
    world.control->launchApp(internal, QStringLiteral("menu"), { "/p/a.jpg", "/p/b.jpg" }, 0);
    QCOMPARE(world.starts.starts.size(), 1);
    QCOMPARE(world.starts.starts.first().arguments.mid(2, 1),
             QStringList { "-module=photoconvert" });
    // Two files were given, but only the first reaches the tool, and its folder /p becomes the
    // save path.
    QCOMPARE(world.starts.starts.first().arguments.mid(4),
             QStringList({ "/save_path=/p", "/p/a.jpg" }));
    // The files went with the trigger only.
    QVERIFY(
        !world.control->commandByName(QStringLiteral("PicConvert"))->property("files").isValid());

    PhotoAppInfo plugin;
    plugin.name = QStringLiteral("Batch Convert");
    plugin.type = QStringLiteral("pluginApp");
    // A name that must not reach the launch. If it did, /app_id=stale would appear in place of the
    // id from the app list.
    plugin.pluginName = QStringLiteral("stale");
    world.control->launchApp(plugin, QStringLiteral("menu"), { "/p/a.jpg" }, 0);
    // The entry is taken fresh from the app list by its name.
    QCOMPARE(world.starts.starts.size(), 2);
    QVERIFY(world.starts.starts.at(1).arguments.contains("/app_id=quornconvert"));

    PhotoAppInfo other = plugin;
    // A type without a route of its own starts nothing, even though the rest of the entry is
    // valid.
    other.type = QStringLiteral("webApp");
    world.control->launchApp(other, QStringLiteral("menu"), { "/p/a.jpg" }, 0);
    QCOMPARE(world.starts.starts.size(), 2);
    // A plug-in entry behind an app-info button opens the same way.
    world.control->runAppInfoEntry(plugin, QStringLiteral("info"), 2, QStringLiteral("/p/a.jpg"));
    QCOMPARE(world.starts.starts.size(), 3);
}

void LaunchingTest::commandsAndTheirStates()
{
    ControlWorld world;
    // Pairs of command id and expected enabled state in a newly built control.
    const QList<QPair<int, bool>> states {
        { 5, true },  { 6, false }, { 13, false }, { 17, false }, { 18, true },
        { 20, true }, { 21, true }, { 22, true },  { 23, true },  { 24, true },
        { 1, true },  { 65, true }, { 27, false }, { 48, true },  { 77, true },
        { 56, true }, { 57, true }, { 60, true },  { 83, true },
    };
    for (const auto &[id, enabled] : states) {
        PCommand *command = world.control->commandById(id);
        // Stops with the id in the message if the command is missing, before the pointer is used
        // below.
        QVERIFY2(command, qPrintable(QString::number(id)));
        QCOMPARE(command->isEnabled(), enabled);
        // As children of the control, the commands are deleted along with it and must not be
        // deleted elsewhere.
        QCOMPARE(command->parent(), world.control.get());
    }
    QVERIFY(!world.control->commandById(5)->isChecked());
}

void LaunchingTest::commandSlots()
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("a.png"));
    QImage(2, 2, QImage::Format_RGB32).save(picture);
    ImageFormats formats;
    platform::LinkedPhotoKitLibrary photoKit;
    ControlWorld world([&](ControlServices &services) {
        services.makePicture = [&](const QString &path) {
            return createImageWrapper(ImageServices(formats, photoKit), path, true, 0);
        };
    });
    PMultiControl &control = *world.control;
    FakeControlHost &host = world.host;

    // A cloud picture has no path to open, so triggerOpenImagePath() does nothing, while
    // triggerExploreTo() leaves the decision to the host and passes the number on.
    host.selection = QStringList { QStringLiteral("12345") };
    control.triggerOpenImagePath(true);
    QVERIFY(host.calls.isEmpty());
    control.triggerExploreTo(true);
    QCOMPARE(host.calls, QStringList { "reveal 12345" });

    host.calls.clear();
    host.selection = QStringList { picture };
    control.triggerOpenImagePath(true);
    control.triggerSetWallpaperKeepAspect(true);
    control.triggerCopy(true);
    control.triggerPrint(true);
    control.triggerRename(true);
    QCOMPARE(host.calls,
             QStringList({ "reveal " + picture, "wallpaper 3", "copy 0", "print", "rename 1" }));

    host.calls.clear();
    control.triggerPCmdSetDefault(true);
    // Read back through a new PluginSettings on the same store, which shows that the switch was
    // written to the store and not just kept in the control.
    QVERIFY(PluginSettings(world.store)
                .groupValue(QStringLiteral("asso"), QStringLiteral("assoProtectSwitch"))
                .toBool());
    QVERIFY(world.peers.calls.contains("survey initiative_dropdown_option 1"));
    QVERIFY(world.peers.calls.contains("applyFileAssociation 1 initiative_dropdown_option 0"));
    QCOMPARE(host.calls,
             QStringList { "tip 5 Set as default program and enabled protection 1500 500" });

    host.calls.clear();
    control.triggerDesktopShortCut(true);
    QCOMPARE(host.calls, QStringList({ "shortcut", "tip 5 Desktop shortcut added 1500 500" }));

    host.calls.clear();
    host.chosenFile = picture;
    control.triggerOpenFile(true);
    // Exactly one call: choosing a file goes straight on to the start and asks the host for
    // nothing more.
    QCOMPARE(host.calls.size(), 1);
    QVERIFY(host.calls.first().startsWith(QStringLiteral("choose Open File")));
    // The remembered folder is compared in canonical form, since the temporary folder may be
    // reached through a symbolic link.
    QCOMPARE(world.settings.mruPath(), QFileInfo(folder.path()).canonicalFilePath());
    QCOMPARE(world.starts.starts.last().arguments.last(), picture);

    world.starts.starts.clear();
    control.triggerPicReduce(true);
    QCOMPARE(world.starts.starts.first().arguments.mid(2, 1),
             QStringList { "-module=photocompress" });
    // The count stays at the 1 left by the start above: a cloud picture is not sent to the
    // compress tool.
    host.selection = QStringList { QStringLiteral("12345") };
    control.triggerPicReduce(true);
    QCOMPARE(world.starts.starts.size(), 1);

    // Nothing selected: the picture commands have no picture.
    host.calls.clear();
    host.selection.clear();
    control.triggerCopy(true);
    control.triggerSetWallpaperCenter(true);
    control.triggerExploreTo(true);
    // Only copy reaches the host, which is left to deal with the empty selection. Wallpaper and
    // explore need a picture and stop before calling it.
    QCOMPARE(host.calls, QStringList { "copy 0" });
}

void LaunchingTest::appCenterIsSpaced()
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("a.png"));
    QImage(2, 2, QImage::Format_RGB32).save(picture);
    ControlWorld world;
    world.host.selection = QStringList { picture };
    world.control->triggerPicAppCenter(true);
    // The world's clock is moved by hand, so no real time passes. At 999 ms after the first start
    // the second trigger is dropped without a trace.
    world.now = world.now.addMSecs(999);
    world.control->triggerPicAppCenter(true);
    QCOMPARE(world.starts.starts.size(), 1);
    QCOMPARE(world.starts.starts.first().arguments.mid(2, 1), QStringList { "-module=appcenter" });
    // Now 1999 ms have passed since the start that went through, and the trigger works again.
    world.now = world.now.addMSecs(1000);
    world.control->triggerPicAppCenter(true);
    QCOMPARE(world.starts.starts.size(), 2);
    // Only an existing regular file goes.
    world.now = world.now.addMSecs(5000);
    // The clock was moved on by 5 seconds first, so that the spacing cannot be why nothing starts:
    // the folder itself is refused.
    world.host.selection = QStringList { folder.path() };
    world.control->triggerPicAppCenter(true);
    QCOMPARE(world.starts.starts.size(), 2);
}

void LaunchingTest::shortcutsOnTheView()
{
    QTemporaryDir folder;
    ControlWorld world;
    QWidget window;
    window.resize(200, 100);
    world.host.window = &window;
    // The file is never created. These shortcuts pass the path or the tool's name to the host
    // without opening the picture.
    world.host.selection = QStringList { folder.filePath(QStringLiteral("a.png")) };
    world.control->createShortcuts(&window);
    window.show();
    window.activateWindow();
    // Shortcuts fire only in an active window, so keys sent earlier would be lost.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_L);
    QTest::keyClick(&window, Qt::Key_F3);
    QTest::keyClick(&window, Qt::Key_Delete);
    QCOMPARE(world.host.calls,
             QStringList({ "tool Crop album_keyboard", "reveal " + world.host.selection.first(),
                           "tool Convert Format album_keyboard", "action 4" }));
}

void LaunchingTest::saveAsThroughTheAddOn()
{
    const QString folder = installAddOn();
    QVERIFY(!folder.isEmpty());

    QTemporaryDir records;
    const QString record = records.filePath(QStringLiteral("addon.json"));
    // The installed add-on writes the request it receives to the file named here, which lets the
    // test see what crossed the library boundary.
    qputenv("PHOTO_PEER_RECORD", QFile::encodeName(record));
    ControlWorld world;
    QWidget window;
    world.host.window = &window;
    world.host.selection = QStringList { QStringLiteral("/pics/a.jpg") };
    QCOMPARE(world.control->photoToolLibraryPath(),
             QDir(folder).filePath(QStringLiteral("libQuorntool.so")));
    world.control->triggerSaveAs(true);
    QFile written(record);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonObject request = QJsonDocument::fromJson(written.readAll()).object();
    QCOMPARE(request.value("kind").toInt(), 1);
    QCOMPARE(request.value("source").toString(), QStringLiteral("photo_multi"));
    QCOMPARE(request.value("file").toString(), QStringLiteral("/pics/a.jpg"));
    QCOMPARE(request.value("action").toString(), QStringLiteral("SaveImage"));
    QVERIFY(request.value("hasParent").toBool());
    // Removed so that the exists() checks below show whether a new request was written, and not
    // that the old one is still there.
    written.remove();

    // A cloud picture is not saved, and a library that differs from its manifest is not loaded.
    world.host.selection = QStringList { QStringLiteral("12345") };
    world.control->triggerSaveAs(true);
    QVERIFY(!QFile::exists(record));
    QFile tampered(QDir(folder).filePath(QStringLiteral("libQuorntool.so")));
    // One extra byte is enough for the library to differ from its manifest. This damages the
    // installed copy, so a later test has to install it again.
    QVERIFY(tampered.open(QIODevice::Append));
    tampered.write("x");
    tampered.close();
    // Back to the local picture that was saved a moment ago, so only the changed library can be
    // the reason for the refusal.
    world.host.selection = QStringList { QStringLiteral("/pics/a.jpg") };
    world.control->triggerSaveAs(true);
    QVERIFY(!QFile::exists(record));
    qunsetenv("PHOTO_PEER_RECORD");
}

void LaunchingTest::saveAsTwiceWithTheAddOnsOwnDialog()
{
    // Installed afresh, because the test before this one leaves a changed library behind.
    QVERIFY(!installAddOn().isEmpty());
    QTemporaryDir pictures;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(pictures.filePath(QStringLiteral("a.jpg")), "JPG"));

    ControlWorld world;
    QWidget window;
    world.host.window = &window;
    world.host.selection = QStringList { pictures.filePath(QStringLiteral("a.jpg")) };
    // The add-on's answer holds texts of its own; the program keeps using the process after
    // each save, so each copy's result is gone through before the next one.
    for (const QString &name : { QStringLiteral("copy1.jpg"), QStringLiteral("copy2.jpg") }) {
        const QString target = pictures.filePath(name);
        bool answered = false;
        // The timer is set before the save because triggerSaveAs() does not return while the
        // dialog is open. It fires in the dialog's own event loop, when the dialog is the active
        // modal window. Both variables are captured by reference, so it has to fire within this
        // pass.
        QTimer::singleShot(0, [&] { answered = acceptSaveDialog(target); });
        world.control->triggerSaveAs(true);
        QVERIFY(answered);
        // A missing file has size 0 in QFileInfo, so this covers both a copy that was never
        // written and an empty one.
        QVERIFY(QFileInfo(target).size() > 0);
    }
}

// Supplies main() with the application object that the widgets need. The .moc file is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(LaunchingTest)
#include "tst_launching.moc"
