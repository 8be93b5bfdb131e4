/*
 * Drives the picture search from both sides. The first cases put a fake engine under the manager
 * and handler, emit the engine's signals by hand and check what the handler sends on or reports.
 * The later ones load the staged add-on, which searches real files below the home folder. The
 * cases share the engine's settings file and the fake's static pointer to its latest engine, so
 * both are reset before each case. Cases on the staged add-on store the install root before they
 * ask for the add-on's path.
 */
#include "foundation/settings/BrowserSettings.h"
#include "platform/search/EverythingIniPath.h"
#include "platform/search/SystemctlServiceState.h"
#include "system/search/PEverythingMgr.h"
#include "system/search/PEverythingSearchHandler.h"
#include "tests/support/FakeSearchEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An upper bound, not a delay: the waits return as soon as their condition holds.
constexpr int kWaitMs = 20000;

// Gives the same answer for every service name, so a case can choose the cloud state without
// running systemctl.
class FixedServiceState : public platform::UserServiceState
{
public:
    explicit FixedServiceState(bool enabled)
        : m_enabled(enabled)
    {
    }
    bool isEnabled(const QString &) const override { return m_enabled; }

private:
    bool m_enabled;
};

// An unreadable file yields the word "missing", which keeps it apart from an empty file when a
// comparison fails.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The parent folder is made first because QFile does not create folders. A failed check in here
// returns from this helper and marks the test as failed, but the calling case runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString iniPath()
{
    return platform::everythingIniPath(PEverythingSearchHandler::kInstanceName);
}

// The engine's settings as a user would leave them: the index database to ask and the folder
// names never reported.
void writeEngineSettings(const QString &database)
{
    // The folder name OvraDrive matters later: the picture tree puts a file below it that the
    // search has to leave out.
    writeBytes(iniPath(),
               "[Everything]\nshow_tray_icon=0\nexclude_folders=\"OvraDrive\",\"$Recycle.Bin\"\n"
               "database="
                   + database.toUtf8() + '\n');
}

// The content is just the letter p repeated, so a test picture is no more than a name and a size.
void writeSized(const QString &relative, int bytes)
{
    writeBytes(QDir::home().filePath(relative), QByteArray(bytes, 'p'));
}

// What one search of the page of all pictures brings: the count it finished with, the size of
// each page of 200 in turn, the paths, the error codes; "timed out" when it never ended.
struct SearchRun
{
    // Stays at -1 until the search finishes, which tells a search that ended with an error from
    // one that found 0 pictures.
    int count = -1;
    QList<int> pages;
    QStringList paths;
    QList<int> errors;
    bool timedOut = false;
};

// Runs one search to its end by turning the event loop until a slot sets the done flag. There is
// no call to search() here: the run counts on createSearch() to have begun it, with the signals
// arriving once the loop turns. For 450 hits it asks for pages at offsets 0, 200 and 400 and
// collects sizes 200, 200 and 50.
SearchRun runSearch(PEverythingMgr &manager)
{
    SearchRun run;
    QObject owner;
    PEverythingSearchHandler *handler = manager.createSearch(&owner);
    if (!handler) {
        // No handler counts as a timeout, so the caller's first check fails and no null pointer is
        // used.
        run.timedOut = true;
        return run;
    }
    bool done = false;
    // An error ends the run at once; no page is awaited after it.
    QObject::connect(handler, &PEverythingSearchHandler::sigError, [&](int code) {
        run.errors.append(code);
        done = true;
    });
    QObject::connect(handler, &PEverythingSearchHandler::sigSearchFinished, [&](int count) {
        run.count = count;
        // With no hits there is no page to ask for, so no result signal would come to end the
        // wait.
        if (count == 0)
            done = true;
        else
            handler->getResults(0, 200);
    });
    QObject::connect(handler, &PEverythingSearchHandler::sigResult,
                     [&](int offset, int count, const QList<KSearchResultInfo> &hits) {
                         run.pages.append(count);
                         for (const KSearchResultInfo &hit : hits)
                             run.paths.append(hit.path);
                         // The next page starts where this one ended: after offset 200 with 200
                         // hits, 400 is below 450 and another page is asked for; after 400 with 50
                         // hits the end is reached. The check on count stops an empty page from
                         // asking for the same offset forever.
                         if (offset + count < handler->resultCount() && count > 0)
                             handler->getResults(offset + count, 200);
                         else
                             done = true;
                     });
    run.timedOut = !QTest::qWaitFor([&] { return done; }, kWaitMs);
    return run;
}

} // namespace

// The search of all pictures: the handler's protocol with an engine, the add-on's verification,
// and the staged add-on over a real file index and over the walk of the home folder.
class TestEverythingSearch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Cases that expect the settings file to be written need it absent at their start.
        QFile::remove(iniPath());
        // Clearing the pointer keeps a case from using an engine that belonged to an earlier one.
        FakeSearchEngine::last = nullptr;
    }

    // A search asked for too early still returns true: the handler starts the engine, holds the
    // query back and sends it when the engine signals that it is ready.
    void searchBeforeInitialisationIsSentOnceReady()
    {
        FixedServiceState off(false);
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               off);
        PEverythingSearchHandler handler(manager);
        handler.setQuery(QStringLiteral("ext:jpg "));
        QVERIFY(handler.search());
        FakeSearchEngine *engine = FakeSearchEngine::last;
        QVERIFY(engine);
        // The first argument is the cloud service's state, false here because of the fixed state
        // above.
        QCOMPARE(engine->inits, (QList<QVariantList> { { false, "Talmere-OvraPhoto-Ablum", 1 } }));
        QVERIFY(engine->searches.isEmpty());
        emit engine->initialized();
        // The query reaches the engine with two blanks in front of the text that was set.
        QCOMPARE(engine->searches, QStringList { "  ext:jpg " });
        // A later search goes out at once, on the same engine.
        handler.setQuery(QStringLiteral("ext:png "));
        QVERIFY(handler.search());
        QCOMPARE(FakeSearchEngine::last, engine);
        QCOMPARE(engine->searches, (QStringList { "  ext:jpg ", "  ext:png " }));
    }

    void resultsArePagedThroughTheEngine()
    {
        FixedServiceState off(false);
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               off);
        // On the heap, because the case deletes the handler itself to see that its engine goes
        // with it.
        auto *handler = new PEverythingSearchHandler(manager);
        QSignalSpy finished(handler, &PEverythingSearchHandler::sigSearchFinished);
        QSignalSpy results(handler, &PEverythingSearchHandler::sigResult);
        handler->search();
        FakeSearchEngine *engine = FakeSearchEngine::last;
        emit engine->initialized();
        QVERIFY(!handler->hasResults());
        // The count has to be set before the signal, since the handler reports it as part of
        // finishing.
        engine->count = 450;
        emit engine->searchFinished();
        QVERIFY(handler->hasResults());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 450);
        QCOMPARE(handler->resultCount(), qint64(450));
        handler->getResults(200, 200);
        QVERIFY(handler->isSearching());
        QCOMPARE(engine->pages, (QList<QPair<int, int>> { { 200, 200 } }));
        // A single hit answers a request for 200; the arrival of the page ends the searching
        // state, whatever its size.
        emit engine->getSearchResultsFinished(200, 1, { { "/p/a.jpg", 10, 20 } });
        QVERIFY(!handler->isSearching());
        QCOMPARE(results.count(), 1);
        QCOMPARE(results.at(0).at(2).value<QList<KSearchResultInfo>>().at(0).path,
                 QStringLiteral("/p/a.jpg"));
        // The counter is static and runs on across cases, so only its growth by one means
        // anything.
        const int before = FakeSearchEngine::destroyed;
        delete handler;
        QCOMPARE(FakeSearchEngine::destroyed, before + 1);
    }

    void initialisationErrorsReachTheInterface_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("reported");
        for (int code : { 1, 2, 3, 4, 7 })
            QTest::addRow("code %d", code) << code << true;
        // Code 5 is the one in this table that the handler keeps to itself; the others are passed
        // on unchanged.
        QTest::newRow("code 5") << 5 << false;
    }
    void initialisationErrorsReachTheInterface()
    {
        QFETCH(int, code);
        QFETCH(bool, reported);
        FixedServiceState off(false);
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               off);
        PEverythingSearchHandler handler(manager);
        QSignalSpy errors(&handler, &PEverythingSearchHandler::sigError);
        handler.search();
        emit FakeSearchEngine::last->initializedError(code);
        QCOMPARE(errors.count(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(errors.at(0).at(0).toInt(), code);
    }

    // The first handler finds no file and writes the defaults, even though the engine never
    // signals that it is ready. The second finds a file with other content and must leave it byte
    // for byte, so a user's own settings survive.
    void settingsFileIsWrittenOnlyWhenMissing()
    {
        FixedServiceState off(false);
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               off);
        {
            PEverythingSearchHandler handler(manager);
            handler.search();
        }
        QCOMPARE(fileBytes(iniPath()),
                 QByteArray("[Everything]\nshow_tray_icon=0\nexclude_folders=\"Ovra Cloud "
                            "Files\",\"OvraDrive\",\"$Recycle.Bin\",\"Windows.old\","
                            "\"360RecycleBin\"\n"));
        writeBytes(iniPath(), "[Everything]\ndatabase=/elsewhere.db\n");
        PEverythingSearchHandler handler(manager);
        handler.search();
        QCOMPARE(fileBytes(iniPath()), QByteArray("[Everything]\ndatabase=/elsewhere.db\n"));
    }

    // Each row is the body of a shell script that stands in for systemctl. In these rows the
    // states that count as off exit with 1, and those that count as on exit with 0.
    void cloudSyncServiceStateReachesTheEngine_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("disabled") << QByteArray("echo disabled; exit 1") << false;
        QTest::newRow("masked") << QByteArray("echo masked; exit 1") << false;
        QTest::newRow("no unit") << QByteArray("echo 'Failed to get unit file state' >&2; exit 1")
                                 << false;
        QTest::newRow("enabled") << QByteArray("echo enabled") << true;
        QTest::newRow("static") << QByteArray("echo static") << true;
    }
    void cloudSyncServiceStateReachesTheEngine()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        const QString systemctl = dir.filePath("systemctl");
        const QString argv = dir.filePath("argv");
        // The script first writes its arguments to a file, which lets the case check the exact
        // command line as well as the outcome.
        writeBytes(systemctl, "#!/bin/sh\necho \"$@\" > '" + argv.toUtf8() + "'\n" + script + '\n');
        // A newly written file is not executable, and without this the script could not be
        // started.
        QFile(systemctl).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const platform::SystemctlServiceState services(systemctl);
        PEverythingMgr manager(FakeSearchEngine::createEngine, FakeSearchEngine::destroyEngine,
                               services);
        PEverythingSearchHandler handler(manager);
        handler.search();
        QCOMPARE(FakeSearchEngine::last->inits.at(0).at(0).toBool(), enabled);
        QCOMPARE(fileBytes(argv), QByteArray("--user is-enabled zeruvodoviru.service\n"));
    }

    // A program that cannot be started is read as "not enabled", so a system without systemctl
    // simply has no cloud sync.
    void noSystemctlMeansNoCloudSync()
    {
        const platform::SystemctlServiceState missing(QStringLiteral("/nonexistent/systemctl"));
        QVERIFY(!missing.isEnabled(QStringLiteral("zeruvodoviru.service")));
    }

    void onlyTheVerifiedAddonIsLoaded()
    {
        useStagedInstall();
        const QString staged = PEverythingMgr::installedAddonPath();
        QCOMPARE(staged,
                 QStringLiteral(PHOTO_STAGE_DIR
                                "/corebin/addons/everythingsearch/libeverythingsearch.so"));
        QVERIFY(PEverythingMgr::isTrustedAddon(staged));

        // A changed copy inside the install tree is not on the trusted list, an exact copy
        // outside the tree is not in its place.
        QTemporaryDir inside(QStringLiteral(PHOTO_STAGE_DIR "/corebin/addons/.search-test-XXXXXX"));
        QTemporaryDir outside;
        const QString changed = inside.filePath("libeverythingsearch.so");
        const QString copied = outside.filePath("libeverythingsearch.so");
        QVERIFY(QFile::copy(staged, changed));
        QVERIFY(QFile::copy(staged, copied));
        // One extra byte at the end changes the content but leaves a library the system loader
        // could still open, so a refusal comes from the verification and not from a broken file.
        QFile append(changed);
        QVERIFY(append.open(QIODevice::Append));
        append.write("\n");
        // Closing flushes the byte to disk before the copy is checked.
        append.close();
        FixedServiceState off(false);
        // The refusal has to show at each level: the check itself, the loading, and a null handler
        // when a search is asked for all the same.
        for (const QString &path : { changed, copied }) {
            QVERIFY2(!PEverythingMgr::isTrustedAddon(path), qPrintable(path));
            PEverythingMgr manager(path, off);
            QVERIFY(!manager.loadAddon());
            QVERIFY(!manager.createSearch());
        }
        PEverythingMgr manager(staged, off);
        QVERIFY(manager.loadAddon());
        QVERIFY(manager.isLoaded());
    }

    void stagedAddonSearchesTheFileIndex()
    {
        useStagedInstall();
        const QStringList expected = writePictureTree();
        QTemporaryDir dir;
        const QString database = dir.filePath("pictures.db");
        QProcess updatedb;
        // The index covers the home folder alone and goes to a file of the test's. The option "-l
        // no" turns off the visibility requirement, so the database suits an ordinary user's
        // search. The tree must be complete before this runs, since the index is a snapshot.
        updatedb.start(QStringLiteral("/usr/bin/updatedb"),
                       { "-U", QDir::homePath(), "-o", database, "-l", "no" });
        QVERIFY(updatedb.waitForFinished(kWaitMs));
        QCOMPARE(updatedb.exitCode(), 0);
        writeEngineSettings(database.toUtf8());

        // With the service reported as on, the picture below the cloud client's FileCache folder
        // has to stay out of the results.
        FixedServiceState cloudOn(true);
        PEverythingMgr manager(PEverythingMgr::installedAddonPath(), cloudOn);
        QVERIFY(manager.loadAddon());
        SearchRun indexed = runSearch(manager);
        QVERIFY(!indexed.timedOut);
        QCOMPARE(indexed.errors, QList<int>());
        QCOMPARE(indexed.count, 450);
        QCOMPARE(indexed.pages, (QList<int> { 200, 200, 50 }));
        // Compared as sets, because the order of the hits is not part of what is checked.
        QCOMPARE(QSet<QString>(indexed.paths.cbegin(), indexed.paths.cend()),
                 QSet<QString>(expected.cbegin(), expected.cend()));

        // Without the database the engine walks the home folder and finds the same.
        writeEngineSettings(dir.filePath("gone.db"));
        SearchRun walked = runSearch(manager);
        QVERIFY(!walked.timedOut);
        QCOMPARE(walked.count, 450);
        QCOMPARE(QSet<QString>(walked.paths.cbegin(), walked.paths.cend()),
                 QSet<QString>(expected.cbegin(), expected.cend()));
    }

    void unusableEngineSettingsAreReported_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("code");
        QTest::newRow("database is not an index") << "not an index" << 3;
        QTest::newRow("settings file cannot be read") << "settings unreadable" << 4;
    }
    void unusableEngineSettingsAreReported()
    {
        QFETCH(QString, trouble);
        QFETCH(int, code);
        useStagedInstall();
        writeSized("pics/a.jpg", 2000);
        QTemporaryDir dir;
        if (trouble == QLatin1String("not an index")) {
            writeBytes(dir.filePath("bad.db"), "garbage, not an index");
            writeEngineSettings(dir.filePath("bad.db"));
        } else {
            // A folder where the file should be: nobody can read it as settings.
            QVERIFY(QDir().mkpath(iniPath()));
        }
        FixedServiceState off(false);
        PEverythingMgr manager(PEverythingMgr::installedAddonPath(), off);
        QVERIFY(manager.loadAddon());
        const SearchRun run = runSearch(manager);
        // When the settings path was made a folder, the file removal in init() could not delete it
        // and later cases would trip over it. It goes before the checks, as a failing check
        // returns early.
        QDir(iniPath()).removeRecursively();
        QVERIFY(!run.timedOut);
        QCOMPARE(run.errors, QList<int> { code });
        QVERIFY(run.paths.isEmpty());
    }

private:
    // Below the home folder: the 450 pictures the filter lets through (returned), and files the
    // extensions, the size bounds, the excluded paths, the engine's folder names and the cloud
    // client's cache each leave out.
    static QStringList writePictureTree()
    {
        MultiHelper::setIncludedPictureExtensions({ "jpg", "png" });
        MultiHelper::setIncludedPictureFileSize(1024, 4096);
        MultiHelper::setExcludedPicturePaths({ QDir::home().filePath("skip"), "*/tmp_*" });
        // The mixed-case names show that extensions match regardless of case. These 4 and the 446
        // numbered files, p000 to p445, make the 450 expected.
        QStringList kept { "pics/a.jpg", "pics/B.JPG", "pics/sub/c.png", "pics/d.Png" };
        for (int i = 0; i < 446; ++i)
            kept.append(QStringLiteral("many/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        for (const QString &relative : kept)
            writeSized(relative, 2000);
        // Each file from here on breaks one rule: two have other extensions, 100 and 9000 bytes
        // lie outside 1024 to 4096, and the rest have an accepted name and size but sit in a
        // folder that is left out.
        writeSized("pics/e.gif", 2000);
        writeSized("pics/notes.txt", 2000);
        writeSized("pics/small.jpg", 100);
        writeSized("pics/big.jpg", 9000);
        writeSized("skip/f.jpg", 2000);
        writeSized("pics/tmp_1/g.jpg", 2000);
        writeSized("OvraDrive/h.jpg", 2000);
        writeSized("Talmere/Ovra Cloud Files/userdata/sorrel/FileCache/7/i.jpg", 2000);
        // A link back up ends neither the walk nor the index in a loop.
        QFile::link(QDir::home().filePath("pics"), QDir::home().filePath("pics/sub/loop"));
        QStringList paths;
        for (const QString &relative : kept)
            paths.append(QDir::home().filePath(relative));
        return paths;
    }

    // Stores the staging tree as the install root in the test's own configuration folder. It has
    // to run before the add-on's path is asked for, and sync() puts the value on disk at once for
    // other readers of the file.
    static void useStagedInstall()
    {
        QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR));
        ini.sync();
    }
};

QTEST_GUILESS_MAIN(TestEverythingSearch)
#include "tst_everythingsearch.moc"
