/*
 * Exercises the library search folder that a suite start puts in place, the start-source codes,
 * and the loader path handed to child processes. One fake settings store and one install path
 * context serve every test; they are installed before the first test and taken out after the last.
 * Most tests then build a local LibrarySearchFolder and a PhotoStartupContext on top of it, call
 * the context, and read the result back from the folder. The process-wide pair is tested
 * separately and has to be left as it was found.
 */
#include "foundation/helpers/InstallPathContext.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "platform/modules/LibrarySearchFolder.h"
#include "tests/support/FakeSettingsStore.h"

#include <QProcessEnvironment>
#include <QTest>
#include <memory>

using platform::LibrarySearchFolder;
using platform::SettingsScope;

class TestLaunchRecord : public QObject
{
    Q_OBJECT

private:
    platform::FakeSettingsStore m_store;
    std::unique_ptr<InstallPathContext> m_paths;

private slots:
    void initTestCase()
    {
        platform::SettingsStore::setInstance(&m_store);
        m_store.setValue(SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                         QStringLiteral("/opt/talmere/suite"));
        // Both callbacks return a null string, so the root the tests see is the one stored above:
        // /opt/talmere/suite, which becomes /opt/talmere/suite/corebin once applied.
        m_paths = std::make_unique<InstallPathContext>(
            InstallPathSeams { [] { return QString(); }, [] { return QString(); } });
        InstallPathContext::install(m_paths.get());
    }
    void cleanupTestCase()
    {
        // install() was given a raw pointer while m_paths keeps ownership, so the pointer is
        // withdrawn before the test object and its members are destroyed. The same goes for the
        // store below.
        InstallPathContext::install(nullptr);
        platform::SettingsStore::setInstance(nullptr);
    }

    void hostWithoutFolder()
    {
        LibrarySearchFolder folder;
        // The record works on this very folder object, so the folder is declared first and
        // outlives it.
        PhotoStartupContext record(folder);
        record.applySuiteDllDirectory();
        // QString's equality treats null and empty alike, so this checks that nothing was saved,
        // not which of the two is returned.
        QCOMPARE(record.savedDllDirectory(), QString());
        QCOMPARE(folder.folder(), QStringLiteral("/opt/talmere/suite/corebin"));
        record.restoreDllDirectory();
        QCOMPARE(folder.folder(), QString());
    }

    void hostFolderIsSavedOnTheFirstCallOnly()
    {
        LibrarySearchFolder folder;
        folder.setFolder(QStringLiteral("/host/lib"));
        PhotoStartupContext record(folder);
        record.applySuiteDllDirectory();
        // By now the folder holds the suite's path. Saving again here would replace /host/lib with
        // /opt/talmere/suite/corebin, and the restore would then bring back the wrong folder.
        record.applySuiteDllDirectory();
        QCOMPARE(record.savedDllDirectory(), QStringLiteral("/host/lib"));
        record.restoreDllDirectory();
        QCOMPARE(folder.folder(), QStringLiteral("/host/lib"));
        // Around a start: the started program sees the host's folder, then the suite's returns.
        record.applySuiteDllDirectory();
        QCOMPARE(record.savedDllDirectory(), QStringLiteral("/host/lib"));
        QCOMPARE(folder.folder(), QStringLiteral("/opt/talmere/suite/corebin"));
    }

    void launchSources_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("reported");
        QTest::newRow("word processor") << "writer"
                                        << "1";
        QTest::newRow("spreadsheet") << "sheet"
                                     << "2";
        QTest::newRow("presentation") << "slides"
                                      << "3";
        QTest::newRow("cloud drive") << "clouddrive"
                                     << "4";
        QTest::newRow("others") << "others"
                                << "5";
        QTest::newRow("photo entry") << "photo"
                                     << "6";
        QTest::newRow("pdf to word") << "pdf2word"
                                     << "7";
        // The keys pdf, filesearch and shortcut come back unchanged instead of as a digit.
        QTest::newRow("pdf keeps its key") << "pdf"
                                           << "pdf";
        QTest::newRow("file search keeps its key") << "filesearch"
                                                   << "filesearch";
        QTest::newRow("shortcut keeps its key") << "shortcut"
                                                << "shortcut";
        // Anything unrecognised, the empty text included, falls into the same code as "others".
        QTest::newRow("unknown") << "desktop"
                                 << "5";
        QTest::newRow("empty") << ""
                               << "5";
        QTest::newRow("letter case counts") << "Shortcut"
                                            << "5";
    }
    void launchSources()
    {
        QFETCH(QString, from);
        LibrarySearchFolder folder;
        PhotoStartupContext record(folder);
        // Nothing is reported until a source is set. That differs from setting an empty one, which
        // reports 5.
        QCOMPARE(record.launchSource(), QString());
        record.setLaunchSource(from);
        QTEST(record.launchSource(), "reported");
    }

    void launchKindsAreUnset()
    {
        LibrarySearchFolder folder;
        const PhotoStartupContext record(folder);
        QVERIFY(!record.isLaunchKind1());
        QVERIFY(!record.isLaunchKind3());
    }

    void processRecordDrivesTheProcessFolder()
    {
        PhotoStartupContext *record = PhotoStartupContext::instance();
        QCOMPARE(PhotoStartupContext::instance(), record);
        record->applySuiteDllDirectory();
        QCOMPARE(LibrarySearchFolder::process().folder(),
                 QStringLiteral("/opt/talmere/suite/corebin"));
        // This folder belongs to the whole process, so a suite path left in it would reach later
        // tests.
        record->restoreDllDirectory();
        QCOMPARE(LibrarySearchFolder::process().folder(), QString());
    }

    void childEnvironment_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("no folder leaves it alone") << ""
                                                   << "/usr/local/lib"
                                                   << "/usr/local/lib";
        QTest::newRow("no folder adds nothing") << ""
                                                << ""
                                                << "";
        QTest::newRow("folder alone") << "/opt/s/corebin"
                                      << ""
                                      << "/opt/s/corebin";
        // The suite's folder goes in front, so the loader looks there before the inherited
        // entries.
        QTest::newRow("folder first") << "/opt/s/corebin"
                                      << "/usr/local/lib"
                                      << "/opt/s/corebin:/usr/local/lib";
    }
    void childEnvironment()
    {
        QFETCH(QString, folder);
        QFETCH(QString, before);
        LibrarySearchFolder search;
        search.setFolder(folder);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
        // An empty "before" means the variable is absent, not present with an empty value.
        if (!before.isEmpty())
            environment.insert(QStringLiteral("LD_LIBRARY_PATH"), before);
        search.applyTo(&environment);
        QTEST(environment.value(QStringLiteral("LD_LIBRARY_PATH")), "after");
        // value() returns an empty string for a missing variable too, so contains() is what tells
        // the cases apart: with no folder and no earlier value, the variable must not be created.
        QCOMPARE(environment.contains(QStringLiteral("LD_LIBRARY_PATH")),
                 !folder.isEmpty() || !before.isEmpty());
        QCOMPARE(environment.value(QStringLiteral("HOME")), QStringLiteral("/home/u"));
    }
};

QTEST_GUILESS_MAIN(TestLaunchRecord)
#include "tst_launchrecord.moc"
