/*
 * Covers program starts, shell-execute requests and the hand-over of parameters through
 * environment variables. Tests that need to see what a child receives start one through the system
 * starter and read the record it writes; others put recorders into a ScopedLaunchContext and look
 * at what reached them. The hand-over is a chain of names that begin with kStamp: the first
 * variable holds a stamp, the next lists the entries under that stamp, and one for each entry
 * holds the parameter text. A record publishes these and they disappear when it ends.
 */
#include "foundation/launch/SafeLaunch.h"
#include "foundation/launch/ScenarioEnv.h"
#include "platform/modules/LibrarySearchFolder.h"
#include "platform/process/CommandLine.h"
#include "support/LaunchTree.h"
#include "support/RecordingSeams.h"
#include "support/SandboxRecorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

// QFETCH and addColumn need std::optional<QString> as a known meta type. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace corvolite;

namespace {
// Start of each hand-over name. With stamp "100" and entry "&&T_1", the list is in
// "_k_Scenario_t_100" and the text in "_k_Scenario_t_100&&T_1".
const QString kStamp = QStringLiteral("_k_Scenario_t_");

// Gives an empty array when the child program cannot be opened. initTestCase turns that into a
// failure before a test tries to start it.
QByteArray childImage()
{
    QFile file(QStringLiteral(PHOTO_TEST_CHILD));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Matching the prefix catches the stamp, the list and the entries alike, so an empty result means
// that no part of a hand-over got through.
QStringList scenarioNames(const QJsonObject &environment)
{
    QStringList names;
    for (const QString &name : environment.keys()) {
        if (name.startsWith(kStamp))
            names << name;
    }
    return names;
}
} // namespace

// Starts run the recording stand-in program for real: it writes its argv, working folder and
// environment to the file that PHOTO_PEER_RECORD names.
class TestSafeLaunch : public QObject
{
    Q_OBJECT

private:
    SigningFixture m_signing;
    QTemporaryDir m_records;
    // Gives each start a record file of its own. The tests wait for the file to exist, and a
    // reused name would end that wait at once with old contents.
    int m_recordCount = 0;

    // Has to be called before the start, because the child learns the path from the environment it
    // inherits. A test that passes its own environment must put the path into it by hand.
    QString nextRecord()
    {
        const QString path = m_records.filePath(QString::number(++m_recordCount) + ".json");
        qputenv("PHOTO_PEER_RECORD", QFile::encodeName(path));
        return path;
    }

    static QJsonObject readRecord(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Puts the same child program into the tree under a chosen path, so that it can act as zoamisc
    // in one test and as pixgate in another. The tests vary name and folder because the launch
    // decisions depend on them.
    QString addChild(LaunchTree &tree, const QString &relative)
    {
        return tree.addFile(relative, LaunchTree::Maker, false, true, childImage());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_signing.create());
        QVERIFY(!childImage().isEmpty());
    }
    // Keeps later tests from passing on the path of an old record.
    void cleanup() { qunsetenv("PHOTO_PEER_RECORD"); }

    void argumentsArriveOneByOne()
    {
        LaunchTree tree(m_signing);
        const QString program = addChild(tree, QStringLiteral("suite/corebin/misc tools/zoamisc"));
        const QString workingFolder = tree.path(QStringLiteral("elsewhere"));
        // The system starter is used here because the argument list has to survive a real process
        // start.
        ScopedLaunchContext scoped(
            &tree.settings(), { &platform::ProcessStarter::system(), nullptr, tree.executable() });
        // Each argument would break a different careless way of joining and splitting: inner and
        // leading spaces, a quote, an empty argument, a backslash right before a closing quote,
        // and characters that a shell would expand.
        const QStringList arguments { QStringLiteral("two words"),  QStringLiteral(" -User=x"),
                                      QStringLiteral("quo\"te"),    QString(),
                                      QStringLiteral("trailing\\"), QStringLiteral("$HOME;ls") };
        const QString record = nextRecord();
        qint64 processId = 0;
        // Without an environment of its own the child inherits this process's, which is how the
        // record path reaches it.
        QVERIFY(safeCreateProcess(program, arguments, workingFolder, std::nullopt, &processId));
        QVERIFY(processId > 0);
        // The start returns without waiting for the child to finish, so the record is polled for
        // up to 15 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 15000);
        const QJsonObject child = readRecord(record);
        QStringList argv;
        for (const QJsonValue &value : child.value(QStringLiteral("argv")).toArray())
            argv << value.toString();
        QCOMPARE(argv, QStringList { program } + arguments);
        QCOMPARE(child.value(QStringLiteral("cwd")).toString(), workingFolder);
        // The misc-tools program gets its parameters handed over as one quoted text.
        const QJsonObject environment = child.value(QStringLiteral("env")).toObject();
        // Follows the chain one step at a time: the stamp names the list, and stamp plus entry
        // name the parameter text. A child has to look it up in this order, as each name is built
        // from the value before it.
        const QString stamp = environment.value(kStamp).toString();
        QVERIFY(!stamp.isEmpty());
        const QString entry = environment.value(kStamp + stamp).toString();
        QVERIFY(entry.startsWith(QStringLiteral("&&WardenRunProcess_")));
        QCOMPARE(environment.value(kStamp + stamp + entry).toString(),
                 platform::commandLineFromArguments(arguments));
        // Nothing of it stays behind, in the launch library or in this process's environment.
        QVERIFY(readEnvVariable(kStamp).isEmpty());
        // Checked apart from readEnvVariable, because the launch library's variables and the
        // process's real environment are two separate places.
        QVERIFY(!qEnvironmentVariableIsSet(kStamp.toLatin1()));
    }

    void handOverReachesOnlyItsChild()
    {
        LaunchTree tree(m_signing);
        const QString misc = addChild(tree, QStringLiteral("suite/corebin/zoamisc"));
        const QString other = addChild(tree, QStringLiteral("suite/corebin/pixgate"));
        ScopedLaunchContext scoped(
            &tree.settings(), { &platform::ProcessStarter::system(), nullptr, tree.executable() });
        // This start meets neither condition for a hand-over: the program is not zoamisc and its
        // parameters hold no "-User=".
        const QString plain = nextRecord();
        QVERIFY(
            safeCreateProcess(other, QStringList { QStringLiteral("-src=desktop") }, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(plain), 15000);
        QCOMPARE(scenarioNames(readRecord(plain).value(QStringLiteral("env")).toObject()),
                 QStringList());

        // A caller's own environment is the child's whole environment, without a hand-over.
        const QString own = nextRecord();
        // The program name and "-User=y" would each call for a hand-over, so its absence comes
        // from the caller's environment alone.
        QProcessEnvironment callers;
        callers.insert(QStringLiteral("PHOTO_PEER_RECORD"), own);
        callers.insert(QStringLiteral("PHOTO_CALLER"), QStringLiteral("1"));
        QVERIFY(
            safeCreateProcess(misc, QStringList { QStringLiteral("-User=y") }, QString(), callers));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(own), 15000);
        const QJsonObject environment = readRecord(own).value(QStringLiteral("env")).toObject();
        QCOMPARE(environment.value(QStringLiteral("PHOTO_CALLER")).toString(), QStringLiteral("1"));
        QCOMPARE(scenarioNames(environment), QStringList());
        // HOME would appear here if this process's variables had been merged into the caller's.
        QVERIFY(!environment.contains(QStringLiteral("HOME")));
    }

    void refusedStartsTouchNothing()
    {
        LaunchTree tree(m_signing);
        // The file has the maker's signature but lies outside the suite, so its place is what gets
        // it refused. Name and parameters both call for a hand-over, which makes a stamp left by
        // the refused start show up below.
        const QString outside
            = tree.addFile(QStringLiteral("elsewhere/zoamisc"), LaunchTree::Maker);
        RecordingStarter starter;
        ScopedLaunchContext scoped(&tree.settings(), { &starter, nullptr, tree.executable() });
        QVERIFY(!safeCreateProcess(outside, QStringList { QStringLiteral("-User=x") }, QString()));
        QVERIFY(!safeCreateProcess(QString(), std::nullopt, QString()));
        QVERIFY(starter.m_starts.isEmpty());
        QVERIFY(readEnvVariable(kStamp).isEmpty());
    }

    void startsTheVerifiedFileItself()
    {
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/pixgate"), LaunchTree::Maker);
        // The link lies outside the suite and points into it. The start succeeds because the
        // target is judged, and the starter is given the target's path, not the link's.
        const QString link = tree.path(QStringLiteral("elsewhere/pixgate-link"));
        QVERIFY(QFile::link(program, link));
        RecordingStarter starter;
        ScopedLaunchContext scoped(&tree.settings(), { &starter, nullptr, tree.executable() });
        QVERIFY(safeCreateProcess(QStringLiteral("\"") + link + QStringLiteral("\""), std::nullopt,
                                  QString()));
        QCOMPARE(starter.m_starts.size(), 1);
        QCOMPARE(starter.m_starts.first().program, program);
        // Absent arguments reach the starter as an empty list.
        QCOMPARE(starter.m_starts.first().arguments, QStringList());
    }

    void inheritedEnvironmentSearchesTheLibraryFolderFirst()
    {
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/pixgate"), LaunchTree::Maker);
        RecordingStarter starter;
        ScopedLaunchContext scoped(&tree.settings(), { &starter, nullptr, tree.executable() });
        const QString folder = tree.path(QStringLiteral("suite/corebin"));
        // This folder is a process-wide setting, so it would affect later tests if it stayed.
        platform::LibrarySearchFolder::process().setFolder(folder);
        QVERIFY(safeCreateProcess(program, std::nullopt, QString()));
        QProcessEnvironment own;
        own.insert(QStringLiteral("PHOTO_CALLER"), QStringLiteral("1"));
        QVERIFY(safeCreateProcess(program, std::nullopt, QString(), own));
        // Reset ahead of the comparisons below, as a failing one leaves the test at once.
        platform::LibrarySearchFolder::process().setFolder(QString());
        QCOMPARE(starter.m_starts.size(), 2);
        const QString searchPath
            = starter.m_starts.first().environment.value(QStringLiteral("LD_LIBRARY_PATH"));
        // Only the first place is checked, since an inherited search path may follow it.
        QCOMPARE(searchPath.split(QLatin1Char(':')).first(), folder);
        // A caller's own environment stays exactly what the caller gave.
        QVERIFY(!starter.m_starts.last().environment.contains(QStringLiteral("LD_LIBRARY_PATH")));
    }

    void startsRunInsideTheSandboxScope()
    {
        LaunchTree tree(m_signing);
        const QString program
            = tree.addFile(QStringLiteral("suite/corebin/pixgate"), LaunchTree::Maker);
        const QString outside
            = tree.addFile(QStringLiteral("elsewhere/pixgate"), LaunchTree::Maker);
        RecordingStarter starter;
        ScopedLaunchContext scoped(&tree.settings(), { &starter, nullptr, tree.executable() });
        // The recorder is not emptied between tests, so switches are counted from here.
        const int before = recordedSandboxSwitches().size();
        QVERIFY(!safeCreateProcess(outside, std::nullopt, QString()));
        // The refusal comes before the scope is entered, so it leaves no switch behind. The
        // accepted start then adds exactly one pair, on and off.
        QCOMPARE(recordedSandboxSwitches().size(), before);
        QVERIFY(safeCreateProcess(program, std::nullopt, QString()));
        const QList<QPair<int, bool>> expected { { 2, true }, { 2, false } };
        QCOMPARE(recordedSandboxSwitches().mid(before), expected);
    }

    void handOverNeeds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::optional<QString>>("parameters");
        QTest::addColumn<bool>("needed");
        // Absent parameters differ from empty ones: for zoamisc an empty text needs a hand-over
        // and no text does not.
        const std::optional<QString> none;
        QTest::newRow("misc tools, empty parameters")
            << "/opt/suite/corebin/zoamisc" << std::optional<QString>(QString()) << true;
        QTest::newRow("misc tools, no parameters") << "/opt/suite/corebin/zoamisc" << none << false;
        // The program name is compared without regard to letter case and the quotes around the
        // path are ignored. The "-User=" marker further down does depend on case.
        QTest::newRow("misc tools in other letter case with a closing quote")
            << "\"/opt/suite/corebin/ZOAMISC\"" << std::optional<QString>(QString()) << true;
        QTest::newRow("a user named")
            << "/opt/suite/corebin/pixgate" << std::optional<QString>(QStringLiteral("-a -User=bo"))
            << true;
        QTest::newRow("user only in lower case")
            << "/opt/suite/corebin/pixgate" << std::optional<QString>(QStringLiteral("-user=bo"))
            << false;
        QTest::newRow("neither") << "/opt/suite/corebin/pixgate"
                                 << std::optional<QString>(QStringLiteral("-src=1")) << false;
    }
    void handOverNeeds()
    {
        QFETCH(QString, file);
        QFETCH(std::optional<QString>, parameters);
        QTEST(needsScenarioEnv(file, parameters), "needed");
    }

    void overlappingHandOvers()
    {
        FakeTree tree;
        platform::FakeSettingsStore settings;
        ScopedLaunchContext scoped(&settings, { nullptr, nullptr, QString() });
        // Held in optionals so that each record can be ended on its own with reset, in an order
        // the test chooses.
        std::optional<ScenarioEnvRecord> first = makeScenarioEnv(
            QStringLiteral("WardenRunProcess"), QStringLiteral("zoamisc"), QStringLiteral("-a"));
        std::optional<ScenarioEnvRecord> second = makeScenarioEnv(
            QStringLiteral("WardenRunProcess"), QStringLiteral("zoamisc"), QStringLiteral("-b"));
        const QString stamp = readEnvVariable(kStamp);
        QCOMPARE(first->stamp, stamp);
        QCOMPARE(second->stamp, stamp);
        // Both records have the same caller, program and stamp, so only the entry keeps their
        // texts apart. With equal entries, "-b" would overwrite "-a".
        QVERIFY(first->entry != second->entry);
        const QString list = kStamp + stamp;
        // Entries are joined in the order of publishing with nothing between them; each brings its
        // own leading "&&".
        QCOMPARE(readEnvVariable(list), first->entry + second->entry);
        QCOMPARE(readEnvVariable(list + second->entry), QStringLiteral("-b"));
        // Copied first, because the lookup after the reset needs the entry and the record is gone
        // by then.
        const QString firstEntry = first->entry;
        first.reset();
        QCOMPARE(readEnvVariable(list), second->entry);
        QVERIFY(readEnvVariable(list + firstEntry).isEmpty());
        // The stamp belongs to all open records together: it stays while the second is open and
        // goes when the last one ends.
        QCOMPARE(readEnvVariable(kStamp), stamp);
        const QString secondEntry = second->entry;
        second.reset();
        QVERIFY(readEnvVariable(kStamp).isEmpty());
        QVERIFY(readEnvVariable(list).isEmpty());
        QVERIFY(readEnvVariable(list + secondEntry).isEmpty());
    }

    // Record numbers grow past ten, so one entry's text can begin another's; a withdrawal must
    // take out its own entry only.
    void withdrawalRemovesOnlyItsOwnEntry()
    {
        platform::FakeSettingsStore settings;
        ScopedLaunchContext scoped(&settings, { nullptr, nullptr, QString() });
        // These records are filled by hand so that one entry is a prefix of the other, which would
        // otherwise take more than ten records to arise.
        ScenarioEnvRecord later;
        later.stamp = QStringLiteral("100");
        later.entry = QStringLiteral("&&T_12");
        ScenarioEnvRecord earlier;
        earlier.stamp = QStringLiteral("100");
        earlier.entry = QStringLiteral("&&T_1");
        // The longer entry goes first on purpose. The list is then "&&T_12&&T_1", and a plain
        // search for "&&T_1" hits the start of "&&T_12"; cutting there would leave "2&&T_1".
        publishScenarioEnv(later);
        publishScenarioEnv(earlier);
        const QString list = kStamp + QStringLiteral("100");
        QCOMPARE(readEnvVariable(list), QStringLiteral("&&T_12&&T_1"));
        withdrawScenarioEnv(earlier);
        QCOMPARE(readEnvVariable(list), QStringLiteral("&&T_12"));
        withdrawScenarioEnv(later);
        QVERIFY(readEnvVariable(list).isEmpty());
    }

    void overlappingStartsFromThreads()
    {
        platform::FakeSettingsStore settings;
        ScopedLaunchContext scoped(&settings, { nullptr, nullptr, QString() });
        std::vector<std::thread> threads;
        // Mismatches are counted and compared at the end, since a QCOMPARE inside the lambda would
        // return from the lambda only and not from the test.
        std::atomic<int> mismatches { 0 };
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([i, &mismatches] {
                // Each record ends with its pass, so publishing and withdrawing overlap across the
                // threads: 8 threads with 200 passes make 1600 records.
                for (int n = 0; n < 200; ++n) {
                    const ScenarioEnvRecord record
                        = makeScenarioEnv(QStringLiteral("WardenRunProcess"),
                                          QStringLiteral("zoamisc"), QString::number(i));
                    // Other threads may have entries in the same list at this moment, so the test
                    // asks whether its own is contained and not whether the list equals it. The
                    // text, however, must be this thread's number.
                    const QString list = readEnvVariable(kStamp + record.stamp);
                    if (readEnvVariable(kStamp + record.stamp + record.entry) != QString::number(i)
                        || !list.contains(record.entry))
                        ++mismatches;
                }
            });
        }
        // A std::thread that is still joinable ends the program when destroyed. Joining also makes
        // sure that all records are withdrawn before the stamp is checked.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(mismatches.load(), 0);
        QVERIFY(readEnvVariable(kStamp).isEmpty());
    }

    void shellExecute_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("byItemList");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("programStarts");
        QTest::addColumn<int>("documentsOpened");
        // The verb is matched without regard to letter case. "open" and "runas" are the verbs that
        // lead to a program start here.
        QTest::newRow("OPEN on a maker's program starts it")
            << "OPEN"
            << "suite/corebin/pixgate" << false << true << 1 << 0;
        QTest::newRow("runas on a maker's program starts it")
            << "runas"
            << "suite/corebin/pixgate" << false << true << 1 << 0;
        // With any verb that does not start programs, the file goes through the document rules,
        // and a program is not an acceptable document: neither recorder sees it.
        QTest::newRow("print on a program is judged as a document")
            << "print"
            << "suite/corebin/pixgate" << false << false << 0 << 0;
        // This tool has the maker's signature as well, so the folder alone makes the difference to
        // the first row.
        QTest::newRow("open on a program outside the install")
            << "open"
            << "elsewhere/tool" << false << false << 0 << 0;
        QTest::newRow("open on a document") << "open"
                                            << "elsewhere/report.PDF" << false << true << 0 << 1;
        // A batch file would run when opened, so it is refused although it is no program file of
        // the tree; the capital in ".Bat" does not help it through.
        QTest::newRow("open on a batch file") << "open"
                                              << "elsewhere/run.Bat" << false << false << 0 << 0;
        QTest::newRow("a verb documents do not have here")
            << "print"
            << "elsewhere/report.PDF" << false << false << 0 << 0;
        QTest::newRow("empty verb") << ""
                                    << "elsewhere/report.PDF" << false << false << 0 << 0;
        QTest::newRow("empty file") << "open"
                                    << "" << false << false << 0 << 0;
        // The same verb and document are accepted three rows up with a plain path; only the
        // item-list flag turns the request down.
        QTest::newRow("item list") << "open"
                                   << "elsewhere/report.PDF" << true << false << 0 << 0;
    }
    void shellExecute()
    {
        QFETCH(QString, verb);
        QFETCH(QString, file);
        QFETCH(bool, byItemList);
        LaunchTree tree(m_signing);
        // Each row gets the same four files, so verb, file and flag are all that varies between
        // them.
        tree.addFile(QStringLiteral("suite/corebin/pixgate"), LaunchTree::Maker);
        tree.addFile(QStringLiteral("elsewhere/tool"), LaunchTree::Maker);
        tree.addFile(QStringLiteral("elsewhere/report.PDF"), LaunchTree::Unsigned, false, false);
        tree.addFile(QStringLiteral("elsewhere/run.Bat"), LaunchTree::Unsigned, false, false);
        RecordingStarter starter;
        RecordingOpener opener;
        // Both recorders are installed together, so the counts show which route a request took and
        // that it did not take the other one too.
        ScopedLaunchContext scoped(&tree.settings(), { &starter, &opener, tree.executable() });
        ShellExecuteRequest request;
        request.verb = verb;
        // An empty name has to stay empty to reach the empty-file case; joined to the tree's
        // folder it would no longer be one.
        request.file = file.isEmpty() ? QString() : tree.path(file);
        request.byItemList = byItemList;
        QTEST(safeShellExecute(request), "result");
        // QTEST needs the exact type of the column, which is int, and size() may return a wider
        // type.
        QTEST(int(starter.m_starts.size()), "programStarts");
        QTEST(int(opener.m_documents.size()), "documentsOpened");
        // The opener must receive the full path with its letter case kept, as in "report.PDF".
        if (!opener.m_documents.isEmpty())
            QCOMPARE(opener.m_documents.first(), tree.path(file));
    }
};

QTEST_GUILESS_MAIN(TestSafeLaunch)
#include "tst_safelaunch.moc"
