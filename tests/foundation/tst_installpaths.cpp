/*
 * Checks the path helpers that tell where the suite, this module and the host program are
 * installed, and which versions and localised files belong to them. The helpers draw on two
 * process-wide pointers, the settings store and the InstallPathContext, and the fixture points
 * both at its own members. The context asks two callbacks for the executable and module paths, so
 * a test changes those paths by assigning a member. Several helpers keep their first answer inside
 * the context, which is why a new one is installed before each test and why values must be set
 * before the helper is first called.
 */
#include "foundation/helpers/InstallPathContext.h"
#include "foundation/helpers/InstallPaths.h"
#include "platform/process/FileVersion.h"
#include "platform/suite/UiLanguages.h"
#include "tests/support/FakeSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

PHOTO_EMBED_FILE_VERSION("12.1.0.17");

using platform::SettingsScope;

namespace {
const QString kRootKey = QStringLiteral("6.0/Common/InstallRoot");

// Creates an empty file along with its parent folders. A failed mkpath is not reported separately,
// but the open then fails too and the caller gets false.
bool makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}
} // namespace

class TestInstallPaths : public QObject
{
    Q_OBJECT

private:
    // Registered as the global settings store by address, so it has to stay alive until
    // cleanupTestCase takes the pointer back.
    platform::FakeSettingsStore m_store;
    QString m_executable = QStringLiteral("/opt/host/photolumigrid");
    QString m_module = QStringLiteral("/opt/suite/lib/libphotolumigrid.so");
    std::unique_ptr<InstallPathContext> m_context;

    // A fresh context: nothing kept from an earlier test.
    void freshContext()
    {
        // The old context is destroyed when m_context is assigned, so the global pointer is
        // cleared first and never refers to a dead object.
        InstallPathContext::install(nullptr);
        // The callbacks capture this and read the members at call time. Assigning m_module or
        // m_executable later therefore reaches the helpers without a new context, unless they have
        // already kept an answer.
        m_context = std::make_unique<InstallPathContext>(
            InstallPathSeams { [this] { return m_executable; }, [this] { return m_module; } });
        InstallPathContext::install(m_context.get());
    }

private slots:
    void initTestCase() { platform::SettingsStore::setInstance(&m_store); }
    void cleanupTestCase()
    {
        InstallPathContext::install(nullptr);
        platform::SettingsStore::setInstance(nullptr);
    }
    void init()
    {
        // Settings used by these tests live below 6.0, so clearing that group in both scopes gives
        // each test and each data row an empty start.
        m_store.remove(SettingsScope::User, QStringLiteral("6.0"));
        m_store.remove(SettingsScope::System, QStringLiteral("6.0"));
        m_executable = QStringLiteral("/opt/host/photolumigrid");
        m_module = QStringLiteral("/opt/suite/lib/libphotolumigrid.so");
        freshContext();
    }

    void installRootBranches_data()
    {
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QVariant>("machine");
        QTest::addColumn<QString>("root");
        const QVariant none;
        QTest::newRow("machine only") << none << QVariant("/opt/machine") << "/opt/machine";
        QTest::newRow("user wins")
            << QVariant("/opt/user") << QVariant("/opt/machine") << "/opt/user";
        QTest::newRow("empty user value")
            << QVariant("") << QVariant("/opt/machine") << "/opt/machine";
        // This root is returned exactly as stored, with its dot segments and trailing slash. Code
        // that compares it with other paths has to normalise it first.
        QTest::newRow("kept as stored")
            << QVariant("/opt/a/../suite/") << none << "/opt/a/../suite/";
        QTest::newRow("none") << none << none << "";
    }
    void installRootBranches()
    {
        QFETCH(QVariant, user);
        QFETCH(QVariant, machine);
        // An invalid variant means the key is not written at all. The "empty user value" row does
        // write the key, and the empty text must still give way to the machine's value.
        if (user.isValid())
            m_store.setValue(SettingsScope::User, kRootKey, user);
        if (machine.isValid())
            m_store.setValue(SettingsScope::System, kRootKey, machine);
        QTEST(zevaziInstallRoot(), "root");
    }

    void installRootIsKeptOnceFound()
    {
        // An empty answer is not kept, so the root stored afterwards is found. Once /opt/first has
        // been returned it stays for the life of the context, whatever the store says later.
        QCOMPARE(zevaziInstallRoot(), QString());
        m_store.setValue(SettingsScope::User, kRootKey, QStringLiteral("/opt/first"));
        QCOMPARE(zevaziInstallRoot(), QStringLiteral("/opt/first"));
        m_store.setValue(SettingsScope::User, kRootKey, QStringLiteral("/opt/second"));
        QCOMPARE(zevaziInstallRoot(), QStringLiteral("/opt/first"));
    }

    void placesBelowTheRoot()
    {
        QTemporaryDir tree;
        const QString root = tree.filePath(QStringLiteral("suite"));
        QVERIFY(QDir().mkpath(root));
        m_store.setValue(SettingsScope::User, kRootKey, root);
        // Only the root folder exists on disk; corebin and what lies below it are not created. The
        // helpers compose these paths without checking for them.
        QCOMPARE(suiteProgramDir(), root + QStringLiteral("/corebin"));
        QCOMPARE(pixgateLauncherPath(), root + QStringLiteral("/corebin/pixgate"));
        QCOMPARE(suiteAddonsDir(), root + QStringLiteral("/corebin/addons"));
        // The launcher lies next to the root, not in it: for <tree>/suite the result is
        // <tree>/zoalaunch.
        QCOMPARE(suiteLauncherPath(), tree.filePath(QStringLiteral("zoalaunch")));
    }

    void placesWithoutARoot()
    {
        QCOMPARE(suiteProgramDir(), QStringLiteral("/corebin"));
        QCOMPARE(pixgateLauncherPath(), QStringLiteral("/corebin/pixgate"));
        // Without a root there are no plug-ins, rather than a folder at the file system's top.
        QCOMPARE(suiteAddonsDir(), QString());
        // An empty root makes the launcher path relative, so it is resolved against the current
        // folder. Running in /a/b gives /a/zoalaunch.
        QCOMPARE(suiteLauncherPath(),
                 QDir::cleanPath(QDir::currentPath() + QStringLiteral("/../zoalaunch")));
    }

    void suiteVersionIsTheUsersOnly()
    {
        const QString key = QStringLiteral("6.0/Common/Version");
        m_store.setValue(SettingsScope::System, key, QStringLiteral("12.0.0.1"));
        // The machine's version is ignored even when the user has none. This empty answer is not
        // kept either, otherwise the next check could not see 12.1.0.9.
        QCOMPARE(suiteVersion(), QString());
        m_store.setValue(SettingsScope::User, key, QStringLiteral("12.1.0.9"));
        QCOMPARE(suiteVersion(), QStringLiteral("12.1.0.9"));
    }

    void moduleInsideInstallRoot_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << "/opt/suite"
                                << "/opt/suite/lib/libp.so" << true;
        QTest::newRow("root with dot parts") << "/opt/x/../suite/"
                                             << "/opt/suite/lib/libp.so" << true;
        QTest::newRow("outside") << "/opt/suite"
                                 << "/home/u/lib/libp.so" << false;
        QTest::newRow("letter case differs") << "/opt/Suite"
                                             << "/opt/suite/lib/libp.so" << false;
        QTest::newRow("no root") << ""
                                 << "/opt/suite/lib/libp.so" << false;
        // A bare text prefix is not enough: /opt/suite-old begins with /opt/suite, but the match
        // has to end at a folder boundary.
        QTest::newRow("sibling with the root as prefix") << "/opt/suite"
                                                         << "/opt/suite-old/lib/libp.so" << false;
        QTest::newRow("module right in the root") << "/opt/suite"
                                                  << "/opt/suite/libp.so" << true;
        // The root "/" already ends in the separator. Adding another before comparing would give
        // "//", which no module path starts with.
        QTest::newRow("file system root") << "/"
                                          << "/opt/suite/lib/libp.so" << true;
    }
    void moduleInsideInstallRoot()
    {
        QFETCH(QString, root);
        QFETCH(QString, module);
        m_module = module;
        m_store.setValue(SettingsScope::User, kRootKey, root);
        QTEST(isModuleInsideInstallRoot(), "inside");
    }

    void moduleAndHostFolders()
    {
        QCOMPARE(ownModulePath(), m_module);
        QCOMPARE(moduleDir(), QStringLiteral("/opt/suite/lib"));
        QCOMPARE(hostExecutableDir(), QStringLiteral("/opt/host"));
        m_module = QStringLiteral("/elsewhere/lib.so");
        m_executable = QStringLiteral("/elsewhere/host");
        // Both folders were worked out by the calls above and are kept, so the new paths do not
        // show. hostExecutablePath is asked afresh each time and does follow the change.
        QCOMPARE(moduleDir(), QStringLiteral("/opt/suite/lib"));
        QCOMPARE(hostExecutableDir(), QStringLiteral("/opt/host"));
        QCOMPARE(hostExecutablePath(), m_executable);
    }

    void programContextFindsThisModule()
    {
        // The helpers are linked into the test program, so their module is the program.
        InstallPathContext::install(nullptr);
        // The application path may lead through links, so it is made canonical before comparing.
        // hostExecutablePath is compared as it is and must therefore already return the canonical
        // form.
        const QString program
            = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        QCOMPARE(QFileInfo(ownModulePath()).canonicalFilePath(), program);
        QCOMPARE(hostExecutablePath(), program);
        QCOMPARE(pluginFileVersion(), QStringLiteral("12.1.0.17"));
    }

    void productExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("product");
        // Only the file name decides, in exact letter case; a folder called zudidizor+ further up
        // the path does not count.
        QTest::newRow("product") << "/opt/suite/corebin/zudidizor+" << true;
        QTest::newRow("capitals") << "/opt/suite/corebin/ZUDIDIZOR+" << false;
        QTest::newRow("only the folder") << "/home/u/.local/share/zudidizor+/host" << false;
        QTest::newRow("another host") << "/opt/host/photolumigrid" << false;
    }
    void productExecutable()
    {
        QFETCH(QString, executable);
        m_executable = executable;
        QTEST(isRunningInProductExe(), "product");
    }

    void productAnswerIsKeptOnlyWhenTrue()
    {
        // A false answer is not kept, so the changed executable is noticed. After the first true
        // the answer stays, even when the path changes back.
        QVERIFY(!isRunningInProductExe());
        m_executable = QStringLiteral("/opt/suite/corebin/zudidizor+");
        QVERIFY(isRunningInProductExe());
        m_executable = QStringLiteral("/opt/host/photolumigrid");
        QVERIFY(isRunningInProductExe());
    }

    void dataFolders()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(!data.isEmpty());
        QCOMPARE(appDataFolder(false), data);
        QCOMPARE(makerAppDataDir(), data + QStringLiteral("/talmere"));
    }

    void fileVersions()
    {
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QVERIFY(makeFile(plain));
        QCOMPARE(fileVersionString(QString()), QStringLiteral("UNKNOWN"));
        QCOMPARE(fileVersionString(plain), QStringLiteral("UNKNOWN"));
        QCOMPARE(fileVersionString(dir.filePath(QStringLiteral("missing"))),
                 QStringLiteral("UNKNOWN"));
        QCOMPARE(fileVersionString(QCoreApplication::applicationFilePath()),
                 QStringLiteral("12.1.0.17"));
        // This is the first use of the module path in this context, so the replacement takes
        // effect; the plain file has no version and gives UNKNOWN.
        m_module = plain;
        QCOMPARE(pluginFileVersion(), QStringLiteral("UNKNOWN"));
    }

    void pluginFolderVersion_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("version");
        QTest::newRow("versioned") << QStringList { "photo_12.1.0.17" } << "12.1.0.17";
        QTest::newRow("plain name") << QStringList { "photo" } << "";
        QTest::newRow("highest of two")
            << QStringList { "photo_12.1.0.9", "photo_12.1.0.17", "other_13.0.0.1" } << "12.1.0.17";
        QTest::newRow("no plug-in") << QStringList { "other_1.2.3.4" } << "";
        QTest::newRow("no addons folder") << QStringList() << "";
    }
    void pluginFolderVersion()
    {
        QFETCH(QStringList, folders);
        QTemporaryDir root;
        for (const QString &folder : qAsConst(folders))
            QVERIFY(QDir(root.path()).mkpath(QStringLiteral("corebin/addons/") + folder));
        m_store.setValue(SettingsScope::User, kRootKey, root.path());
        QTEST(pluginVersionFromPath(), "version");
    }

    void pluginFolderVersionWithoutARoot() { QCOMPARE(pluginVersionFromPath(), QString()); }

    void localisedResources()
    {
        QTemporaryDir tree;
        // The mui folder is looked up beside the module, and the module's folder is kept once
        // computed, so the path has to be set before the first muiResourcePath call.
        m_module = tree.filePath(QStringLiteral("lib/libphotolumigrid.so"));
        const QString mui = tree.filePath(QStringLiteral("lib/mui/"));
        QCOMPARE(uiLanguages().value(0), QStringLiteral("de_DE"));
        QVERIFY(makeFile(mui + QStringLiteral("de_DE/applistres.rcc")));
        QVERIFY(makeFile(mui + QStringLiteral("default/lumigrid.rcc")));
        // The en_GB copy is there to be passed over: it matches the second language in the list,
        // yet the default folder is used when the first language has no such file.
        QVERIFY(makeFile(mui + QStringLiteral("en_GB/lumigrid.rcc")));
        QCOMPARE(muiResourcePath(QStringLiteral("applistres.rcc")),
                 mui + QStringLiteral("de_DE/applistres.rcc"));
        // Only the first language is tried.
        QCOMPARE(muiResourcePath(QStringLiteral("lumigrid.rcc")),
                 mui + QStringLiteral("default/lumigrid.rcc"));
        // The default path is returned even when nothing exists there, so callers must be ready
        // for a missing file.
        QCOMPARE(muiResourcePath(QStringLiteral("absent.qm")),
                 mui + QStringLiteral("default/absent.qm"));
        QCOMPARE(muiResourcePath(QString()), mui + QStringLiteral("default"));
    }
};

// The system locale reads the user's languages once, before the application exists.
int main(int argc, char **argv)
{
    // localisedResources relies on this order, de_DE first and en_GB second. Both variables must
    // be set before the application object is built, which is why the test has its own main and
    // not one of the QTest macros.
    qputenv("LANGUAGE", "de_DE:en_GB");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    TestInstallPaths test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_installpaths.moc"
