/*
 * Tests how the log library is found, loaded and called through LogLibrary. The search tests build
 * a fake install tree in a temporary folder and compare the folder that findFolder picks from the
 * executable's folder, a loaded module's folder and the install roots in the settings. The write
 * tests load a recording library from such a folder and open the same file a second time to read
 * its counters. The recorder has to be reset before the first write, since that also sets which
 * levels it lets through.
 */
#include "foundation/core/LogLibrary.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::FakeSettingsStore;
using platform::SettingsScope;

namespace {
const QString kInstallRootKey = QStringLiteral("6.0/Common/InstallRoot");

// LogLibrary takes a va_list, so this wrapper turns an ordinary argument list into one. va_end has
// to follow in the same function, after the write has used the arguments.
void writeNarrow(const LogLibrary &library, int level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    library.write(level, "", 0, "TestLogFacade::writeNarrow", "photo", format, args);
    va_end(args);
}

void writeWide(const LogLibrary &library, int level, const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    library.writeWide(level, "", 0, "TestLogFacade::writeWide", u"photo", format, args);
    va_end(args);
}

// The counters of one copy of the recording library, reached through the copy the facade loaded.
struct Recording
{
    explicit Recording(const QString &path)
        : library(path)
    {
        // On failure QVERIFY records the error and returns from the constructor, which leaves the
        // function pointers null.
        QVERIFY(library.load());
        reset = reinterpret_cast<void (*)(int)>(library.resolve("recordingReset"));
        canWriteCalls = reinterpret_cast<int (*)()>(library.resolve("recordingCanWriteCalls"));
        writeCalls = reinterpret_cast<int (*)()>(library.resolve("recordingWriteCalls"));
        wideWriteCalls = reinterpret_cast<int (*)()>(library.resolve("recordingWideWriteCalls"));
        lastMessage = reinterpret_cast<const char *(*)()>(library.resolve("recordingLastMessage"));
    }
    QLibrary library;
    void (*reset)(int) = nullptr;
    int (*canWriteCalls)() = nullptr;
    int (*writeCalls)() = nullptr;
    int (*wideWriteCalls)() = nullptr;
    const char *(*lastMessage)() = nullptr;
};
} // namespace

class TestLogFacade : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_tree;

    // A folder of the fake install tree, with the core marker and the log library as asked.
    QString folder(const QString &name, bool marker, bool library)
    {
        const QString path = m_tree->filePath(name);
        QDir().mkpath(path);
        if (marker) {
            QFile core(path + "/libzoa.so");
            core.open(QIODevice::WriteOnly);
        }
        // QFile::copy does not overwrite an existing file, so a copy already in place is kept.
        if (library && !QFile::exists(path + "/libzoalog.so"))
            QFile::copy(QStringLiteral(PHOTO_RECORDING_ZOALOG), path + "/libzoalog.so");
        return path;
    }

private slots:
    // Runs before every test function and every data row. Each gets an empty tree, and no marker
    // or library copy carries over.
    void init() { m_tree = std::make_unique<QTemporaryDir>(); }

    void searchOrder_data()
    {
        QTest::addColumn<bool>("exeMarker");
        QTest::addColumn<bool>("moduleMarker");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("machine");
        QTest::addColumn<QString>("expected");
        // The columns give the markers in the two folders, the state of the user's setting,
        // whether a machine root exists, and the expected folder relative to the tree.
        QTest::newRow("exe folder beats the install root")
            << true << true << "root" << true << "exe";
        QTest::newRow("host module folder next") << false << true << "root" << true << "module";
        QTest::newRow("user install root") << false << false << "root" << true << "user/corebin";
        // Moving on to the machine root needs the user's key to be missing altogether. In the rows
        // below the key exists with an unusable value or none, and the search ends without a
        // result.
        QTest::newRow("machine root when the user key is missing")
            << false << false << "absent" << true << "machine/corebin";
        QTest::newRow("user key without the value ends there")
            << false << false << "noValue" << true << "";
        QTest::newRow("empty value") << false << false << "empty" << true << "";
        QTest::newRow("value that is not text") << false << false << "binary" << true << "";
        QTest::newRow("value too long") << false << false << "tooLong" << true << "";
        QTest::newRow("nothing anywhere") << false << false << "absent" << false << "";
    }
    void searchOrder()
    {
        QFETCH(bool, exeMarker);
        QFETCH(bool, moduleMarker);
        QFETCH(QString, user);
        QFETCH(bool, machine);
        QFETCH(QString, expected);
        // The library is copied into both folders in every row, so the marker alone decides
        // whether a folder is chosen.
        const QString exe = folder("exe", exeMarker, true);
        const QString module = folder("module", moduleMarker, true);
        const QString userRoot = m_tree->filePath("user");
        folder("user/corebin", true, true);
        folder("machine/corebin", true, true);

        FakeSettingsStore settings;
        // "noValue" stores a different value under the same key, so the key exists without
        // InstallRoot. "tooLong" adds a slash and 512 - n characters to a root of n characters,
        // 513 in all. "absent" matches no branch and stores nothing.
        if (user == "root")
            settings.setValue(SettingsScope::User, kInstallRootKey, userRoot);
        else if (user == "noValue")
            settings.setValue(SettingsScope::User, "6.0/Common/Version", "12.1");
        else if (user == "empty")
            settings.setValue(SettingsScope::User, kInstallRootKey, QString());
        else if (user == "binary")
            settings.setValue(SettingsScope::User, kInstallRootKey, userRoot.toUtf8());
        else if (user == "tooLong")
            settings.setValue(SettingsScope::User, kInstallRootKey,
                              userRoot + "/" + QString(512 - userRoot.size(), 'x'));
        if (machine)
            settings.setValue(SettingsScope::System, kInstallRootKey, m_tree->filePath("machine"));

        LogLibrary::Search search;
        search.executableFolder = exe;
        // Answers for libcorvo.so alone, so a search that asks for another module finds no folder.
        search.loadedModuleFolder
            = [&](const QString &name) { return name == "libcorvo.so" ? module : QString(); };
        search.settings = &settings;
        QCOMPARE(LogLibrary::findFolder(search),
                 expected.isEmpty() ? QString() : m_tree->filePath(expected));
    }

    // The marker settles the search even where the library is missing; the complete folder in the
    // settings is not tried as a substitute.
    void markerWithoutLibraryEndsSearch()
    {
        const QString exe = folder("bare", true, false);
        FakeSettingsStore settings;
        settings.setValue(SettingsScope::User, kInstallRootKey, m_tree->filePath("full"));
        folder("full/corebin", true, true);
        const QString found = LogLibrary::findFolder({ exe, {}, &settings });
        QCOMPARE(found, exe);
        QVERIFY(!LogLibrary(found).isLoaded());
    }

    void canWriteGatesEveryWrite()
    {
        const QString path = folder("recording", true, true);
        const LogLibrary library(path);
        QVERIFY(library.isLoaded());
        Recording recording(path + "/libzoalog.so");
        // The writes below show the effect of the argument: level 3 is held back, while levels 2
        // and 1 go through.
        recording.reset(2);

        writeNarrow(library, 3, "progress %d", 1);
        writeWide(library, 3, u"progress %d", 1);
        // Each write asks once for permission, so two refused writes give two queries and no
        // output in either form.
        QCOMPARE(recording.canWriteCalls(), 2);
        QCOMPARE(recording.writeCalls(), 0);
        QCOMPARE(recording.wideWriteCalls(), 0);

        // The format uses up two arguments, the text and the 7. The extra one after them must not
        // show in the message.
        writeNarrow(library, 2, "db open fail[path:%s] %d", "/tmp/a.db", 7, 0xF0F0F0F0);
        writeWide(library, 1, u"fail %s", u"x", 0xF0F0F0F0);
        QCOMPARE(recording.writeCalls(), 1);
        QCOMPARE(recording.wideWriteCalls(), 1);
        QCOMPARE(QString(recording.lastMessage()),
                 QStringLiteral("db open fail[path:/tmp/a.db] 7"));
    }

    void missingLibraryDropsLines()
    {
        // An empty folder name gives an unloaded object. Writing through it must do nothing, so
        // callers need not test isLoaded() first.
        const LogLibrary none { QString() };
        QVERIFY(!none.isLoaded());
        writeNarrow(none, 1, "dropped");
        writeWide(none, 1, u"dropped");
        // A folder with the marker but no library ends up in the same unloaded state.
        QVERIFY(!LogLibrary(folder("empty", true, false)).isLoaded());
    }
};

QTEST_GUILESS_MAIN(TestLogFacade)
#include "tst_logfacade.moc"
