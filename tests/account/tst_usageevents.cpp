/*
 * Checks the path of a usage event from the builders in PhotoUsageEvents through the consent gate
 * in PhotoDataCollect to a collector. The builder cases make a fresh UsageRoad fixture, which
 * wires these parts to a recording collector, call a builder and compare the event's name and its
 * whole field map. Launch source, login and consent decide some of the values, so they are set
 * before the builder is called. The fallback-codec event takes a detour through the task queue and
 * is awaited. The last two cases test JsonLinesDcInfo itself, with real threads, a real file and
 * the settings store.
 */
#include "account/usage/DcTaskQueue.h"
#include "account/usage/PhotoDataCollect.h"
#include "account/usage/PhotoUsageEvents.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/PSettings.h"
#include "platform/modules/LibrarySearchFolder.h"
#include "platform/probes/WindowsVersionProvider.h"
#include "platform/suite/JsonLinesDcInfo.h"
#include "platform/suite/KPrivilegeResource.h"
#include "support/RecordingDcInfo.h"
#include "support/UsageRoad.h"
#include "tests/support/FakeSettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Fields = QMap<QString, QString>;
using Fixture = UsageRoad;

using Post = void (*)(Fixture &);
using Build = void (*)(PhotoUsageEvents &, const QString &folder);

// The file is flushed and closed when QFile leaves scope, so the caller can hand the path on at
// once. The path comes back even if the file could not be opened.
QString writeFile(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

// Test columns hold their values by meta-type, so these types have to be declared to Qt before a
// row uses them, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(Consent)
Q_DECLARE_METATYPE(Post)
Q_DECLARE_METATYPE(Build)

class TestUsageEvents : public QObject
{
    Q_OBJECT

private slots:
    // Crosses 6 posts with 3 consent states into 18 rows; the 6 rows with consent given expect one
    // event and the other 12 expect none.
    void consentGate_data()
    {
        QTest::addColumn<Consent>("consent");
        QTest::addColumn<Post>("post");
        QTest::addColumn<bool>("posted");
        const QList<QPair<const char *, Post>> posts {
            { "general", [](Fixture &f) { f.poster->postDcGeneralEvent(L"pcview_x", {}); } },
            { "start", [](Fixture &f) { f.poster->postAppStartEvent(0, 0); } },
            { "end", [](Fixture &f) { f.poster->postAppEndEvent(0, 10); } },
            { "augur show",
              [](Fixture &f) { f.events->collectAugurResourceEvent(0, "r", "k", "c", ""); } },
            { "augur click",
              [](Fixture &f) { f.events->collectAugurResourceEvent(1, "r", "k", "c", "a"); } },
            { "album helper",
              [](Fixture &f) { f.poster->postGeneralEvent("pcview_album_add", {}); } },
        };
        const QList<QPair<const char *, Consent>> consents { { "given", Consent::Given },
                                                             { "refused", Consent::Refused },
                                                             { "unknown", Consent::Unknown } };
        for (const auto &consent : consents) {
            for (const auto &post : posts) {
                QTest::addRow("%s, %s", consent.first, post.first)
                    << consent.second << post.second << (consent.second == Consent::Given);
            }
        }
    }
    void consentGate()
    {
        QFETCH(Consent, consent);
        QFETCH(Post, post);
        QFETCH(bool, posted);
        Fixture fixture(consent);
        post(fixture);
        QCOMPARE(fixture.collector.events().size(), posted ? 1 : 0);
    }

    // Each row pairs one builder call with the event name and complete field map it has to
    // produce. A %1 in an expected value stands for the run's temporary folder, which does not
    // exist yet when the rows are made.
    void builders_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Fields>("fields");
        // The value 1 is what the launch source writer, set in builders(), turns into; rows that
        // list no entrance check that the builder leaves it out.
        const QString e = QStringLiteral("entrance");
        const QString src = QStringLiteral("1");
        // Naming Build converts the lambda to the column's type; streamed as it is, it would have
        // a type of its own that does not match the column.
        QTest::newRow("app list click") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportAppListFunctionClick("l", "n", "1", "r", "s", "i", "t", "p");
        }) << "pcview_notappcenter_applistfunction_click"
                                        << Fields { { "location", "l" },  { "name", "n" },
                                                    { "number", "1" },    { "ifrecommend", "r" },
                                                    { "ifsuccess", "s" }, { "id", "i" },
                                                    { "tag", "t" },       { "responseid", "p" },
                                                    { e, src },           { "style", "5.4-A" } };
        // The flag false is written as close, and the map has no entrance.
        QTest::newRow("survey protect") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportSurveyProtectSwitch("t", false);
        }) << "pcview_basic_survey_protect"
                                        << Fields { { "type", "t" }, { "switch", "close" } };
        QTest::newRow("window click")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportWindowBasicClick("Title", "NULL");
               })
            << "pcview_basic_window_basicclick"
            << Fields { { "action", "Title" }, { "location", "NULL" }, { e, src } };
        QTest::newRow("dll load result")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportRightClickDllLoadResult("s", "r", "v");
               })
            << "pcview_system_rightclick_dllloadresult"
            << Fields { { "state", "s" }, { "reason", "r" }, { "ver", "v" }, { e, src } };
        QTest::newRow("login result")
            << Build([](PhotoUsageEvents &u, const QString &) { u.reportLoginResult(7, "f"); })
            << "pcview_login_result"
            << Fields { { "action", "7" }, { "function", "f" }, { e, src } };
        // Of the four kinds tested here, kind 0 is the one that sends the time; kinds 18, 19 and
        // 25 get the same 42 and drop it.
        QTest::newRow("entrance kind 0")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportActionEntranceEvent("a", 0, 42);
               })
            << "pcview_basic_mainwindow_max"
            << Fields { { "action", "a" }, { e, src }, { "time", "42" } };
        QTest::newRow("entrance kind 18") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportActionEntranceEvent("a", 18, 42);
        }) << "pcview_basic_maintitleaccount_click"
                                          << Fields { { "action", "a" }, { e, src } };
        // Shares its event name with kind 18 and differs by the added location field.
        QTest::newRow("entrance kind 19")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportActionEntranceEvent("a", 19, 42);
               })
            << "pcview_basic_maintitleaccount_click"
            << Fields { { "action", "a" }, { e, src }, { "location", "1" } };
        // This kind still posts, with an empty event name, so the row belongs here and not among
        // the builders that post nothing.
        QTest::newRow("entrance kind 25") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportActionEntranceEvent("a", 25, 42);
        }) << "" << Fields { { "action", "a" }, { e, src } };
        QTest::newRow("plugin perf")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportPluginFramePerf("photo", "openPluginFunc", "12", { "x", "y", "z" });
               })
            << "perf_member_plugin_frame"
            << Fields { { "appId", "photo" }, { "reportType", "openPluginFunc" },
                        { "elapsed", "12" },  { "expand", "x" },
                        { "expand2", "y" },   { "expand3", "z" } };
        // The empty failure reason is kept as an empty field; it is not dropped.
        QTest::newRow("survey related")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportSurveyFuncRelated(true, "", "f", "o");
               })
            << "pcview_basic_survey_funcrelated"
            << Fields { { "result", "succeed" }, { "failreason", "" }, { "funcname", "f" },
                        { "oldrelated", "o" },   { "ovra", "" },       { "system", "other" } };
        // A file that cannot be read gives the size -1 and the header text null, and the event is
        // still posted.
        QTest::newRow("pixmap of a missing file")
            << Build([](PhotoUsageEvents &u, const QString &folder) {
                   u.reportPixmapResult(false, folder + "/absent.png", QSize(3, 4), "i");
               })
            << "pcview_basic_pixmap_result"
            << Fields { { "result", "0" },    { "picid", "%1/absent.png" }, { "picsize", "3x4" },
                        { "filesize", "-1" }, { "header", "null" },         { "info", "i" } };
        // The five bytes 89 50 4E 47 0D come back as upper-case hex in header, and filesize is
        // their count.
        QTest::newRow("pixmap of a 5-byte file")
            << Build([](PhotoUsageEvents &u, const QString &folder) {
                   // The decoder reaches the builder through its reporting interface.
                   PictureEventReporter &decoder = u;
                   decoder.reportPixmapResult(true, writeFile(folder, "five.png", "\x89PNG\r"),
                                              QSize(1, 2), "");
               })
            << "pcview_basic_pixmap_result"
            << Fields { { "result", "1" },   { "picid", "%1/five.png" }, { "picsize", "1x2" },
                        { "filesize", "5" }, { "header", "89504E470D" }, { "info", "" } };
        // The path exists but is no regular file, and is reported like a missing one: size -1,
        // header null.
        QTest::newRow("pixmap of a folder")
            << Build([](PhotoUsageEvents &u, const QString &folder) {
                   u.reportPixmapResult(true, folder, QSize(1, 2), "");
               })
            << "pcview_basic_pixmap_result"
            << Fields { { "result", "1" },    { "picid", "%1" },    { "picsize", "1x2" },
                        { "filesize", "-1" }, { "header", "null" }, { "info", "" } };
        QTest::newRow("right click list")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportRightClickListShow(true, "v", "a");
               })
            << "pcview_rightclick_list_show"
            << Fields { { "action", "a" }, { "functionlost", "1" }, { "ver", "v" }, { e, src } };
        // Here true is written as success, while the survey builder writes succeed; the two
        // spellings are separate values.
        QTest::newRow("plugin run result")
            << Build([](PhotoUsageEvents &u, const QString &) {
                   u.reportOvraPluginRunResult("p", "s", "m", true, "none");
               })
            << "pcview_basic_ovraplugin_runresult"
            << Fields { { "pluginName", "p" },   { "src", "s" },           { "method", "m" },
                        { "result", "success" }, { "failReason", "none" }, { "version", "2.0" } };
        // The content is the kind less one, so 3 gives 2; kind 11 gives 10 in
        // headAccountStateFollowsTheLogin().
        QTest::newRow("head account kind 3") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportHeadAccountIconClick("click", 3, "title");
        }) << "pcview_basic_headaccount_iconclick"
                                             << Fields { { "action", "click" },
                                                         { "state", "unlogin" },
                                                         { e, src },
                                                         { "location", "title" },
                                                         { "content", "2" } };
        QTest::newRow("version change") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportWindowVersionChange("NEW", "w", "t", false);
        }) << "pcview_basic_window_versionchange"
                                        << Fields { { "way", "w" },
                                                    { "version", "new" },
                                                    { "time", "t" },
                                                    { "ifchange", "nochange" },
                                                    { e, src } };
        QTest::newRow("account panel")
            << Build([](PhotoUsageEvents &u, const QString &) { u.reportAccountPanelShow(); })
            << "pcview_basic_maintitleaccount_basicclick"
            << Fields { { "action", "show" }, { "content", "10" } };
    }
    void builders()
    {
        QFETCH(Build, build);
        QFETCH(QString, name);
        QFETCH(Fields, fields);
        QTemporaryDir folder;
        Fixture fixture;
        // Has to come before build(), because the entrance field is worked out from the launch
        // source during the call.
        fixture.startup.setLaunchSource("writer");
        build(*fixture.events, folder.path());
        const QList<RecordingDcInfo::Event> events = fixture.collector.events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().name, name);
        // Fills in the folder now that it exists; for example, %1/five.png becomes the path that
        // writeFile() returned.
        for (auto field = fields.begin(); field != fields.end(); ++field)
            field.value().replace(QLatin1String("%1"), folder.path());
        // Comparing whole maps catches an extra field as well as a missing or changed one.
        QCOMPARE(events.first().fields, fields);
    }

    // Input for which a builder posts no event: an empty elapsed time, an empty action, or an
    // account kind out of range. Kinds 3 and 11 are accepted in other cases while 0 and 12 are
    // refused here, which fixes the upper bound at 11.
    void buildersThatPostNothing_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("no elapsed") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportPluginFramePerf("photo", "openPluginFunc", "", { "x" });
        });
        QTest::newRow("head account kind 0") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportHeadAccountIconClick("a", 0, "l");
        });
        QTest::newRow("head account kind 12") << Build([](PhotoUsageEvents &u, const QString &) {
            u.reportHeadAccountIconClick("a", 12, "l");
        });
        QTest::newRow("empty title action")
            << Build([](PhotoUsageEvents &u, const QString &) { u.reportTitleListFuncClick(""); });
    }
    void buildersThatPostNothing()
    {
        QFETCH(Build, build);
        Fixture fixture;
        build(*fixture.events, QString());
        QVERIFY(fixture.collector.events().isEmpty());
    }

    void headAccountStateFollowsTheLogin()
    {
        Fixture fixture;
        // The login changes after the fixture was built and still shows up, so the builder has to
        // read the state at call time.
        fixture.login.logined = true;
        fixture.events->reportHeadAccountIconClick("a", 11, "l");
        QCOMPARE(fixture.collector.events().first().fields.value("state"),
                 QStringLiteral("loginuser"));
        QCOMPARE(fixture.collector.events().first().fields.value("content"), QStringLiteral("10"));
    }

    void planBStyle()
    {
        // The second argument selects plan B, which changes the style from 5.4-A to 5.4-B.
        Fixture fixture(Consent::Given, true);
        fixture.events->reportAppListFunctionClick("l", "n", "", "", "", "", "", "");
        QCOMPARE(fixture.collector.events().first().fields.value("style"), QStringLiteral("5.4-B"));
    }

    void augurReportsCarryTheResource()
    {
        Fixture fixture;
        fixture.events->collectAugurResourceEvent(1, "res", "mk", "cs", "arg");
        // Type 2 is neither show (0) nor click (1), so this call adds no event and the count below
        // stays 1.
        fixture.events->collectAugurResourceEvent(2, "res", "mk", "cs", "arg");
        const QList<RecordingDcInfo::Event> events = fixture.collector.events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().name, QStringLiteral("augur_click"));
        QCOMPARE(events.first().fields,
                 (Fields { { "mk_key", "mk" },
                           { "csource", "cs" },
                           { "resource_id", "res" },
                           { "click_arg", "arg" } }));
    }

    // The fallback-codec event goes through the queue's worker.
    void fallbackCodecEvent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Fields>("fields");
        // A default QSize is -1 by -1, which counts as empty, so width and height are sent as the
        // text null. The suffix is lower-cased while picid keeps its case.
        QTest::newRow("empty size")
            << "/p/x.HEIC" << QSize()
            << Fields { { "result", "1" },    { "system", "0" },   { "picid", "/p/x.HEIC" },
                        { "suffix", "heic" }, { "width", "null" }, { "height", "null" } };
        // With no dot to cut at, the whole path becomes the suffix, lower-cased: /p/NAME gives
        // /p/name.
        QTest::newRow("no dot") << "/p/NAME" << QSize(5, 6)
                                << Fields { { "result", "1" },      { "system", "0" },
                                            { "picid", "/p/NAME" }, { "suffix", "/p/name" },
                                            { "width", "5" },       { "height", "6" } };
    }
    void fallbackCodecEvent()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(Fields, fields);
        Fixture fixture;
        fixture.events->reportFallbackCodecEvent(path, size, true);
        // The event is posted from the worker thread, so the count is polled until it arrives.
        QTRY_COMPARE(fixture.collector.events().size(), 1);
        QVERIFY(fixture.queue.isRunning());
        QCOMPARE(fixture.collector.events().first().name,
                 QStringLiteral("pcview_basic_others_fallbackcodec"));
        QCOMPARE(fixture.collector.events().first().fields, fields);
    }

    // An empty entrance is not kept, so a launch source set later still counts. Once sheet has
    // given 2, a change to writer, which alone would give 1, is ignored by that object.
    void entranceIsKeptOnceKnown()
    {
        Fixture fixture;
        QCOMPARE(fixture.events->dcEntranceValue(), QString());
        fixture.startup.setLaunchSource("sheet");
        QCOMPARE(fixture.events->dcEntranceValue(), QStringLiteral("2"));
        fixture.startup.setLaunchSource("writer");
        QCOMPARE(fixture.events->dcEntranceValue(), QStringLiteral("2"));
    }

    // Versions 6.2 and 6.3 share one key, and 6.0 falls to other, so the minor number matters for
    // major 6.
    void versionKey_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("key");
        QTest::newRow("10.0") << 10 << 0 << "win10";
        QTest::newRow("6.3") << 6 << 3 << "win8";
        QTest::newRow("6.2") << 6 << 2 << "win8";
        QTest::newRow("6.1") << 6 << 1 << "win7";
        QTest::newRow("6.0") << 6 << 0 << "other";
    }
    void versionKey()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, key);
        Fixture fixture;
        FixedWindowsVersion windows(major, minor);
        // A second builder object is made over the fixture's parts so that each row can choose its
        // Windows version; the two null services are not needed for the version keys.
        PhotoUsageEvents events(
            { *fixture.poster, fixture.queue, nullptr, nullptr, fixture.startup, windows });
        QCOMPARE(events.osVersionKey(), key);
        QCOMPARE(events.dcOsVersionKey(), key);
    }

    // Eight threads post at once; every event arrives as one whole line.
    void collectorWritesWholeLines()
    {
        QTemporaryDir folder;
        // The state folder does not exist yet, so the collector has to create it before it can
        // write the first line.
        const QString endpoint = folder.filePath("state/usage-events.jsonl");
        JsonLinesDcInfo collector(endpoint);
        constexpr int kThreads = 8;
        constexpr int kEvents = 500;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The collector is shared by reference and outlives the threads through the join
            // below; t is copied because the loop goes on changing it.
            threads.emplace_back([&collector, t] {
                // With 200 characters of padding in each event, the lines are long enough for
                // interleaved writes to show up as broken JSON.
                for (int i = 0; i < kEvents; ++i)
                    collector.postGeneralEvent(
                        QStringLiteral("pcview_t%1").arg(t),
                        { { "i", QString::number(i) }, { "pad", QString(200, QLatin1Char('x')) } },
                        0, 0, 1);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QFile file(endpoint);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting after the final newline leaves one empty piece, so 8 times 500 events give
        // 4001 parts.
        QCOMPARE(lines.size(), kThreads * kEvents + 1);
        QVERIFY(lines.last().isEmpty());
        // The name carries the thread number, so 8 names with 500 lines each show that no thread's
        // events were lost.
        QMap<QString, int> perThread;
        for (int i = 0; i < kThreads * kEvents; ++i) {
            QJsonParseError error;
            const QJsonObject event = QJsonDocument::fromJson(lines.at(i), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            ++perThread[event.value("name").toString()];
            QCOMPARE(event.value("probability").toInt(), 1);
            QVERIFY(!event.value("time").toString().isEmpty());
        }
        QCOMPARE(perThread.size(), kThreads);
        for (int count : perThread)
            QCOMPARE(count, kEvents);
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(endpoint).constData(), &status), 0);
        // The owner may read and write the file and nobody else has access; the mask drops the
        // bits above the permissions.
        QCOMPARE(int(status.st_mode & 0777), 0600);
    }

    void collectorEndpointFromTheSetting()
    {
        platform::FakeSettingsStore store;
        // defaultEndpoint() takes no argument and reads the process-wide store, so the fake is
        // installed there and removed again before it leaves scope.
        platform::SettingsStore::setInstance(&store);
        QVERIFY(JsonLinesDcInfo::defaultEndpoint().endsWith("/photolumigrid/usage-events.jsonl"));
        QVERIFY(
            JsonLinesDcInfo::defaultEndpoint().startsWith(qEnvironmentVariable("XDG_STATE_HOME")));
        store.setValue(platform::SettingsScope::User, "dcinfo/endpoint", "/tmp/elsewhere.jsonl");
        QCOMPARE(JsonLinesDcInfo::defaultEndpoint(), QStringLiteral("/tmp/elsewhere.jsonl"));
        platform::SettingsStore::setInstance(nullptr);
    }
};

QTEST_MAIN(TestUsageEvents)

#include "tst_usageevents.moc"
