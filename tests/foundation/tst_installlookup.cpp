/*
 * Exercises the lookups that find the suite's install root, program folder, launcher, data folders
 * and product switches. A typical test fills a fake settings store, builds a small file tree if
 * folders matter, and hands the store and a made-up executable path to a ScopedLaunchContext; the
 * functions called while that object lives answer from it. Each slot ending in _data supplies the
 * rows for the slot of the same name. Some answers are kept after the first call, so the order of
 * storing a value and asking for it is part of what several tests check. The plain text, key and
 * file helpers are tested directly, without a context.
 */
#include "foundation/launch/InstallLookup.h"
#include "platform/settings/IniSettingsStore.h"
#include "support/LaunchFixture.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace corvolite;

// QTest columns travel through QVariant, so the permissions type has to be a known metatype before
// addColumn and QFETCH use it further down. The macro must stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QFile::Permissions)

namespace {
const QString kInstallRoot = QStringLiteral("InstallRoot");
// The leading 1 selects the machine branch; one test below sets that field to 0 to reach the
// current user's. The remaining parts are joined with backslashes under SOFTWARE, giving
// SOFTWARE\Talmere\Vedevu\6.0\Common.
const ProductRegRecord kCommonRecord { 1,
                                       QStringLiteral("Talmere"),
                                       QStringLiteral("Vedevu"),
                                       { QStringLiteral("6.0"), QStringLiteral("Common") } };
} // namespace

class TestInstallLookup : public QObject
{
    Q_OBJECT

private slots:
    void installRootBranches_data()
    {
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QVariant>("machine");
        QTest::addColumn<QString>("expected");
        // An invalid variant stands for a value that is absent, as opposed to the empty string in
        // the second row. Both must let the lookup go on to the machine branch.
        const QVariant none;
        QTest::newRow("user value wins")
            << QVariant(QStringLiteral("/opt/user")) << QVariant(QStringLiteral("/opt/machine"))
            << QStringLiteral("/opt/user");
        QTest::newRow("empty user value falls to the machine")
            << QVariant(QString()) << QVariant(QStringLiteral("/opt/machine"))
            << QStringLiteral("/opt/machine");
        QTest::newRow("missing user value falls to the machine")
            << none << QVariant(QStringLiteral("/opt/machine")) << QStringLiteral("/opt/machine");
        // Only text counts as a path. The 7 is not turned into "7" but treated like a missing
        // value, so the machine's /opt/m is used; with numbers in both branches the result is
        // empty.
        QTest::newRow("a number is no text")
            << QVariant(7) << QVariant(QStringLiteral("/opt/m")) << QStringLiteral("/opt/m");
        QTest::newRow("a number in both branches gives nothing")
            << QVariant(7) << QVariant(8) << QString();
        QTest::newRow("a list is no text")
            << QVariant(QStringList { QStringLiteral("/a"), QStringLiteral("/b") }) << none
            << QString();
        // The stored text keeps its surrounding quotes. They are dropped and "/opt/a/./b/../suite"
        // is shortened to /opt/a/suite, so callers get a normalised path and not the raw setting.
        QTest::newRow("quotes and dot segments are resolved")
            << QVariant(QStringLiteral("\"/opt/a/./b/../suite\"")) << none
            << QStringLiteral("/opt/a/suite");
    }
    void installRootBranches()
    {
        QFETCH(QVariant, user);
        QFETCH(QVariant, machine);
        platform::FakeSettingsStore values;
        setProductValue(values, ProductBranch::CurrentUser, kCommonKey, kInstallRoot, user);
        setProductValue(values, ProductBranch::Machine, kCommonKey, kInstallRoot, machine);
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QString() });
        // Both values of the argument must give the same root for every row, so a change that
        // affects only one of them still shows up here.
        QTEST(installRoot(true), "expected");
        QTEST(installRoot(false), "expected");
    }

    void installRootFromTheSettingsFiles()
    {
        // The real store: the user's file in the private config folder, the machine's in a
        // system folder redirected for the test.
        FakeTree systemFolder;
        // QSettings applies a new path only to objects created afterwards, so this has to come
        // before the system store is opened. Otherwise the test would work on the machine's real
        // system folder.
        QSettings::setPath(platform::IniSettingsStore::format(), QSettings::SystemScope,
                           systemFolder.root());
        const auto machine = platform::IniSettingsStore::open(platform::SettingsScope::System);
        machine->setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral("/opt/machine"));
        machine->setValue(QStringLiteral("6.0/Common/DVFES"), QStringLiteral("True"));
        machine->sync();
        // With a null store the context falls back to the real settings files, which is why the
        // values written above can be found.
        ScopedLaunchContext scoped(nullptr, { nullptr, nullptr, QString() });
        QCOMPARE(installRoot(true), QStringLiteral("/opt/machine"));
        // The fallback is false, so a true answer can only come from the "True" written to the
        // system file.
        QVERIFY(productSwitch(QStringLiteral("DVFES"), false, kCommonRecord));
        const auto user = platform::IniSettingsStore::open(platform::SettingsScope::User);
        user->setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral("/opt/user"));
        user->sync();
        // The context is the same one that answered /opt/machine a moment ago. A call with true
        // therefore has to read the settings again and notice that the user's value now takes
        // precedence.
        QCOMPARE(installRoot(true), QStringLiteral("/opt/user"));
        QVERIFY(user->fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    }

    void programFolderPlaces_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("installRootSetting");
        QTest::addColumn<QString>("locationRootSetting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("core marker beside the executable, no settings")
            << QStringLiteral("marked/photolumigrid") << QString() << QString()
            << QStringLiteral("marked");
        // A libzoa.so next to the executable settles the matter before any setting is read into
        // the result: "marked" wins although suite/corebin exists as well.
        QTest::newRow("core marker beats the install root")
            << QStringLiteral("marked/photolumigrid") << QStringLiteral("suite") << QString()
            << QStringLiteral("marked");
        QTest::newRow("install root that exists")
            << QStringLiteral("plain/photolumigrid") << QStringLiteral("suite") << QString()
            << QStringLiteral("suite/corebin");
        // The tree has no "gone" folder, so the install root is dropped and LocationRoot under the
        // uninstall key is tried next. Its "suite" does exist and leads to suite/corebin.
        QTest::newRow("missing install root falls to the uninstall location")
            << QStringLiteral("plain/photolumigrid") << QStringLiteral("gone")
            << QStringLiteral("suite") << QStringLiteral("suite/corebin");
        QTest::newRow("versioned folder beside the launcher")
            << QStringLiteral("launcher/zoalaunch") << QString() << QString()
            << QStringLiteral("launcher/12.1.0.1/corebin");
        // The same image is written under both spellings, so the only difference from the row
        // above is the name. It has to match in exact letter case; ZoaLaunch gets no versioned
        // folder.
        QTest::newRow("launcher name in other letter case")
            << QStringLiteral("launcher/ZoaLaunch") << QString() << QString() << QString();
        QTest::newRow("nothing found")
            << QStringLiteral("plain/photolumigrid") << QString() << QString() << QString();
    }
    void programFolderPlaces()
    {
        QFETCH(QString, executable);
        QFETCH(QString, installRootSetting);
        QFETCH(QString, locationRootSetting);
        QFETCH(QString, expected);
        FakeTree tree;
        tree.write(QStringLiteral("marked/libzoa.so"), "core");
        tree.write(QStringLiteral("marked/photolumigrid"), "program");
        tree.write(QStringLiteral("plain/photolumigrid"), "program");
        tree.mkdir(QStringLiteral("suite/corebin"));
        // The literal is split after \x7f because a hex escape takes in all hex digits that
        // follow, and the E of ELF is one. The closing zero byte is appended separately, since
        // building a QByteArray from a plain literal stops at the first zero.
        const QByteArray image = QByteArray("\x7f"
                                            "ELF PhotoFileVersion:12.1.0.1")
            + '\0';
        tree.write(QStringLiteral("launcher/zoalaunch"), image);
        tree.write(QStringLiteral("launcher/ZoaLaunch"), image);
        tree.mkdir(QStringLiteral("launcher/12.1.0.1/corebin"));
        platform::FakeSettingsStore values;
        // An empty name must stay empty and not become the path of the tree itself. That lets a
        // row say "no such setting" or "no folder expected" with an empty string.
        auto inTree = [&](const QString &relative) {
            return relative.isEmpty() ? QString() : tree.path(relative);
        };
        setProductValue(values, ProductBranch::Machine, kCommonKey, kInstallRoot,
                        inTree(installRootSetting));
        setProductValue(values, ProductBranch::Machine, kUninstallKey,
                        QStringLiteral("LocationRoot"), inTree(locationRootSetting));
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, tree.path(executable) });
        QCOMPARE(programFolder(true), inTree(expected));
    }

    void launcherBesideTheInstallRoot()
    {
        FakeTree tree;
        tree.mkdir(QStringLiteral("apps/suite/corebin"));
        platform::FakeSettingsStore values;
        setProductValue(values, ProductBranch::Machine, kCommonKey, kInstallRoot,
                        tree.path(QStringLiteral("apps/suite")));
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, tree.path(QStringLiteral("x/y")) });
        // The path is built from the install root's parent: apps/suite leads to apps/zoalaunch. No
        // such file is created in the tree, so the function returns the path without requiring the
        // launcher to exist.
        QCOMPARE(launcherExecutablePath(), tree.path(QStringLiteral("apps/zoalaunch")));
    }

    void noLauncherWithoutAProgramFolder()
    {
        platform::FakeSettingsStore values;
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QStringLiteral("/nowhere/x") });
        QCOMPARE(programFolder(true), QString());
        // With no program folder there is nothing to derive the launcher from, and the answer is
        // empty, not a path relative to nowhere.
        QCOMPARE(launcherExecutablePath(), QString());
    }

    void fileVersions_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("version");
        // The explicit length is needed because the image contains zero bytes: 4 for the ELF
        // start, 1 zero, 17 for the marker, 8 for the version, 1 zero and 4 for "rest" make 35.
        // Any edit to the literal has to change the number too.
        QTest::newRow("marker with four parts")
            << QByteArray("\x7f"
                          "ELF\0PhotoFileVersion:12.1.0.1\0rest",
                          35)
            << QStringLiteral("12.1.0.1");
        // The search may not stop at the first marker: the one followed directly by a zero byte
        // carries no version, so reading goes on to 1.2.3.4. The length 44 includes the literal's
        // own terminating zero.
        QTest::newRow("an empty marker before the real one")
            << QByteArray("PhotoFileVersion:\0PhotoFileVersion:1.2.3.4\0", 44)
            << QStringLiteral("1.2.3.4");
        QTest::newRow("three parts") << QByteArray("PhotoFileVersion:1.2.3\0", 23) << QString();
        // Each of the four parts must fit in 16 bits, so 65535 is the largest possible and 65536
        // makes the whole text invalid. It is neither cut down nor wrapped to 0.
        QTest::newRow("part beyond 16 bits")
            << QByteArray("PhotoFileVersion:1.2.3.65536\0", 29) << QString();
        QTest::newRow("no marker") << QByteArray("\x7f"
                                                 "ELF")
                                   << QString();
    }
    void fileVersions()
    {
        QFETCH(QByteArray, image);
        FakeTree tree;
        QTEST(fileVersionText(tree.write(QStringLiteral("program"), image)), "version");
    }

    void trueTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTrue");
        // Only "true" in any letter case and exactly "1" count. Text is not trimmed and not read
        // as a number, which is why " 1", "true " and "01" are all false.
        QTest::newRow("true") << QStringLiteral("true") << true;
        QTest::newRow("TRUE") << QStringLiteral("TRUE") << true;
        QTest::newRow("tRuE") << QStringLiteral("tRuE") << true;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("yes") << QStringLiteral("yes") << false;
        QTest::newRow("01") << QStringLiteral("01") << false;
        QTest::newRow("leading space") << QStringLiteral(" 1") << false;
        QTest::newRow("true with space") << QStringLiteral("true ") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void trueTexts()
    {
        QFETCH(QString, text);
        QTEST(isTrueText(text), "isTrue");
    }

    void switchKeepsItsFirstValue()
    {
        platform::FakeSettingsStore values;
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QString() });
        const QString name = QStringLiteral("DVFES");
        // Nothing is stored yet, so the answer is the fallback, and that fallback is what gets
        // kept. The "0" stored next would mean false but no longer has any effect.
        QCOMPARE(productSwitch(name, true, kCommonRecord), true);
        setProductValue(values, ProductBranch::Machine,
                        QStringLiteral("SOFTWARE\\Talmere\\Vedevu\\6.0\\Common"), name,
                        QStringLiteral("0"));
        QCOMPARE(productSwitch(name, true, kCommonRecord), true);
        // Another record is another cache entry and reads its own branch.
        ProductRegRecord user = kCommonRecord;
        // Clearing this field moves the lookup to the current user's branch. The fallback passed
        // below is false, so the true result proves that the user's "True" was read.
        user.machine = 0;
        setProductValue(values, ProductBranch::CurrentUser,
                        QStringLiteral("SOFTWARE\\Talmere\\Vedevu\\6.0\\Common"), name,
                        QStringLiteral("True"));
        QCOMPARE(productSwitch(name, false, user), true);
    }

    // Two first reads of one switch may overlap; the answer stored first stands for both and for
    // every later call. The store here answers the overlapping (inner) read while the outer one
    // is still reading, and with another value.
    void overlappingFirstReadsKeepOneValue()
    {
        // Makes the overlap happen in one thread, so it runs the same way each time: the first
        // read calls productSwitch again before returning. The inner call reads "false" and stores
        // it; the outer read then returns "true" but must give way to the stored false. It also
        // means productSwitch cannot hold a non-recursive lock while it reads the store, or this
        // test would hang.
        class ChangingStore : public platform::FakeSettingsStore
        {
        public:
            QVariant value(platform::SettingsScope scope, const QString &key,
                           const QVariant &defaultValue = QVariant()) const override
            {
                // Reads of other keys go to the ordinary fake store and stay out of the count,
                // which must cover the Overlap switch alone.
                if (!key.endsWith(QLatin1String("/Overlap")))
                    return FakeSettingsStore::value(scope, key, defaultValue);
                const bool outerRead = ++reads == 1;
                if (outerRead)
                    inner = productSwitch(QStringLiteral("Overlap"), false, kCommonRecord);
                return outerRead ? QStringLiteral("true") : QStringLiteral("false");
            }
            mutable int reads = 0;
            // Starts as true so that the false seen later can only come from the inner call. Both
            // members are mutable because value() is const.
            mutable bool inner = true;
        };
        ChangingStore values;
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QString() });
        const bool outer = productSwitch(QStringLiteral("Overlap"), false, kCommonRecord);
        // Two reads for two calls: the inner one really did go to the store and did not wait for,
        // or reuse, the outer answer.
        QCOMPARE(values.reads, 2);
        QCOMPARE(outer, values.inner);
        // The fallback is now true while the kept answer is false, so a lookup that ignored the
        // kept value and fell back would fail here.
        QCOMPARE(productSwitch(QStringLiteral("Overlap"), true, kCommonRecord), values.inner);
    }

    void recordKeys()
    {
        QCOMPARE(productSubkey(kCommonRecord),
                 QStringLiteral("SOFTWARE\\Talmere\\Vedevu\\6.0\\Common"));
        // The text form puts the branch number in front of the subkey, so two records that differ
        // only in their branch get different texts.
        QCOMPARE(productKeyText(kCommonRecord),
                 QStringLiteral("/1/SOFTWARE\\Talmere\\Vedevu\\6.0\\Common"));
    }

    void packagedDataFolderRefresh()
    {
        platform::FakeSettingsStore values;
        setProductValue(values, ProductBranch::Machine, kPackagedKey, QStringLiteral("Appdata"),
                        QStringLiteral("/var/app/data"));
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QString() });
        QCOMPARE(packagedDataFolder(false), QStringLiteral("/var/app/data"));
        setProductValue(values, ProductBranch::Machine, kPackagedKey, QStringLiteral("Appdata"),
                        QStringLiteral("/elsewhere"));
        // Without a refresh the first folder found is kept, even though the setting now says
        // /elsewhere.
        QCOMPARE(packagedDataFolder(false), QStringLiteral("/var/app/data"));
        // A refresh without the helper library keeps the folder and writes it to the user.
        QCOMPARE(packagedDataFolder(true), QStringLiteral("/var/app/data"));
        QCOMPARE(productValue(values, ProductBranch::CurrentUser, kPackagedKey,
                              QStringLiteral("Appdata")),
                 QVariant(QStringLiteral("/var/app/data")));
    }

    void packagedHelperIsLoadedOnlyFromTheProgramFolder_data()
    {
        QTest::addColumn<bool>("inProgramFolder");
        QTest::addColumn<QFile::Permissions>("permissions");
        QTest::addColumn<QString>("folder");
        // The owner's rights alone are acceptable for the helper. The second row adds write
        // permission for others to the same file in the same place, which is enough to have it
        // ignored and the settings value used.
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QTest::newRow("the program folder's helper answers")
            << true << owner << QStringLiteral("/var/app/from-helper");
        QTest::newRow("a helper others may replace is not loaded")
            << true << (owner | QFile::WriteOther) << QStringLiteral("/var/app/from-settings");
        QTest::newRow("no program folder, no search for the helper")
            << false << owner << QStringLiteral("/var/app/from-settings");
    }
    void packagedHelperIsLoadedOnlyFromTheProgramFolder()
    {
        QFETCH(bool, inProgramFolder);
        QFETCH(QFile::Permissions, permissions);
        FakeTree tree;
        QFile helper(QStringLiteral(PHOTO_TEST_PACKAGED_HELPER));
        QVERIFY(helper.open(QIODevice::ReadOnly));
        const QString folder = inProgramFolder ? QStringLiteral("corebin") : QStringLiteral("bin");
        // The core library is what makes corebin a program folder. In the "bin" case the helper
        // still lies beside the host executable, but without this marker the folder does not
        // qualify and the helper is not looked for.
        if (inProgramFolder)
            tree.write(QStringLiteral("corebin/libzoa.so"), "core");
        tree.write(folder + QStringLiteral("/libapxbridge.so"), helper.readAll(), permissions);
        platform::FakeSettingsStore values;
        setProductValue(values, ProductBranch::Machine, kPackagedKey, QStringLiteral("Appdata"),
                        QStringLiteral("/var/app/from-settings"));
        ScopedLaunchContext scoped(
            &values, { nullptr, nullptr, tree.path(folder + QStringLiteral("/host")) });
        QTEST(packagedDataFolder(true), "folder");
        // Whichever source supplied the folder, the refresh also writes it to the user's branch,
        // so this compares against the same expected column.
        QTEST(productValue(values, ProductBranch::CurrentUser, kPackagedKey,
                           QStringLiteral("Appdata"))
                  .toString(),
              "folder");
    }

    void roamingFolderIsTheUsersDataFolder()
    {
        platform::FakeSettingsStore values;
        ScopedLaunchContext scoped(&values, { nullptr, nullptr, QString() });
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(data.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        QCOMPARE(roamingDataFolder(false), data);
        QVERIFY(roamingDataFolder(true) != data);
    }

    void pathHelpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("canonical");
        // Set here because the data slot runs before its test function is called for the rows.
        // PHOTO_NO_SUCH must stay undefined for the "unknown variable" row to hold.
        qputenv("PHOTO_TEST_FOLDER", "/opt/photo");
        QTest::newRow("variable") << QStringLiteral("%PHOTO_TEST_FOLDER%/a")
                                  << QStringLiteral("/opt/photo/a")
                                  << QStringLiteral("%PHOTO_TEST_FOLDER%/a");
        QTest::newRow("unknown variable stays")
            << QStringLiteral("/x/%PHOTO_NO_SUCH%/a") << QStringLiteral("/x/%PHOTO_NO_SUCH%/a")
            << QStringLiteral("/x/%PHOTO_NO_SUCH%/a");
        // The two helpers do separate jobs: expansion replaces only %NAME% and leaves quotes and
        // dots alone, while canonicalising removes each quote, even one inside a name, and leaves
        // variables as they are.
        QTest::newRow("quotes anywhere")
            << QStringLiteral("\"/x/a\"b\"") << QStringLiteral("\"/x/a\"b\"")
            << QStringLiteral("/x/ab");
        QTest::newRow("dot segments and doubled slashes")
            << QStringLiteral("/x//./y/../a") << QStringLiteral("/x//./y/../a")
            << QStringLiteral("/x/a");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void pathHelpers()
    {
        QFETCH(QString, text);
        QTEST(expandEnvironmentText(text), "expanded");
        QTEST(canonicalizePath(text), "canonical");
    }

    void longPathResolvesLinks()
    {
        FakeTree tree;
        const QString target = tree.write(QStringLiteral("real/file"), "x");
        QVERIFY(QFile::link(target, tree.path(QStringLiteral("link"))));
        // A link is followed to the file it points to, and a path that does not exist gives an
        // empty string, not the input back.
        QCOMPARE(longPathName(tree.path(QStringLiteral("link"))), target);
        QCOMPARE(longPathName(tree.path(QStringLiteral("missing"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestInstallLookup)
#include "tst_installlookup.moc"
