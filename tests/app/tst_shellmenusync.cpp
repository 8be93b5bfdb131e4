/*
 * Drives ShellContextMenuSync through finding the extension plug-in named in the application list,
 * registering its program with the file managers, and remembering the program's path in the
 * settings. Most cases replace the registration by a lambda that records the program and returns a
 * chosen answer. The last one lets a KPluginManager install the plug-in from a repository folder
 * and registers it through registerShellExtension, then reads the resulting desktop entries back.
 * The launch tree is made once for the run, while settings, plug-in manager and addons folder are
 * renewed by init() for every case and data row.
 */
#include "account/usage/PhotoUsage.h"
#include "app/controller/ShellContextMenuSync.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/helpers/InstallPaths.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/helpers/ShellIntegration.h"
#include "foundation/settings/PSettings.h"
#include "platform/shell/FileManagerActions.h"
#include "platform/suite/KDcInfoC.h"
#include "platform/suite/KPluginManager.h"
#include "tests/foundation/support/LaunchTree.h"
#include "tests/foundation/support/RecordingSeams.h"
#include "tests/platform/support/PluginFixture.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Keeps the names of general events in posting order and drops their values, so a test can compare
// exactly which events a sync sent.
class EventNames : public KDcInfoC
{
public:
    void postGeneralEvent(const QString &name, const QMap<QString, QString> &, unsigned, unsigned,
                          int) override
    {
        names << name;
    }
    void postAppStartEvent(int, int, const QHash<QString, QString> &) override { }
    void postAppEndEvent(unsigned, int) override { }

    QStringList names;
};

// The name and version here have to agree with the plug-in that installExtension() and
// stageExtensionInRepository() write: pixhook, version 3.
const QByteArray kListWithExtension
    = R"({ "version": "2.0", "shellext": [ { "pluginName": "pixhook", "version": "3" } ] })";
// A valid list that has no shellext section, so the sync finds no record of the extension at all.
const QByteArray kListWithoutExtension
    = R"({ "version": "2.0", "photocodec": [ { "pluginName": "other", "version": "1" } ] })";

void writeFile(const QString &path)
{
    // QFile does not create missing folders, so the path has to exist before open().
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // In a helper QVERIFY returns from the helper alone; the test is marked as failed but its body
    // continues.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old program");
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A file that can't be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value of a desktop file as KDE's configuration reader gives it, the reader the file
// manager's service menus are read with; empty when the key is missing.
QString desktopValue(const QString &path, const QString &group, const QString &key)
{
    QProcess reader;
    reader.start(QStringLiteral("kreadconfig5"),
                 { QStringLiteral("--file"), path, QStringLiteral("--group"), group,
                   QStringLiteral("--key"), key });
    // A marker text instead of an empty string keeps a missing or failing tool apart from a key
    // that is not in the file. waitForFinished() also returns false when the program could not be
    // started.
    if (!reader.waitForFinished(10000) || reader.exitCode() != 0)
        return QStringLiteral("<kreadconfig5 failed>");
    // The tool ends its output with a line break, which would spoil the exact comparisons.
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// Points the user's data folder at a folder of its own for one test.
class ScopedDataHome
{
public:
    // The old value is saved in the initialiser list, before the body overwrites the variable; the
    // destructor puts it back.
    ScopedDataHome()
        : m_previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.path()));
    }
    ~ScopedDataHome() { qputenv("XDG_DATA_HOME", m_previous); }
    QString path() const { return m_folder.path(); }

private:
    // Deleted with everything in it when the object goes, so results must be checked while the
    // ScopedDataHome is still alive.
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

} // namespace

class TestShellMenuSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void registersTheInstalledExtension_data();
    void registersTheInstalledExtension();
    void refusedRegistrationKeepsTheSetting();
    void missingPluginRenamesOnlyInsideAddons_data();
    void missingPluginRenamesOnlyInsideAddons();
    void noExtensionRecord();
    void loadedReportSyncsOnce();
    void storeInstalledExtensionRegistersForReal_data();
    void storeInstalledExtensionRegistersForReal();

private:
    void installAppList(const QByteArray &document);
    QString installExtension();
    QString stageExtensionInRepository(bool signedByMaker, bool othersMayWrite);
    std::unique_ptr<ShellContextMenuSync> makeSync();

    // The suite's install tree, whose program folder the launch checks know.
    SigningFixture m_signing;
    std::unique_ptr<LaunchTree> m_tree;
    RecordingStarter m_starter;
    // Holds pointers to the settings of m_tree and to m_starter, so it has to be destroyed before
    // the tree.
    std::unique_ptr<ScopedLaunchContext> m_launch;
    std::unique_ptr<QTemporaryDir> m_repository;
    // Null except in storeInstalledExtensionRegistersForReal(). The plug-in manager keeps working
    // with the pointer it got when it was built, so replacing the store calls for a new manager
    // too.
    std::unique_ptr<KPluginManager> m_pluginStore;

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_addons;
    std::unique_ptr<platform::FakeSettingsStore> m_store;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<PhotoPluginManager> m_plugins;
    EventNames m_collector;
    std::unique_ptr<PhotoUsage> m_usage;
    // The lambdas of makeSync() read this and m_registrationTakes when they are called, so a
    // change still counts after the sync has been made.
    bool m_psdAssociated = false;
    bool m_registrationTakes = true;
    QStringList m_registered;
};

void TestShellMenuSync::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant, which needs the status type to be known to
    // the meta-type system.
    qRegisterMetaType<PhotoPluginStatus>();
    QVERIFY(m_signing.create());
    m_tree = std::make_unique<LaunchTree>(m_signing);
    m_launch = std::make_unique<ScopedLaunchContext>(
        &m_tree->settings(), corvolite::LaunchSeams { &m_starter, nullptr, m_tree->executable() });
}

void TestShellMenuSync::cleanupTestCase()
{
    // The order follows who uses whom: the plug-in manager goes before the store it was given, and
    // the launch context before the tree whose settings it points to.
    m_plugins.reset();
    m_pluginStore.reset();
    m_launch.reset();
    m_tree.reset();
}

void TestShellMenuSync::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    // The old manager goes first because it was given the old store. Leaving the store null makes
    // installAppList() below build a manager without one. The repository folder is replaced only
    // after the store that was reading from it is gone.
    m_plugins.reset();
    m_pluginStore.reset();
    m_repository = std::make_unique<QTemporaryDir>();
    // The plug-ins live where the store installs them and the launch checks look.
    m_addons = suiteAddonsDir();
    // This check has to stay ahead of the recursive delete: on failure QVERIFY leaves init(), and
    // a folder outside the test's own install tree is not touched.
    QVERIFY(m_addons.startsWith(m_tree->installRoot() + QLatin1Char('/')));
    QDir(m_addons).removeRecursively();
    QDir().mkpath(m_addons);
    m_store = std::make_unique<platform::FakeSettingsStore>();
    // Settings are built on a new store each time, so a value that a test doesn't set counts as
    // absent.
    m_settings = std::make_unique<PSettings>(*m_store);
    m_usage = std::make_unique<PhotoUsage>(m_collector, m_settings.get(), nullptr,
                                           *PhotoStartupContext::instance(), QString());
    m_collector.names.clear();
    m_psdAssociated = false;
    m_registrationTakes = true;
    m_registered.clear();
    // Comes last because it writes into the addons folder that was emptied above.
    installAppList(kListWithExtension);
}

void TestShellMenuSync::installAppList(const QByteArray &document)
{
    // The application list is itself a plug-in: the document is placed as photoapplist.cfg in a
    // plug-in folder of that name, beside a dummy library.
    PluginFixture fixture;
    fixture.name = QStringLiteral("photoapplist");
    fixture.version = QStringLiteral("2.0");
    fixture.files.insert(QStringLiteral("photoapplist.cfg"), document);
    fixture.files.insert(QStringLiteral("libphotoapplist.so"), "code");
    fixture.writeInto(m_addons, true);
    PhotoPluginManager::Services services;
    // Takes the store as it is at this moment. A test that wants a real store must create
    // m_pluginStore first and then call this method again.
    services.store = m_pluginStore.get();
    services.addonsFolder = m_addons;
    // Replaces the manager that earlier sync objects were given, so makeSync() belongs after this
    // call.
    m_plugins = std::make_unique<PhotoPluginManager>(services);
}

// Writes version 3 of the extension straight into the addons folder, without any store, and
// returns the folder it was written to. The program the sync should register is the file pixhook
// inside it.
QString TestShellMenuSync::installExtension()
{
    PluginFixture fixture;
    fixture.name = QStringLiteral("pixhook");
    fixture.version = QStringLiteral("3");
    fixture.files.insert(QStringLiteral("libpixhook.so"), "code");
    fixture.files.insert(QStringLiteral("pixhook"), "program");
    return fixture.writeInto(m_addons, true);
}

std::unique_ptr<ShellContextMenuSync> TestShellMenuSync::makeSync()
{
    ShellContextMenuSync::Services services { *m_settings, *m_plugins, m_usage->events() };
    // Code 11 alone follows m_psdAssociated; any other code is reported as not associated.
    services.isFormatAssociated = [this](int code) { return code == 11 && m_psdAssociated; };
    services.registerExtension = [this](const QString &program) {
        // Recorded before the answer is given, so a refused attempt shows up in m_registered as
        // well.
        m_registered << program;
        return m_registrationTakes;
    };
    services.addonsFolder = m_addons;
    return std::make_unique<ShellContextMenuSync>(services);
}

void TestShellMenuSync::registersTheInstalledExtension_data()
{
    QTest::addColumn<bool>("psdAssociated");
    // The number stands for three states: -1 leaves the setting absent, 0 stores false and 1
    // stores true.
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("providerAfter");
    QTest::newRow("psd associated, setting absent: created") << true << -1 << true;
    QTest::newRow("psd associated, user said no: kept") << true << 0 << false;
    QTest::newRow("not associated, setting absent: left absent") << false << -1 << false;
}

void TestShellMenuSync::registersTheInstalledExtension()
{
    QFETCH(bool, psdAssociated);
    QFETCH(int, setting);
    QFETCH(bool, providerAfter);
    m_psdAssociated = psdAssociated;
    // For -1 nothing is written, because storing false would already count as a choice by the user
    // and the first row could no longer test the creation.
    if (setting >= 0)
        m_settings->setUserThumbnailProvider(setting == 1);
    const QString folder = installExtension();
    QVERIFY(makeSync()->updateShellContextMenu("update", false));
    const QString program = QDir(folder).filePath("pixhook");
    QCOMPARE(m_registered, QStringList { program });
    QCOMPARE(m_settings->cxtShellPath(), program);
    QCOMPARE(m_settings->userThumbnailProvider(), providerAfter);
    // Presence is checked apart from the value. The first row creates the setting (true || false),
    // the second had it stored (0 >= 0), and in the third it stays absent (false || false),
    // although its value reads false just as in the second.
    QCOMPARE(m_settings->hasUserThumbnailProvider(), psdAssociated || setting >= 0);
    QCOMPARE(m_collector.names, QStringList { "pcview_system_rightclick_dllloadresult" });
}

void TestShellMenuSync::refusedRegistrationKeepsTheSetting()
{
    // An earlier path is stored first, so the test can tell "kept" from "never written".
    m_settings->setCxtShellPath(QStringLiteral("/earlier/pixhook"));
    installExtension();
    m_registrationTakes = false;
    // A refused registration still returns true. It shows in the unchanged path and in the missing
    // event, not in the result.
    QVERIFY(makeSync()->updateShellContextMenu("update", true));
    QCOMPARE(m_registered.size(), 1);
    QCOMPARE(m_settings->cxtShellPath(), QStringLiteral("/earlier/pixhook"));
    QCOMPARE(m_collector.names, QStringList());
}

void TestShellMenuSync::missingPluginRenamesOnlyInsideAddons_data()
{
    QTest::addColumn<bool>("insideAddons");
    QTest::newRow("inside the addons folder: renamed aside") << true;
    QTest::newRow("any other file: left alone") << false;
}

void TestShellMenuSync::missingPluginRenamesOnlyInsideAddons()
{
    QFETCH(bool, insideAddons);
    // The old program sits in a version 2 folder while the list asks for version 3, and nothing of
    // version 3 is installed, so the plug-in counts as missing in both rows.
    const QString old = insideAddons ? QDir(m_addons).filePath("pixhook_2/pixhook")
                                     : m_root->filePath("documents/notes.txt");
    writeFile(old);
    m_settings->setCxtShellPath(old);
    QVERIFY(makeSync()->updateShellContextMenu("update", true));
    QCOMPARE(m_registered, QStringList());
    QCOMPARE(QFileInfo::exists(old), !insideAddons);
    const QStringList beside = QDir(QFileInfo(old).path()).entryList(QDir::Files);
    // Still exactly one file in the folder: the old program was renamed, neither deleted nor
    // copied.
    QCOMPARE(beside.size(), 1);
    if (insideAddons) {
        QVERIFY(beside.first().startsWith("pixhook"));
        // The new name is the old one plus six characters, here 7 + 6 = 13.
        QCOMPARE(beside.first().size(), QStringLiteral("pixhook").size() + 6);
    }
    // The missing plug-in is reported under another event name than the registration in
    // registersTheInstalledExtension().
    QCOMPARE(m_collector.names, QStringList { "pcview_system_rightclick_dllload" });
}

void TestShellMenuSync::noExtensionRecord()
{
    // init() has already installed the list with the extension; this puts the other list in its
    // place and builds a new manager for it.
    installAppList(kListWithoutExtension);
    m_psdAssociated = true;
    QVERIFY(!makeSync()->updateShellContextMenu("update", true));
    QCOMPARE(m_registered, QStringList());
    // The setting of the first step is written all the same.
    QVERIFY(m_settings->userThumbnailProvider());
}

// Two syncs ask for the missing plug-in and two loaded reports follow, yet the program may be
// registered just once. A connection made anew by each call, or kept after the first report, would
// register it again. A report about a different plug-in must not trigger anything.
void TestShellMenuSync::loadedReportSyncsOnce()
{
    std::unique_ptr<ShellContextMenuSync> sync = makeSync();
    QVERIFY(sync->updateShellContextMenu("update", true));
    QVERIFY(sync->updateShellContextMenu("update", true));
    QCOMPARE(m_registered, QStringList());

    PhotoPluginStatus other;
    other.pluginName = QStringLiteral("photoapplist");
    other.status = PhotoPluginStatus::PluginLoaded;
    emit m_plugins->pluginControlStatusChanged(other);
    QCOMPARE(m_registered, QStringList());

    // Installed only now, so both calls above found it missing, and before the reports, because
    // the program has to be on disk when the sync reacts to them.
    const QString folder = installExtension();
    PhotoPluginStatus loaded;
    loaded.pluginName = QStringLiteral("pixhook");
    loaded.status = PhotoPluginStatus::PluginLoaded;
    emit m_plugins->pluginControlStatusChanged(loaded);
    emit m_plugins->pluginControlStatusChanged(loaded);
    QCOMPARE(m_registered, QStringList { QDir(folder).filePath("pixhook") });
}

// The plug-in as the store's repository holds it: its library and the program the file managers
// start, with the program's detached signature when the maker signed it.
QString TestShellMenuSync::stageExtensionInRepository(bool signedByMaker, bool othersMayWrite)
{
    // The same bytes go into the plug-in and into the signed copy. The signature is detached and
    // covers the content, so any difference between the two would make it invalid.
    const QByteArray program = "#!/bin/sh\nexit 0\n";
    PluginFixture fixture;
    fixture.name = QStringLiteral("pixhook");
    fixture.version = QStringLiteral("3");
    fixture.files.insert(QStringLiteral("libpixhook.so"), "code");
    fixture.files.insert(QStringLiteral("pixhook"), program);
    if (signedByMaker) {
        QTemporaryDir signing;
        const QString signedCopy = signing.filePath(QStringLiteral("pixhook"));
        QFile copy(signedCopy);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(program) != program.size())
            return QString();
        // Closing writes the buffered bytes to disk, which has to happen before sign() reads the
        // file.
        copy.close();
        if (!m_signing.sign(signedCopy, SigningFixture::Maker))
            return QString();
        // The signature is read within this block because the temporary folder is deleted at its
        // end. It is stored beside the program under the program's name plus .p7s.
        fixture.files.insert(QStringLiteral("pixhook.p7s"), contentsOf(signedCopy + ".p7s"));
    }
    const QString folder = fixture.writeInto(m_repository->path(), true);
    // The base mode is 0755; with the group's write bit added it becomes 0775. An empty result
    // tells the caller that some step of the preparation failed.
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (othersMayWrite)
        mode |= QFile::WriteGroup;
    return QFile::setPermissions(QDir(folder).filePath(QStringLiteral("pixhook")), mode)
        ? folder
        : QString();
}

void TestShellMenuSync::storeInstalledExtensionRegistersForReal_data()
{
    QTest::addColumn<bool>("signedByMaker");
    QTest::addColumn<bool>("othersMayWrite");
    QTest::addColumn<bool>("registered");
    QTest::newRow("signed by the maker, private: both entries") << true << false << true;
    QTest::newRow("unsigned: refused") << false << false << false;
    // Signed correctly, so the refusal can come from the file mode alone, just as the row above
    // fails for the signature alone.
    QTest::newRow("writable by its group: refused") << true << true << false;
}

// The plug-in is missing at first: the sync asks the store for it, the store installs it from
// its repository, and the report of the loaded plug-in registers it with the file managers.
void TestShellMenuSync::storeInstalledExtensionRegistersForReal()
{
    QFETCH(bool, signedByMaker);
    QFETCH(bool, othersMayWrite);
    QFETCH(bool, registered);
    const ScopedDataHome dataHome;
    QVERIFY(!stageExtensionInRepository(signedByMaker, othersMayWrite).isEmpty());
    // The store has to exist before installAppList(), which hands its pointer to the new manager.
    m_pluginStore = std::make_unique<KPluginManager>(m_addons, m_repository->path());
    m_pluginStore->setCopyStepInterval(0);
    installAppList(kListWithExtension);
    // Unlike in makeSync(), the real registration function is passed, and every format code is
    // reported as associated.
    const ShellContextMenuSync::Services services { *m_settings,
                                                    *m_plugins,
                                                    m_usage->events(),
                                                    [](int) { return true; },
                                                    registerShellExtension,
                                                    suiteAddonsDir() };
    ShellContextMenuSync sync(services);
    // The spy has to be in place before the update starts the installation, or an early report
    // would be lost.
    QSignalSpy statuses(m_plugins.get(), &PhotoPluginManager::pluginControlStatusChanged);

    const auto extensionLoaded = [&] {
        // The const view keeps the loop from detaching the spy's list, which would copy it.
        for (const QList<QVariant> &report : qAsConst(statuses)) {
            const auto status = report.at(0).value<PhotoPluginStatus>();
            if (status.pluginName == QLatin1String("pixhook")
                && status.status == PhotoPluginStatus::PluginLoaded)
                return true;
        }
        return false;
    };

    QVERIFY(sync.updateShellContextMenu("update", true));
    // Runs the event loop until the report arrives, which the installation and its signals need;
    // ten seconds is the limit, not a fixed wait.
    QTRY_VERIFY_WITH_TIMEOUT(extensionLoaded(), 10000);
    // Installed plug-ins live in a folder named after plug-in and version, here pixhook_3.
    const QString program = QDir(m_addons).filePath(QStringLiteral("pixhook_3/pixhook"));
    QVERIFY(QFileInfo(program).isFile());
    const QString menu = platform::serviceMenuPath();
    const QFileInfo script(platform::nautilusScriptPath(QStringLiteral("Ovra Photo")));
    // Both entries must lie in the scoped data folder; otherwise the checks below would look at
    // the real user's menus.
    QVERIFY(menu.startsWith(dataHome.path() + QLatin1Char('/')));
    QVERIFY(script.filePath().startsWith(dataHome.path() + QLatin1Char('/')));
    if (!registered) {
        QCOMPARE(m_settings->cxtShellPath(), QString());
        QVERIFY(!QFileInfo::exists(menu));
        // isSymLink() rather than exists(), which follows the link and would overlook one whose
        // target is missing.
        QVERIFY(!script.isSymLink());
        return;
    }
    QCOMPARE(m_settings->cxtShellPath(), program);

    // The service menu, read back as the file manager reads it.
    QCOMPARE(desktopValue(menu, "Desktop Entry", "Type"), QStringLiteral("Service"));
    QVERIFY(desktopValue(menu, "Desktop Entry", "MimeType").split(';').contains("image/*"));
    QCOMPARE(desktopValue(menu, "Desktop Entry", "Actions").split(';', Qt::SkipEmptyParts),
             QStringList { "open" });
    QCOMPARE(desktopValue(menu, "Desktop Action open", "Name"), QStringLiteral("Ovra Photo"));
    // splitCommand() undoes the quoting, so a program path with spaces would still come back as
    // one argument. In desktop entries %F stands for the list of selected files.
    QCOMPARE(QProcess::splitCommand(desktopValue(menu, "Desktop Action open", "Exec")),
             (QStringList { program, "%F" }));
    // A service menu in the user's own folder is shown only when it is executable.
    QVERIFY(QFileInfo(menu).isExecutable());
    // The script folder's entry is the program itself.
    QCOMPARE(script.symLinkTarget(), program);
    // The check follows the link, so it is about the mode of the installed program.
    QVERIFY(script.isExecutable());
    // Registering starts nothing.
    QCOMPARE(m_starter.m_starts.size(), 0);
}

QTEST_MAIN(TestShellMenuSync)
#include "tst_shellmenusync.moc"
