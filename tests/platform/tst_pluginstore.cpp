/*
 * Checks file naming, manifest parsing, and the installing of plugins from a repository folder
 * into an addons folder. PluginFixture writes plugins into either folder, a KPluginManager is
 * built over both, and a KPluginLoader uses it to look a plugin up and to fetch it. The outcome of
 * load() arrives later as a signal, so the tests attach their spies first and then wait in the
 * event loop. init() makes both folders anew, which lets a test compare the complete content of
 * the addons folder at its end.
 */
#include "platform/suite/KPluginConfig.h"
#include "platform/suite/KPluginLoader.h"
#include "platform/suite/KPluginManager.h"
#include "platform/suite/KPluginManifest.h"
#include "platform/suite/SuiteFileName.h"
#include "tests/platform/support/PluginFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// 64 hex digits, the length of a SHA-256 digest in text form. Parsing looks only at that shape, so
// no real file has to match it.
const QByteArray kDigest(64, 'a');

// The path goes into the JSON without escaping, so it must hold no quotes or backslashes. Both
// values are filled in by one arg() call, so a percent sign in the path is not taken for a
// placeholder.
QByteArray manifestWithFile(const QString &path, const QByteArray &digest)
{
    return QStringLiteral(R"({"name":"p","version":"1","files":[{"path":"%1","sha256":"%2"}]})")
        .arg(path, QString::fromLatin1(digest))
        .toUtf8();
}

// Hidden entries are listed too, so a leftover folder whose name starts with a dot would show.
// QDir sorts by name, which makes the lists comparable.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class PluginStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void suiteFileNames_data();
    void suiteFileNames();
    void manifestRefusals_data();
    void manifestRefusals();
    void manifestRoundTrip();

    void hostDecidesWhetherAPluginIsThere();
    void fetchInstallsVerifiedCopyWithProgress();
    void fetchBringsDependenciesFirst();
    void digestMismatchInstallsNothingAndKeepsTheOldCopy();
    void newerRepositoryCopyIsNotLocal();
    void damagedInstallIsReplaced();
    void missingRepositoryCopyFails();
    void versionLeavingTheAddonsFolderInstallsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_addons;
    QString m_repository;
};

// The new root replaces the previous test's, which is deleted with its contents.
void PluginStoreTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_addons = m_root->filePath(QStringLiteral("addons"));
    m_repository = m_root->filePath(QStringLiteral("repository"));
    QDir().mkpath(m_addons);
    QDir().mkpath(m_repository);
}

// A .dll name gains the lib prefix and ends in .so, an .exe name loses its suffix, and other names
// stay. The suffix matches in either case, while the base name keeps its own: Quorntool.DLL gives
// libQuorntool.so.
void PluginStoreTest::suiteFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("library") << "photoapplist.dll"
                             << "libphotoapplist.so";
    QTest::newRow("library upper case") << "Quorntool.DLL"
                                        << "libQuorntool.so";
    QTest::newRow("program") << "pixgate.exe"
                             << "pixgate";
    QTest::newRow("other") << "photoapplist.cfg"
                           << "photoapplist.cfg";
    // With nothing before the suffix the name stays as it is and does not become lib.so.
    QTest::newRow("suffix alone") << ".dll"
                                  << ".dll";
}

void PluginStoreTest::suiteFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(platform::suiteFileName(name), expected);
}

void PluginStoreTest::manifestRefusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << manifestWithFile("a.cfg", kDigest) << true;
    QTest::newRow("sub folder") << manifestWithFile("mui/default/a.qm", kDigest) << true;
    QTest::newRow("upper-case digest") << manifestWithFile("a.cfg", QByteArray(64, 'F')) << true;
    QTest::newRow("absolute") << manifestWithFile("/etc/passwd", kDigest) << false;
    QTest::newRow("parent") << manifestWithFile("../x", kDigest) << false;
    // The first parent step cancels a, the second leaves the plugin's folder.
    QTest::newRow("inner parent") << manifestWithFile("a/../../x", kDigest) << false;
    // This path stays inside the folder, yet a dot segment is refused as well.
    QTest::newRow("dot") << manifestWithFile("./x", kDigest) << false;
    QTest::newRow("empty path") << manifestWithFile("", kDigest) << false;
    QTest::newRow("double slash") << manifestWithFile("a//b", kDigest) << false;
    // A listed file of this name would collide with the manifest in the plugin's own folder.
    QTest::newRow("the manifest itself") << manifestWithFile("manifest.json", kDigest) << false;
    QTest::newRow("short digest") << manifestWithFile("a.cfg", QByteArray(63, 'a')) << false;
    // The length is right, but g is the first letter beyond the hex digits.
    QTest::newRow("not hex") << manifestWithFile("a.cfg", QByteArray(64, 'g')) << false;
    QTest::newRow("array") << QByteArray("[]") << false;
    QTest::newRow("garbage") << QByteArray("{\"name\":") << false;
    QTest::newRow("no name") << QByteArray(R"({"version":"1"})") << false;
    // The name becomes part of the install folder's name, as in codec_1.0, so it must not hold a
    // separator.
    QTest::newRow("name with slash") << QByteArray(R"({"name":"a/b"})") << false;
    QTest::newRow("hidden name") << QByteArray(R"({"name":".staging"})") << false;
    QTest::newRow("name with space") << QByteArray(R"({"name":"a b"})") << false;
    // In the raw string both backslashes reach the parser, where they stand for a single one.
    QTest::newRow("name with backslash") << QByteArray(R"({"name":"a\\b"})") << false;
    // Dots, hyphens and underscores are allowed in a version, and a manifest without a files list
    // is accepted.
    QTest::newRow("plain version") << QByteArray(R"({"name":"p","version":"1.0.2-rc_1"})") << true;
    // Appended to the plugin's name this gives p_1.0/../../victim, which leads to a folder beside
    // the addons folder.
    QTest::newRow("version climbing out")
        << QByteArray(R"({"name":"p","version":"1.0/../../victim"})") << false;
    QTest::newRow("version dot dot") << QByteArray(R"({"name":"p","version":".."})") << false;
    QTest::newRow("version with slash") << QByteArray(R"({"name":"p","version":"1/2"})") << false;
    // The doubled backslash is C++ escaping: the parser sees a JSON escape and decodes it to a NUL
    // character.
    QTest::newRow("version with nul")
        << QByteArray("{\"name\":\"p\",\"version\":\"1\\u0000\"}") << false;
    // A program has to be one of the listed files; manifestRoundTrip() has the accepted form.
    QTest::newRow("program not listed")
        << QByteArray(R"({"name":"p","program":"bin/tool","files":[]})") << false;
}

void PluginStoreTest::manifestRefusals()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    KPluginManifest manifest;
    // A marker value: a refused parse must leave the caller's manifest as it was.
    manifest.name = QStringLiteral("untouched");
    QCOMPARE(KPluginManifest::parse(json, &manifest), accepted);
    if (!accepted)
        QCOMPARE(manifest.name, QStringLiteral("untouched"));
}

void PluginStoreTest::manifestRoundTrip()
{
    KPluginManifest manifest;
    manifest.name = QStringLiteral("tool");
    manifest.version = QStringLiteral("2.1");
    manifest.host = QStringLiteral("sorrel");
    // The empty part between the semicolons must be dropped, leaving the names a and b.
    manifest.dependencies = QStringLiteral("a;;b");
    manifest.program = QStringLiteral("bin/tool");
    // The program is listed here because parse() would otherwise refuse the manifest.
    manifest.files.append({ QStringLiteral("bin/tool"), kDigest });
    KPluginManifest read;
    QVERIFY(KPluginManifest::parse(manifest.toJson(), &read));
    QCOMPARE(read.name, manifest.name);
    QCOMPARE(read.version, manifest.version);
    QCOMPARE(read.host, manifest.host);
    QCOMPARE(read.program, manifest.program);
    QCOMPARE(read.dependencyNames(), QStringList({ "a", "b" }));
    QCOMPARE(read.files.size(), 1);
    QCOMPARE(read.files.first().sha256, kDigest);
}

// One installed plugin is looked up for two hosts, first through kpluginconfig and then through
// the manager. Only the host named in its manifest may find it, and the failed lookup must leave
// the folder string empty.
void PluginStoreTest::hostDecidesWhetherAPluginIsThere()
{
    PluginFixture fixture;
    fixture.name = QStringLiteral("sheetplug");
    fixture.host = kpluginconfig::kSpreadsheetHost;
    fixture.version = QStringLiteral("3.2");
    fixture.files.insert(QStringLiteral("a.txt"), "x");
    const QString folder = fixture.writeInto(m_addons, true);

    QString found;
    QVERIFY(!kpluginconfig::hasPlugin(m_addons, fixture.name, &found, kpluginconfig::kPhotoHost));
    QVERIFY(found.isEmpty());
    QVERIFY(
        kpluginconfig::hasPlugin(m_addons, fixture.name, &found, kpluginconfig::kSpreadsheetHost));
    QCOMPARE(found, folder);

    KPluginManager store(m_addons, m_repository);
    KPluginManager::Attribute attribute;
    QVERIFY(
        !store.getPluginAttrByHost(kpluginconfig::kPhotoHost, fixture.name, &attribute, nullptr));
    QVERIFY(store.getPluginAttrByHost(kpluginconfig::kSpreadsheetHost, fixture.name, &attribute,
                                      nullptr));
    QCOMPARE(attribute.version, QStringLiteral("3.2"));
}

void PluginStoreTest::fetchInstallsVerifiedCopyWithProgress()
{
    PluginFixture fixture;
    fixture.name = QStringLiteral("photoapplist");
    fixture.version = QStringLiteral("1.2");
    // Three files, one of them nested and much larger than the others, give three progress steps.
    fixture.files.insert(QStringLiteral("photoapplist.cfg"), "{}");
    fixture.files.insert(QStringLiteral("mui/default/default.rcc"), QByteArray(100000, 'r'));
    fixture.files.insert(QStringLiteral("libphotoapplist.so"), "code");
    fixture.writeInto(m_repository);

    KPluginManager store(m_addons, m_repository);
    store.setCopyStepInterval(0);
    KPluginLoader loader(store, nullptr, fixture.name, fixture.name);
    QVERIFY(!loader.checkPluginIsInLocal());
    QSignalSpy progress(&loader, &KPluginLoader::loadProgress);
    QSignalSpy success(&loader, &KPluginLoader::pluginLoadSuccess);
    QSignalSpy failure(&loader, &KPluginLoader::pluginLoadFailed);
    loader.load(1);
    // load() has returned without a result; success comes only once the event loop runs.
    QVERIFY(success.isEmpty());
    QVERIFY(success.wait(5000));
    QVERIFY(failure.isEmpty());

    QCOMPARE(progress.size(), 3);
    // Progress counts files, not bytes: the steps are 1/3, 2/3 and 1, although one file holds
    // nearly all the data.
    QCOMPARE(progress.at(0).at(0).toDouble(), 1.0 / 3);
    QCOMPARE(progress.last().at(0).toDouble(), 1.0);
    const QString installed = QDir(m_addons).filePath(QStringLiteral("photoapplist_1.2"));
    QCOMPARE(loader.pluginDirPath(), installed);
    QFile rcc(QDir(installed).filePath(QStringLiteral("mui/default/default.rcc")));
    QVERIFY(rcc.open(QIODevice::ReadOnly));
    QCOMPARE(rcc.readAll(), QByteArray(100000, 'r'));
    // The same question was answered with no before the fetch.
    QVERIFY(loader.checkPluginIsInLocal());
    // No staging folder stays behind.
    QCOMPARE(entriesOf(m_addons), QStringList { QStringLiteral("photoapplist_1.2") });
}

void PluginStoreTest::fetchBringsDependenciesFirst()
{
    PluginFixture base;
    base.name = QStringLiteral("base");
    base.files.insert(QStringLiteral("b.txt"), "b");
    base.writeInto(m_repository);
    PluginFixture tool;
    tool.name = QStringLiteral("tool");
    tool.dependencies = QStringLiteral("base");
    tool.files.insert(QStringLiteral("t.txt"), "t");
    tool.writeInto(m_repository);

    KPluginManager store(m_addons, m_repository);
    store.setCopyStepInterval(0);
    KPluginLoader loader(store, nullptr, tool.name, tool.name);
    // The list names the requested plugin itself after its dependency.
    loader.setDependPlugin({ QStringLiteral("base"), QStringLiteral("tool") });
    QSignalSpy success(&loader, &KPluginLoader::pluginLoadSuccess);
    loader.load(1);
    QVERIFY(success.wait(5000));
    QString folder;
    // The loader was created for tool alone, so base can be in the addons folder only because it
    // was fetched along with it.
    QVERIFY(kpluginconfig::hasPlugin(m_addons, QStringLiteral("base"), &folder,
                                     kpluginconfig::kPhotoHost));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("b.txt"))));
    // The fixture sets no version, so its default of 1.0.0 appears in the folder name.
    QCOMPARE(loader.pluginDirPath(), QDir(m_addons).filePath(QStringLiteral("tool_1.0.0")));
}

// The repository offers version 1.1 with one good file and one whose content no longer fits its
// digest. The single mismatch must sink the whole install, and the installed 1.0 has to stay
// usable.
void PluginStoreTest::digestMismatchInstallsNothingAndKeepsTheOldCopy()
{
    PluginFixture old;
    old.name = QStringLiteral("codec");
    old.version = QStringLiteral("1.0");
    old.files.insert(QStringLiteral("libcodec.so"), "old code");
    const QString oldFolder = old.writeInto(m_addons, true);

    PluginFixture offered = old;
    offered.files.insert(QStringLiteral("libcodec.so"), "new code");
    offered.files.insert(QStringLiteral("z.txt"), "z");
    const QString offeredFolder = offered.writeInto(m_repository, true);
    // Same version, so the store would take it only if asked; a newer one is what a fetch takes.
    KPluginManifest manifest;
    QVERIFY(KPluginManifest::readFolder(offeredFolder, &manifest));
    // Only the version changes; the digests still describe the files as the fixture wrote them.
    manifest.version = QStringLiteral("1.1");
    QFile manifestFile(QDir(offeredFolder).filePath(KPluginManifest::kFileName));
    QVERIFY(manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifestFile.write(manifest.toJson());
    manifestFile.close();
    // Overwritten after its digest was recorded. The other file, libcodec.so, still matches.
    QFile tampered(QDir(offeredFolder).filePath(QStringLiteral("z.txt")));
    QVERIFY(tampered.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tampered.write("not what the manifest says");
    tampered.close();

    KPluginManager store(m_addons, m_repository);
    store.setCopyStepInterval(0);
    KPluginLoader loader(store, nullptr, old.name, old.name);
    // The installed 1.0 is older than the offered 1.1, so it does not count as local and load()
    // has to go to the repository.
    QVERIFY(!loader.checkPluginIsInLocal());
    QSignalSpy success(&loader, &KPluginLoader::pluginLoadSuccess);
    QSignalSpy failure(&loader, &KPluginLoader::pluginLoadFailed);
    loader.load(1);
    QVERIFY(failure.wait(5000));
    QVERIFY(success.isEmpty());
    QVERIFY(!loader.errorText().isEmpty());
    // Neither a codec_1.1 folder nor a staging folder may remain.
    QCOMPARE(entriesOf(m_addons), QStringList { QStringLiteral("codec_1.0") });
    QFile kept(QDir(oldFolder).filePath(QStringLiteral("libcodec.so")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old code"));
}

// Versions are compared by number, part by part: 1.10 is newer than 1.9, although it sorts before
// it as text.
void PluginStoreTest::newerRepositoryCopyIsNotLocal()
{
    PluginFixture installed;
    installed.name = QStringLiteral("tool");
    installed.version = QStringLiteral("1.9");
    installed.writeInto(m_addons);
    KPluginManager store(m_addons, m_repository);
    KPluginLoader loader(store, nullptr, installed.name, installed.name);
    // With nothing in the repository to compare with, the installed copy is enough.
    QVERIFY(loader.checkPluginIsInLocal());

    PluginFixture offered = installed;
    offered.version = QStringLiteral("1.10");
    offered.writeInto(m_repository);
    QVERIFY(!loader.checkPluginIsInLocal());
}

// The folder has the right name and version but a manifest that does not parse. It must not count
// as installed, and the fetch has to put a good copy at the very same path.
void PluginStoreTest::damagedInstallIsReplaced()
{
    const QString damaged = QDir(m_addons).filePath(QStringLiteral("tool_1.1"));
    QDir().mkpath(damaged);
    QFile brokenManifest(QDir(damaged).filePath(KPluginManifest::kFileName));
    QVERIFY(brokenManifest.open(QIODevice::WriteOnly));
    brokenManifest.write("{ broken");
    brokenManifest.close();
    PluginFixture offered;
    offered.name = QStringLiteral("tool");
    offered.version = QStringLiteral("1.1");
    offered.files.insert(QStringLiteral("t.txt"), "t");
    offered.writeInto(m_repository);

    KPluginManager store(m_addons, m_repository);
    store.setCopyStepInterval(0);
    KPluginLoader loader(store, nullptr, offered.name, offered.name);
    QVERIFY(!loader.checkPluginIsInLocal());
    QSignalSpy success(&loader, &KPluginLoader::pluginLoadSuccess);
    loader.load(1);
    QVERIFY(success.wait(5000));
    QVERIFY(QFile::exists(QDir(damaged).filePath(QStringLiteral("t.txt"))));
    QVERIFY(loader.checkPluginIsInLocal());
    // The damaged folder was replaced in place: no second copy and no set-aside one is left.
    QCOMPARE(entriesOf(m_addons), QStringList { QStringLiteral("tool_1.1") });
}

void PluginStoreTest::missingRepositoryCopyFails()
{
    KPluginManager store(m_addons, m_repository);
    KPluginLoader loader(store, nullptr, QStringLiteral("absent"), QStringLiteral("absent"));
    QVERIFY(!loader.checkPluginIsInLocal());
    QSignalSpy failure(&loader, &KPluginLoader::pluginLoadFailed);
    loader.load(1);
    // Even a plugin that cannot be found is not reported from within load(); the failure follows
    // from the event loop, exactly once.
    QVERIFY(failure.isEmpty());
    QVERIFY(failure.wait(5000));
    QCOMPARE(failure.size(), 1);
    QVERIFY(entriesOf(m_addons).isEmpty());
}

// The offered version would turn the install path into addons/p_1.0/../../victim, which is the
// victim folder beside addons. The fetch must fail and leave both that folder and the installed
// copy in place.
void PluginStoreTest::versionLeavingTheAddonsFolderInstallsNothing()
{
    PluginFixture installed;
    installed.name = QStringLiteral("p");
    installed.version = QStringLiteral("1.0");
    installed.files.insert(QStringLiteral("a.txt"), "installed");
    // The path through p_1.0 resolves only if that folder exists, so the installed copy is part of
    // the setup.
    installed.writeInto(m_addons, true);
    const QString victim = m_root->filePath(QStringLiteral("victim"));
    QVERIFY(QDir().mkpath(victim));
    QFile precious(QDir(victim).filePath(QStringLiteral("precious.txt")));
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();

    PluginFixture offered = installed;
    offered.version = QStringLiteral("1.1");
    const QString offeredFolder = offered.writeInto(m_repository);
    QFile manifestFile(QDir(offeredFolder).filePath(KPluginManifest::kFileName));
    QVERIFY(manifestFile.open(QIODevice::ReadOnly));
    QByteArray json = manifestFile.readAll();
    manifestFile.close();
    // The manifest is edited as text after the fixture has written it with a plain version. The
    // quotes in the pattern make it match only the complete value.
    json.replace("\"1.1\"", "\"1.0/../../victim\"");
    QVERIFY(manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifestFile.write(json);
    manifestFile.close();

    KPluginManager store(m_addons, m_repository);
    store.setCopyStepInterval(0);
    KPluginLoader loader(store, nullptr, offered.name, offered.name);
    QSignalSpy success(&loader, &KPluginLoader::pluginLoadSuccess);
    QSignalSpy failure(&loader, &KPluginLoader::pluginLoadFailed);
    loader.load(1);
    QVERIFY(failure.wait(5000));
    QVERIFY(success.isEmpty());
    QVERIFY(QFile::exists(QDir(victim).filePath(QStringLiteral("precious.txt"))));
    QCOMPARE(entriesOf(m_addons), QStringList { QStringLiteral("p_1.0") });
    // Nothing new may appear beside the addons folder either. The extra parentheses keep the
    // commas of the list from splitting the macro's arguments.
    QCOMPARE(entriesOf(m_root->path()),
             (QStringList { QStringLiteral("addons"), QStringLiteral("repository"),
                            QStringLiteral("victim") }));
}

QTEST_GUILESS_MAIN(PluginStoreTest)
#include "tst_pluginstore.moc"
