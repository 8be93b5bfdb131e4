/*
 * Tests how the plug-in manager finds, fetches and reports plug-ins, and which application list it
 * works from. Fixtures write packages into two temporary folders: the add-ons folder holds what is
 * installed, the repository what can be fetched. Tests fill these folders, and set the own
 * version, before makeManager builds a manager on them, then follow its requests through signal
 * spies. The app-list package reports on a signal of its own, apart from the other plug-ins. A
 * manager without a store fails a fetch inside the request call, so queue order and timing rules
 * can be checked without an event loop.
 */
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/suite/KPluginLoader.h"
#include "platform/suite/KPluginManager.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/platform/support/PluginFixture.h"
#include "tests/support/FakeSettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A fixed start for the test clock, so that time differences are exact and do not depend on when
// the test runs.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1800000000);

// Builds a minimal app list: { "autoB", "autoA" } becomes
// {"pluginName":"autoB"},{"pluginName":"autoA"}. The entry name goes into both the appCenter data
// and MultiMenuA. Both strings are inserted in one arg() call, so a percent sign in the first is
// not taken for a placeholder. Nothing is escaped, so names must not contain quotes or
// backslashes.
QByteArray appListWith(const QString &entryName, const QStringList &autoPlugins = {})
{
    QString autoArray;
    for (const QString &name : autoPlugins)
        autoArray += QStringLiteral("%1{\"pluginName\":\"%2\"}")
                         .arg(autoArray.isEmpty() ? QString() : QStringLiteral(","), name);
    return QStringLiteral(R"({"version":"5.0","autoPlugin":[%1],
        "appCenter":[{"name":"G","data":[{"name":"%2","type":"pluginApp","pluginName":"x"}]}],
        "MultiMenuA":[{"name":"%2"}]})")
        .arg(autoArray, entryName)
        .toUtf8();
}

// Lists plug-in names in the order reported and keeps repeats, so comparing the whole list also
// catches a second report. It suits either status signal, as both carry a PhotoPluginStatus as
// first argument.
QStringList namesWithStatus(const QSignalSpy &spy, int status)
{
    QStringList names;
    for (const QList<QVariant> &arguments : spy) {
        const auto report = arguments.at(0).value<PhotoPluginStatus>();
        if (report.status == status)
            names << report.pluginName;
    }
    return names;
}

} // namespace

class PluginManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInListWithoutAppListPlugin_data();
    void builtInListWithoutAppListPlugin();
    void installedAppListIsUsed();
    void filePathsArePerFile();
    void dependencyCycleEnds();
    void twoRequestsLoadOnce();
    void localPluginSucceedsAtOnceAndNextStarts();
    void appListFetchReloadsBeforeUpdate();
    void wrongDigestFailsAndKeepsTables();
    void noStoreFailsInQueueOrder();
    void stoppedAcceptsNothing();
    void ownVersionChangeAsksForAppList();
    void automaticPluginsSpacedByTwoHours();
    void automaticPluginsWithBuiltInList();

private:
    // Pass false for a manager that cannot fetch: each fetch then ends as PluginLoadFailed, which
    // shows that a request was made.
    std::unique_ptr<PhotoPluginManager> makeManager(bool withStore = true);
    void installAppList(const QByteArray &document, const QString &version = "2.0");

    // The temporary folder is deleted together with this object, and with it the packages a test
    // wrote.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_addons;
    QString m_repository;
    std::unique_ptr<platform::FakeSettingsStore> m_store;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<KPluginManager> m_pluginStore;
    FakeShell m_shell;
    // Read through the clock given to the manager, so a test can move time forward while the
    // manager exists.
    QDateTime m_now = kNow;
    // Handed over when makeManager runs, so a test has to set it before that call.
    QString m_ownVersion;
};

// Runs before each test function and each data row, so no folder, setting or clock value carries
// over from one to the next.
void PluginManagerTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_addons = m_root->filePath(QStringLiteral("addons"));
    m_repository = m_root->filePath(QStringLiteral("repository"));
    QDir().mkpath(m_addons);
    QDir().mkpath(m_repository);
    m_store = std::make_unique<platform::FakeSettingsStore>();
    m_settings = std::make_unique<PSettings>(*m_store);
    // The shell outlives each test's settings and holds a bare pointer to them, so it is set anew
    // here and cleared in cleanup.
    m_shell.settingsObject = m_settings.get();
    m_shell.appListFolders.clear();
    m_pluginStore = std::make_unique<KPluginManager>(m_addons, m_repository);
    // No pause between copy steps, so fetches end as fast as the event loop turns.
    m_pluginStore->setCopyStepInterval(0);
    m_now = kNow;
    m_ownVersion.clear();
}

void PluginManagerTest::cleanup()
{
    m_shell.settingsObject = nullptr;
}

std::unique_ptr<PhotoPluginManager> PluginManagerTest::makeManager(bool withStore)
{
    PhotoPluginManager::Services services;
    // A null store stands for having nowhere to fetch from; installed packages are still found
    // through addonsFolder.
    services.store = withStore ? m_pluginStore.get() : nullptr;
    services.shell = &m_shell;
    services.addonsFolder = m_addons;
    services.ownVersion = m_ownVersion;
    // Reads m_now at each call instead of copying it, which lets automaticPluginsSpacedByTwoHours
    // shift the time under a living manager.
    services.clock = [this] { return m_now; };
    return std::make_unique<PhotoPluginManager>(services);
}

// Puts an app-list package straight into the add-ons folder, as if it had been fetched earlier.
// The version becomes part of the folder name, as in photoapplist_2.0, and an empty document gives
// an empty cfg file.
void PluginManagerTest::installAppList(const QByteArray &document, const QString &version)
{
    PluginFixture fixture;
    fixture.name = QStringLiteral("photoapplist");
    fixture.version = version;
    fixture.files.insert(QStringLiteral("photoapplist.cfg"), document);
    fixture.files.insert(QStringLiteral("libphotoapplist.so"), "code");
    fixture.writeInto(m_addons, true);
}

// An installed package whose cfg is empty must end the same way as no package at all: with the
// built-in list.
void PluginManagerTest::builtInListWithoutAppListPlugin_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("no plug-in") << false;
    QTest::newRow("empty cfg") << true;
}

void PluginManagerTest::builtInListWithoutAppListPlugin()
{
    QFETCH(bool, emptyFile);
    if (emptyFile)
        installAppList(QByteArray());
    auto manager = makeManager();
    QVERIFY(manager->isBuiltInAppList());
    // The built-in list names what the program looks up.
    for (const char *name :
         { "PhotoPrint", "ErasePen", "Crop", "Pic Resize2", "Batch Resize", "Batch PicCompress",
           "Batch Compress", "Convert Format", "Batch Convert", "Batch Rename", "Batch Cut",
           "Pic to Txt", "Pic to Pdf" })
        QVERIFY2(manager->getAppInfo(QLatin1String(name), nullptr), name);
    QVERIFY(manager->findPluginEntry(QStringLiteral("Quornpdfaicodec"), nullptr));
    QVERIFY(manager->shellExtInfo(QStringLiteral("pixhook"), nullptr));
    QVector<PhotoMenuCfgItem> menu;
    manager->multiMenuAConfig(menu);
    QVERIFY(!menu.isEmpty());
    manager->multiMenuBConfig(menu);
    QVERIFY(!menu.isEmpty());
    // Merely building the manager has to leave these flags in the store; the test calls nothing
    // else that would set them.
    const PluginSettings settings(*m_store);
    QCOMPARE(settings.value(QStringLiteral("enablePhotoPrint")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("enableErasePen")).toBool(), true);
}

void PluginManagerTest::installedAppListIsUsed()
{
    installAppList(appListWith(QStringLiteral("OnlyHere")), QStringLiteral("7.1"));
    auto manager = makeManager();
    QVERIFY(!manager->isBuiltInAppList());
    // The entry is called OnlyHere, so finding it in lower case shows that names are matched
    // without regard to case.
    QVERIFY(manager->getAppInfo(QStringLiteral("onlyhere"), nullptr));
    // An installed list replaces the built-in one; the two are not merged.
    QVERIFY(!manager->getAppInfo(QStringLiteral("PhotoPrint"), nullptr));
    QCOMPARE(manager->appListPackageVersion(), QStringLiteral("7.1"));
    // One entry means the shell was told the folder exactly once.
    QCOMPARE(m_shell.appListFolders,
             QStringList { QDir(m_addons).filePath(QStringLiteral("photoapplist_7.1")) });
    // The flag follows the list in use: this one has no PhotoPrint, so it reads false, where the
    // built-in list gives true.
    QCOMPARE(PluginSettings(*m_store).value(QStringLiteral("enablePhotoPrint")).toBool(), false);
}

void PluginManagerTest::filePathsArePerFile()
{
    installAppList(appListWith(QStringLiteral("A")));
    auto manager = makeManager();
    const QString folder = QDir(m_addons).filePath(QStringLiteral("photoapplist_2.0"));
    // The path leads into the versioned folder of the installed package, not to the add-ons folder
    // itself.
    QCOMPARE(
        manager->pluginFilePath(QStringLiteral("photoapplist"), QStringLiteral("photoapplist.cfg")),
        QDir(folder).filePath(QStringLiteral("photoapplist.cfg")));
    QCOMPARE(manager->pluginDllPath(QStringLiteral("photoapplist")),
             QDir(folder).filePath(QStringLiteral("libphotoapplist.so")));
    // A file the package lacks gives an empty path, not one joined from folder and name, so
    // callers can test for empty. An unknown plug-in is treated the same way.
    QVERIFY(manager->pluginFilePath(QStringLiteral("photoapplist"), QStringLiteral("absent"))
                .isEmpty());
    QVERIFY(manager->pluginDllPath(QStringLiteral("unknown")).isEmpty());
}

void PluginManagerTest::dependencyCycleEnds()
{
    // a and b name each other, b and c do too, and a also names itself. The walk must stop at
    // names it has already met. The empty piece between the two semicolons in "c;;a" must not turn
    // into a dependency.
    for (const auto &[name, dependencies] : { std::pair<QString, QString> { "a", "b;a" },
                                              { "b", "c;;a" },
                                              { "c", "b;d" },
                                              { "d", "" } }) {
        PluginFixture fixture;
        fixture.name = name;
        fixture.dependencies = dependencies;
        fixture.writeInto(m_addons);
    }
    auto manager = makeManager();
    QStringList dependencies = manager->pluginDependencies(QStringLiteral("a"));
    // Sorted because the order of the result is not what is being tested.
    dependencies.sort();
    // From a the walk reaches b, then c through b, then d through c. The plug-in asked about is
    // left out, although it is in its own list.
    QCOMPARE(dependencies, QStringList({ "b", "c", "d" }));
    dependencies = manager->pluginDependencies(QStringLiteral("c"));
    dependencies.sort();
    // From c it reaches b and d directly and a through b, again without c itself.
    QCOMPARE(dependencies, QStringList({ "a", "b", "d" }));
    QVERIFY(manager->pluginDependencies(QStringLiteral("unknown")).isEmpty());
}

void PluginManagerTest::twoRequestsLoadOnce()
{
    PluginFixture tool;
    tool.name = QStringLiteral("tool");
    tool.files.insert(QStringLiteral("one"), "1");
    tool.files.insert(QStringLiteral("two"), "2");
    tool.writeInto(m_repository);
    auto manager = makeManager();
    QSignalSpy reports(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);
    manager->requestPlugin(QStringLiteral("tool"), true);
    // The second request comes before the event loop has run, while the first is still under way,
    // and must not start another fetch.
    manager->requestPlugin(QStringLiteral("tool"), true);
    QTRY_COMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoaded), QStringList { "tool" });
    // A second fetch would add loading reports of its own, so this exact list rules one out too.
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoading),
             QStringList({ "tool", "tool" }));
    // The package has two files of one byte each, so one of them copied is half the work.
    QCOMPARE(reports.at(0).at(0).value<PhotoPluginStatus>().progress, 50.0);
    const auto loaded = reports.last().at(0).value<PhotoPluginStatus>();
    QCOMPARE(loaded.progress, 100.0);
    // The reported path is the installed copy in the add-ons folder, not the repository it came
    // from.
    QCOMPARE(loaded.pluginPath,
             QDir::toNativeSeparators(QDir(m_addons).filePath(QStringLiteral("tool_1.0.0"))));
    // Once loaded it is local: a new request succeeds at once.
    reports.clear();
    manager->requestPlugin(QStringLiteral("tool"), true);
    // No waiting here: the report has to arrive inside the request call.
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoaded), QStringList { "tool" });
}

void PluginManagerTest::localPluginSucceedsAtOnceAndNextStarts()
{
    PluginFixture remote;
    remote.name = QStringLiteral("remote");
    remote.files.insert(QStringLiteral("r"), "r");
    remote.writeInto(m_repository);
    PluginFixture local;
    local.name = QStringLiteral("local");
    const QString localFolder = local.writeInto(m_addons);
    auto manager = makeManager();
    QSignalSpy reports(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);

    manager->requestPlugin(QStringLiteral("local"), true);
    // Checked without running the event loop, since an installed plug-in needs no fetch and is
    // reported before requestPlugin returns.
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoaded), QStringList { "local" });
    QCOMPARE(reports.last().at(0).value<PhotoPluginStatus>().pluginPath,
             QDir::toNativeSeparators(localFolder));

    reports.clear();
    manager->requestPlugin(QStringLiteral("remote"), true);
    // The local plug-in could be reported at once, but it has to wait its turn behind the fetch
    // that is running.
    manager->requestPlugin(QStringLiteral("local"), true);
    // The wait ends as soon as remote is loaded, so the comparison after it would fail if local
    // needed another turn of the event loop.
    QTRY_VERIFY(namesWithStatus(reports, PhotoPluginStatus::PluginLoaded).contains("remote"));
    // The queued local plug-in was reported in the same call that ended the fetch.
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoaded),
             QStringList({ "remote", "local" }));
}

void PluginManagerTest::appListFetchReloadsBeforeUpdate()
{
    installAppList(appListWith(QStringLiteral("Old")), QStringLiteral("1.0"));
    PluginFixture fresh;
    fresh.name = QStringLiteral("photoapplist");
    fresh.version = QStringLiteral("1.5");
    fresh.files.insert(QStringLiteral("photoapplist.cfg"), appListWith(QStringLiteral("New")));
    fresh.writeInto(m_repository);
    auto manager = makeManager();
    QVERIFY(manager->getAppInfo(QStringLiteral("Old"), nullptr));

    bool newEntryAtUpdate = false;
    // The lookup happens inside the signal, so it shows that the new tables are in place before
    // receivers hear of the update, not just some time later.
    connect(manager.get(), &PhotoPluginManager::plgApplistUpdated, this,
            [&] { newEntryAtUpdate = manager->getAppInfo(QStringLiteral("New"), nullptr); });
    QSignalSpy updated(manager.get(), &PhotoPluginManager::plgApplistUpdated);
    QSignalSpy reports(manager.get(), &PhotoPluginManager::plgApplistStatusChanged);
    QSignalSpy others(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);
    manager->requestPlugin(QStringLiteral("photoapplist"), true);
    QVERIFY(updated.wait(5000));
    QVERIFY(newEntryAtUpdate);
    // The old list is dropped as a whole, and the version changes from 1.0 to 1.5 along with it.
    QVERIFY(!manager->getAppInfo(QStringLiteral("Old"), nullptr));
    QCOMPARE(manager->appListPackageVersion(), QStringLiteral("1.5"));
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoaded),
             QStringList { "photoapplist" });
    // Receivers of the general signal must hear nothing about the app-list package.
    QVERIFY(others.isEmpty());
}

void PluginManagerTest::wrongDigestFailsAndKeepsTables()
{
    installAppList(appListWith(QStringLiteral("Old")), QStringLiteral("1.0"));
    PluginFixture fresh;
    fresh.name = QStringLiteral("photoapplist");
    fresh.version = QStringLiteral("1.5");
    fresh.files.insert(QStringLiteral("photoapplist.cfg"), appListWith(QStringLiteral("New")));
    const QString offered = fresh.writeInto(m_repository);
    // The package is written complete first and its cfg overwritten afterwards, so the content no
    // longer fits the digest recorded for it.
    QFile cfg(QDir(offered).filePath(QStringLiteral("photoapplist.cfg")));
    QVERIFY(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cfg.write(appListWith(QStringLiteral("Injected")));
    // Closing flushes the changed bytes to disk before the manager starts reading the package.
    cfg.close();

    auto manager = makeManager();
    QSignalSpy updated(manager.get(), &PhotoPluginManager::plgApplistUpdated);
    QSignalSpy reports(manager.get(), &PhotoPluginManager::plgApplistStatusChanged);
    manager->requestPlugin(QStringLiteral("photoapplist"), true);
    QTRY_COMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoadFailed),
                 QStringList { "photoapplist" });
    QVERIFY(updated.isEmpty());
    // A failed fetch carries no path, so a receiver cannot go on to use the rejected package.
    QVERIFY(reports.last().at(0).value<PhotoPluginStatus>().pluginPath.isEmpty());
    // The list from version 1.0 stays in use, and neither the altered nor the original content of
    // the offered package reaches the tables.
    QVERIFY(manager->getAppInfo(QStringLiteral("Old"), nullptr));
    QVERIFY(!manager->getAppInfo(QStringLiteral("Injected"), nullptr));
    QVERIFY(!manager->getAppInfo(QStringLiteral("New"), nullptr));
}

void PluginManagerTest::noStoreFailsInQueueOrder()
{
    auto manager = makeManager(false);
    QSignalSpy reports(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);
    // A plug-in asked for by a receiver of a report is queued behind it.
    connect(manager.get(), &PhotoPluginManager::pluginControlStatusChanged, this,
            [&](const PhotoPluginStatus &status) {
                if (status.pluginName == QLatin1String("a"))
                    manager->requestPlugin(QStringLiteral("c"), true);
            });
    manager->requestPlugin(QStringLiteral("a"), true);
    manager->requestPlugin(QStringLiteral("b"), true);
    // The first call reports a, whose receiver asks for c while a is still being reported, so c
    // waits. It is handled before that call returns, and only then is b asked for. The spy was
    // connected before the lambda, so it records a ahead of c.
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoadFailed),
             QStringList({ "a", "c", "b" }));
}

void PluginManagerTest::stoppedAcceptsNothing()
{
    PluginFixture local;
    local.name = QStringLiteral("local");
    local.writeInto(m_addons);
    PluginFixture remote;
    remote.name = QStringLiteral("remote");
    remote.files.insert(QStringLiteral("r"), "r");
    remote.writeInto(m_repository);
    auto manager = makeManager();
    QSignalSpy reports(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);
    manager->requestPlugin(QStringLiteral("remote"), true);
    manager->setStopped(false);
    manager->setStopped(true);
    // The local plug-in would normally be reported within this call, so an empty spy right
    // afterwards shows that the request was ignored.
    manager->requestPlugin(QStringLiteral("local"), true);
    QVERIFY(reports.isEmpty());
    // The fetch that was running is gone with its loader, so it cannot report any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Loaders are children of the manager and are removed by deferred deletion. That event is not
    // delivered while a test function simply runs on, so it is sent explicitly before looking for
    // them.
    QVERIFY(manager->findChildren<KPluginLoader *>().isEmpty());
}

void PluginManagerTest::ownVersionChangeAsksForAppList()
{
    installAppList(appListWith(QStringLiteral("A")));
    // Equal to the own version set next, so the first manager has no reason to ask for the list.
    // The key has to be written exactly as it is spelled here.
    PluginSettings(*m_store).setValue(QStringLiteral("lastPlguinVer"), QStringLiteral("1.0"));
    m_ownVersion = QStringLiteral("1.0");
    {
        auto manager = makeManager(false);
        QSignalSpy connected(manager.get(), &PhotoPluginManager::downloadServerConnected);
        QSignalSpy reports(manager.get(), &PhotoPluginManager::plgApplistStatusChanged);
        manager->start(0);
        // The connected signal comes once, from within start, even though this manager has no
        // store.
        QCOMPARE(connected.size(), 1);
        QVERIFY(reports.isEmpty());
    }
    // Now 1.1 against the stored 1.0. Without a store the request fails at once, and that failure
    // report is the sign that the list was asked for.
    m_ownVersion = QStringLiteral("1.1");
    auto manager = makeManager(false);
    QSignalSpy reports(manager.get(), &PhotoPluginManager::plgApplistStatusChanged);
    manager->start(0);
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoadFailed),
             QStringList { "photoapplist" });
    // Asked once: a second start requests nothing.
    manager->start(0);
    QCOMPARE(reports.size(), 1);
}

void PluginManagerTest::automaticPluginsSpacedByTwoHours()
{
    installAppList(appListWith(QStringLiteral("A"), { "autoB", "autoA" }));
    PluginSettings settings(*m_store);
    // Exactly 7200 seconds before the clock's time, which already counts as two hours gone by: the
    // limit itself is due.
    settings.setValue(QStringLiteral("autoPluginUpdateTime"),
                      QString::number(kNow.toSecsSinceEpoch() - 7200));
    auto manager = makeManager(false);
    QSignalSpy reports(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);

    manager->checkAutoPlugins(true);
    // The document lists autoB first, but the requests come out in name order.
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoadFailed),
             QStringList({ "autoA", "autoB" }));
    // The time is stored although both fetches failed, so failed attempts are spaced out as well.
    QCOMPARE(m_settings->autoPluginUpdateTime(), QString::number(kNow.toSecsSinceEpoch()));

    reports.clear();
    // One second short of two hours after the time just stored, so the forced check asks for
    // nothing.
    m_now = kNow.addSecs(7199);
    manager->checkAutoPlugins(true);
    QVERIFY(reports.isEmpty());

    // A last time in the future is no recent fetch.
    settings.setValue(QStringLiteral("autoPluginUpdateTime"),
                      QString::number(kNow.toSecsSinceEpoch() + 100000));
    // The clock is at kNow + 7199 and the stored time at kNow + 100000, a difference of -92801
    // seconds. Taken as recent, it would block fetches until the clock caught up.
    manager->checkAutoPlugins(true);
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoadFailed),
             QStringList({ "autoA", "autoB" }));

    // Not forced, after the first call: the plug-ins are asked for without looking at the time.
    reports.clear();
    manager->checkAutoPlugins(false);
    // The clock has not moved since the forced check, so a look at the time would have held these
    // two back.
    QCOMPARE(reports.size(), 2);
}

void PluginManagerTest::automaticPluginsWithBuiltInList()
{
    auto manager = makeManager(false);
    QVERIFY(manager->isBuiltInAppList());
    QSignalSpy reports(manager.get(), &PhotoPluginManager::pluginControlStatusChanged);
    manager->checkAutoPlugins(true);
    // The built-in list has no automatic plug-ins to ask for, and no time is stored, so this check
    // does not hold back the next one.
    QVERIFY(reports.isEmpty());
    QVERIFY(m_settings->autoPluginUpdateTime().isEmpty());

    // The list it reloads is the installed one once that exists.
    installAppList(appListWith(QStringLiteral("Installed"), { "autoA" }));
    // The clock stands still between the two checks. This one goes through because the first left
    // no time behind, and it picks up the installed list without a new manager.
    manager->checkAutoPlugins(true);
    QVERIFY(!manager->isBuiltInAppList());
    QVERIFY(manager->getAppInfo(QStringLiteral("Installed"), nullptr));
    QCOMPARE(namesWithStatus(reports, PhotoPluginStatus::PluginLoadFailed),
             QStringList { "autoA" });
}

// Supplies the application object that the event-driven waits and the deferred deletions need.
QTEST_MAIN(PluginManagerTest)
#include "tst_pluginmanager.moc"
