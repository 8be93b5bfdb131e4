/*
 * Holds the settings store to its contract, both the version backed by an INI file and the
 * in-memory fake. One body of calls runs against each kind, so that other tests can rely on the
 * fake behaving like the file. The rest concerns the file alone: how keys are spelled, which types
 * survive, when the file is parsed again, and how writes from elsewhere or from a second thread
 * show up. The INI stores opened here share one file per scope, so tests that count or list keys
 * clear it first.
 */
#include "platform/settings/IniSettingsStore.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

using platform::FakeSettingsStore;
using platform::IniSettingsStore;
using platform::SettingsScope;
using platform::SettingsStore;

namespace {
// Counts the opens of one file: each new parse of the settings file opens it.
class OpenCounter
{
public:
    // If either inotify call fails, m_watch stays -1 and isWatching() answers false. A caller must
    // check that first, because takeOpens() would then return 0 just as it does for a file nobody
    // opened.
    explicit OpenCounter(const QString &path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            // Closes are watched too: the kernel merges a repeated event with the one before it.
            m_watch
                = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter()
    {
        // Closing the inotify descriptor also drops its watch.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isWatching() const { return m_watch >= 0; }
    // The opens since the last call; the kernel queues each event during the open itself.
    int takeOpens()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        // The descriptor is non-blocking, so once the queue is empty read() returns -1 and the
        // loop ends instead of waiting. The kernel hands over whole events, never part of one, so
        // each buffer can be walked by itself.
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                opens += (event->mask & IN_OPEN) ? 1 : 0;
                // Records vary in length: a fixed header followed by event->len bytes of name.
                // Stepping by the header alone would misread the next record whenever a name is
                // present.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

// A file that cannot be opened gives the same empty array as an empty file, so callers look for
// expected text rather than for emptiness.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is asked of the store itself, so the helpers that read, write or watch the file name
// the same one the store uses.
QString userFilePath()
{
    return IniSettingsStore::open(SettingsScope::User)->fileName();
}

// A settings file of many keys, written as another program would.
bool writeFile(const QByteArray &text)
{
    QFile file(userFilePath());
    // The folder may not exist before the first write, so it is made first; the chain stops at the
    // first step that fails, and a short write counts as failure. The file is flushed and closed
    // when the function returns, so the text is in place for the caller's next read.
    return QDir().mkpath(QFileInfo(file).absolutePath())
        && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text) == qint64(text.size());
}

// Key and value share their number, so a reader can work out what to expect: two keys give k0=v0
// and k1=v1 under [big], and big/k1 must read as v1.
bool writeLargeFile(int keys)
{
    QByteArray text = "[big]\n";
    for (int i = 0; i < keys; ++i)
        text += "k" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\n";
    return writeFile(text);
}
} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the system scope's folder outlasts each test function.
    QTemporaryDir m_systemDir;

    // Gives an empty store of the asked kind. A new fake starts out empty, while the INI store
    // would show what an earlier test left in the shared files, so both scopes are cleared first.
    // Any name other than "fake" gives the INI store.
    std::unique_ptr<SettingsStore> makeStore(const QString &kind)
    {
        if (kind == QLatin1String("fake"))
            return std::make_unique<FakeSettingsStore>();
        for (SettingsScope scope : { SettingsScope::User, SettingsScope::System })
            IniSettingsStore::open(scope)->clear();
        return std::make_unique<IniSettingsStore>();
    }

    // The strings in this column are the ones makeStore() compares against; the row titles are
    // just for the test log.
    void addStoreKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("settings file") << QStringLiteral("ini");
        QTest::newRow("fake") << QStringLiteral("fake");
    }

private slots:
    // QSettings::setPath() does not affect QSettings objects that already exist, so it stands
    // here, where QTest runs it before the first test function.
    void initTestCase()
    {
        // The machine's branch would be /etc/xdg; keep it inside the test.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemDir.path());
    }

    // The first three segments are dropped when they name a known branch, in whatever case, and
    // the rest is joined with slashes: Software\talmere\zevazi\6.0\plugins\photo becomes
    // 6.0/plugins/photo. The branch itself gives the empty group. A path outside these branches
    // keeps its segments, and doubled or trailing separators leave no empty segment behind.
    void branchKeysMapToGroups_data()
    {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("group");
        QTest::newRow("plug-in branch") << "Software\\talmere\\zevazi\\6.0\\plugins\\photo"
                                        << "6.0/plugins/photo";
        QTest::newRow("suite branch in other case") << "Software\\Talmere\\Vedevu\\6.0\\Common"
                                                    << "6.0/Common";
        QTest::newRow("branch itself") << "SOFTWARE\\TALMERE\\Vedevu"
                                       << "";
        QTest::newRow("other branch keeps its path") << "Software\\Classes\\Local Settings"
                                                     << "Software/Classes/Local Settings";
        QTest::newRow("doubled separators") << "Software\\talmere\\Vedevu\\\\6.0\\"
                                            << "6.0";
    }
    void branchKeysMapToGroups()
    {
        QFETCH(QString, keyPath);
        QTEST(SettingsStore::groupOfBranchKey(keyPath), "group");
    }

    void folderPathStaysOneKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unix folder") << "/home/ann/Pictures";
        QTest::newRow("backslashes") << "C:\\Pics\\Holiday";
        QTest::newRow("percent and spaces") << "/tmp/100% sure/a b";
        QTest::newRow("non-latin") << QString::fromUtf8("/home/ann/Bilder/Пляж");
    }
    void folderPathStaysOneKey()
    {
        QFETCH(QString, path);
        // Each row writes to the same group, so a key left from the row before would make the
        // count below 2.
        IniSettingsStore::open(SettingsScope::User)->clear();
        IniSettingsStore store;
        const QString key = SettingsStore::keyOfPath(path);
        // A slash separates groups in QSettings. Stored raw, /home/ann/Pictures would become
        // nested groups with the key Pictures at the end, and childKeys() on u1 would not list it.
        QVERIFY(!key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')));
        store.setValue(SettingsScope::User, "6.0/plugins/photo/backup/u1/" + key, true);
        const QStringList keys
            = store.childKeys(SettingsScope::User, "6.0/plugins/photo/backup/u1");
        QCOMPARE(keys.size(), 1);
        QCOMPARE(SettingsStore::pathFromKey(keys.first()), path);
    }

    void storesAgree_data() { addStoreKinds(); }
    void storesAgree()
    {
        QFETCH(QString, kind);
        const auto store = makeStore(kind);
        store->setValue(SettingsScope::User, "6.0/Common/InstallRoot", "/opt/suite");
        store->setValue(SettingsScope::User, "6.0/Common/uwp/Appdata", "x");
        store->setValue(SettingsScope::System, "6.0/Common/Version", "12.1");
        // One call may write to different groups: DistSrc lands in 6.0/Common and x directly in
        // 6.0.
        store->setValues(SettingsScope::System,
                         { { "6.0/Common/DistSrc", "3" }, { "6.0/x", true } });
        QCOMPARE(store->value(SettingsScope::System, "6.0/Common/DistSrc").toInt(), 3);
        QVERIFY(store->value(SettingsScope::System, "6.0/x").toBool());

        QCOMPARE(store->value(SettingsScope::User, "6.0/Common/InstallRoot").toString(),
                 QStringLiteral("/opt/suite"));
        // Version was written to the system scope, so the user scope must answer with the default.
        // A plain QSettings would by default fall back from user to system.
        QCOMPARE(store->value(SettingsScope::User, "6.0/Common/Version", "none").toString(),
                 QStringLiteral("none"));
        QVERIFY(store->contains(SettingsScope::System, "6.0/Common/Version"));
        QVERIFY(store->groupExists(SettingsScope::User, "6.0/Common"));
        // In the user scope 6.0 has no key of its own; it exists because 6.0/Common lies beneath
        // it.
        QVERIFY(store->groupExists(SettingsScope::User, "6.0"));
        // Group names match by whole segments, so the beginning of "Common" is not a group.
        QVERIFY(!store->groupExists(SettingsScope::User, "6.0/Comm"));
        QVERIFY(!store->groupExists(SettingsScope::System, "6.0/Common/uwp"));
        // Direct keys alone are listed: uwp/Appdata lies one group deeper and stays out.
        QCOMPARE(store->childKeys(SettingsScope::User, "6.0/Common"),
                 QStringList { QStringLiteral("InstallRoot") });

        // Removing a group takes the groups below it along, here uwp. Nothing is then left under
        // 6.0 in the user scope, so that group is gone too, while the system scope keeps its
        // values.
        store->remove(SettingsScope::User, "6.0/Common");
        QVERIFY(!store->groupExists(SettingsScope::User, "6.0"));
        QVERIFY(store->contains(SettingsScope::System, "6.0/Common/Version"));
    }

    void fileKeepsTextAndTypedValues()
    {
        makeStore("ini");
        IniSettingsStore store;
        store.setValue(SettingsScope::User, "g/number", 3);
        store.setValue(SettingsScope::User, "g/bytes", QByteArray("\x01\x02", 2));
        store.setValue(SettingsScope::User, "g/empty", QStringList());
        // A number reads back as text, as it does once the file is read again.
        QCOMPARE(store.value(SettingsScope::User, "g/number").userType(), int(QMetaType::QString));
        QCOMPARE(store.value(SettingsScope::User, "g/bytes").userType(),
                 int(QMetaType::QByteArray));
        // An empty list still counts as a stored value: the key exists although there is nothing
        // in it.
        QVERIFY(store.contains(SettingsScope::User, "g/empty"));
        QVERIFY(store.value(SettingsScope::User, "g/empty").toStringList().isEmpty());

        // Another QSettings object on the same file sees the values at once.
        QSettings other(IniSettingsStore::format(), QSettings::UserScope,
                        IniSettingsStore::organization(), IniSettingsStore::application());
        QCOMPARE(other.value("g/number").toInt(), 3);
    }

    void readsDoNotParseTheFileAgain()
    {
        makeStore("ini");
        QVERIFY(writeLargeFile(200000));
        IniSettingsStore store;
        // This first read does the parsing. The counter starts after it, so the opens it counts
        // could come only from later reads.
        QCOMPARE(store.value(SettingsScope::User, "big/k7").toString(), QStringLiteral("v7"));
        OpenCounter counter(userFilePath());
        // Without a working watch the final count would be 0 whatever the store did.
        QVERIFY(counter.isWatching());
        for (int i = 0; i < 20; ++i) {
            // The step spreads the reads over the file; the last index is 19 * 9973 = 189487,
            // below the 200000 keys written, so each key asked for exists.
            const QString key = QStringLiteral("big/k%1").arg(i * 9973);
            QCOMPARE(store.value(SettingsScope::User, key).toString(),
                     QStringLiteral("v%1").arg(i * 9973));
            QVERIFY(store.contains(SettingsScope::User, key));
        }
        QVERIFY(store.groupExists(SettingsScope::User, "big"));
        QCOMPARE(counter.takeOpens(), 0);
    }

    // The store keeps what it has parsed, yet that copy may not hide changes: its own writes must
    // reach the file, a rewrite from outside must reach the next read, and two threads writing at
    // once must not lose each other's keys.
    void keptBranchFollowsTheFile()
    {
        makeStore("ini");
        IniSettingsStore store;
        store.setValue(SettingsScope::User, "g/a", "1");
        QCOMPARE(store.value(SettingsScope::User, "g/a").toString(), QStringLiteral("1"));
        // Written through at once: a new reader of the file sees the value.
        QVERIFY(readFile(userFilePath()).contains("a=1"));

        // Another program rewrites the file: the next read sees its values.
        QVERIFY(writeFile("[g]\na=changed elsewhere\nb=2\n"));
        QCOMPARE(store.value(SettingsScope::User, "g/a").toString(),
                 QStringLiteral("changed elsewhere"));
        QCOMPARE(store.childKeys(SettingsScope::User, "g"), QStringList({ "a", "b" }));
        // A group opened for one call does not stay open for the next.
        QVERIFY(store.contains(SettingsScope::User, "g/b"));

        // Writes from another thread under the store's lock keep every key.
        QThread *writer = QThread::create([&store] {
            // The two threads write different keys into one group, w0 to w9 and m0 to m9, so a
            // lost update shows as fewer than 20 keys.
            for (int i = 0; i < 10; ++i)
                store.setValue(SettingsScope::User, QStringLiteral("t/w%1").arg(i), i);
        });
        writer->start();
        for (int i = 0; i < 10; ++i)
            store.setValue(SettingsScope::User, QStringLiteral("t/m%1").arg(i), i);
        // The writer must have ended before its thread object is deleted and the keys are counted.
        QVERIFY(writer->wait(60000));
        delete writer;
        QCOMPARE(store.childKeys(SettingsScope::User, "t").size(), 20);
        QSettings other(IniSettingsStore::format(), QSettings::UserScope,
                        IniSettingsStore::organization(), IniSettingsStore::application());
        QCOMPARE(other.value("t/w9").toInt(), 9);
    }

    void installedStoreReplacesFile()
    {
        FakeSettingsStore fake;
        SettingsStore::setInstance(&fake);
        QCOMPARE(&SettingsStore::instance(), static_cast<SettingsStore *>(&fake));
        // The fake lives on this function's stack, so it is taken out before it goes; a null
        // instance brings back the INI store.
        SettingsStore::setInstance(nullptr);
        QVERIFY(dynamic_cast<IniSettingsStore *>(&SettingsStore::instance()));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
