/*
 * Checks how the photo settings are read and written over an INI store. Most tests put a raw value
 * into the lumigrid group with setLumigrid and then ask the matching MultiHelper function how it
 * understands it. They share one user-scope store, which init() empties before each test and each
 * data row, so a row that stores nothing sees the default. The cached request limit escapes this
 * clearing, as it lasts for the whole process.
 */
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PhotoBackupOldSetting.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/settings/IniSettingsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using platform::IniSettingsStore;
using platform::SettingsScope;
using platform::SettingsStore;

using FileSize = QPair<qint64, qint64>;
// The alias is needed because the comma in QPair<qint64, qint64> would split the macro's argument
// in two.
Q_DECLARE_METATYPE(FileSize)

class TestBrowserSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_systemDir;
    IniSettingsStore m_store;

    void setLumigrid(const QString &key, const QVariant &value)
    {
        MultiHelper::PhotoLumigridSetting().setValue(key, value);
    }

private slots:
    void initTestCase()
    {
        // Points the system-scope INI path at a temporary directory, so the test does not depend
        // on the machine's own settings folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemDir.path());
    }
    void init() { IniSettingsStore::open(SettingsScope::User)->clear(); }

    void pluginGroupIsLumigridGroup()
    {
        PluginSettings plugin(m_store);
        // Written through one class and read through the other, the value shows that both use the
        // same group.
        plugin.setGroupValue("lumigrid", "thumbRunningReqMaxCount", 42);
        QCOMPARE(MultiHelper::PhotoLumigridSetting().value("thumbRunningReqMaxCount").toInt(), 42);
        QCOMPARE(MultiHelper::thumbRunningReqMaxCount(), 42);

        // The backup settings of user u7 live below the same group, under userinfo/u7/backup.
        MultiHelper::PhotoBackupSetting("u7").setValue("lastBackup", "2024");
        QCOMPARE(plugin.groupValue("lumigrid/userinfo/u7/backup", "lastBackup").toString(),
                 QStringLiteral("2024"));
    }

    void machineBranchIsNotRead()
    {
        // The value is stored for the machine, not the user, and neither way of reading may see
        // it.
        m_store.setValue(SettingsScope::System, "6.0/plugins/photo/lumigrid/enableDebugger", true);
        QVERIFY(!MultiHelper::isDebuggerEnabled());
        QVERIFY(!PluginSettings(m_store).groupContains("lumigrid", "enableDebugger"));
        // init() clears the user scope only, so this entry has to be removed by hand.
        m_store.remove(SettingsScope::System, "6.0");
    }

    void thumbRequestLimit_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // An invalid QVariant tells the test to store nothing. A value outside 1 to 100 is
        // replaced by 10 rather than moved to the nearest end: 101 gives 10, not 100.
        QTest::newRow("absent") << QVariant() << 10;
        QTest::newRow("zero") << QVariant(0) << 10;
        QTest::newRow("above the range") << QVariant(101) << 10;
        QTest::newRow("negative") << QVariant(-4) << 10;
        QTest::newRow("not a number") << QVariant("abc") << 10;
        QTest::newRow("lowest kept") << QVariant(1) << 1;
        QTest::newRow("highest kept") << QVariant(100) << 100;
        // A number in an INI file comes back as text, so text has to be accepted.
        QTest::newRow("as text") << QVariant("37") << 37;
    }
    void thumbRequestLimit()
    {
        QFETCH(QVariant, stored);
        if (stored.isValid())
            setLumigrid("thumbRunningReqMaxCount", stored);
        QTEST(MultiHelper::thumbRunningReqMaxCount(), "expected");
    }

    void cachedLimitKeepsFirstValue()
    {
        setLumigrid("thumbRunningReqMaxCount", 5);
        // The first call in the process fixes the value, so no other test here may call the cached
        // function: run earlier, it would store something other than 5.
        QCOMPARE(MultiHelper::cachedThumbRunningReqMaxCount(), 5);
        setLumigrid("thumbRunningReqMaxCount", 7);
        QCOMPARE(MultiHelper::thumbRunningReqMaxCount(), 7);
        QCOMPARE(MultiHelper::cachedThumbRunningReqMaxCount(), 5);
    }

    void fileSizeFilter_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<FileSize>("expected");
        // Anything but exactly two numbers gives (-1, -1). A single valid part is not kept, as
        // "1024" shows.
        QTest::newRow("absent") << QVariant() << FileSize(-1, -1);
        QTest::newRow("both bounds") << QVariant("1024,-1") << FileSize(1024, -1);
        QTest::newRow("one part") << QVariant("1024") << FileSize(-1, -1);
        QTest::newRow("empty second part") << QVariant("1024,") << FileSize(-1, -1);
        QTest::newRow("not numbers") << QVariant("a,b") << FileSize(-1, -1);
        QTest::newRow("three parts") << QVariant("1,2,3") << FileSize(-1, -1);
        // 8589934592 is 2 to the power of 33, which would not fit in 32 bits.
        QTest::newRow("64-bit bounds") << QVariant("8589934592,-1") << FileSize(8589934592LL, -1);
        // QSettings splits an unquoted 20,500 at the comma and returns a list of strings, so the
        // reader must take a list as well as text.
        QTest::newRow("hand-written without quotes")
            << QVariant(QStringList { "20", "500" }) << FileSize(20, 500);
    }
    void fileSizeFilter()
    {
        QFETCH(QVariant, stored);
        if (stored.isValid())
            setLumigrid("includePicFileSize", stored);
        QTEST(MultiHelper::includedPictureFileSize(), "expected");
    }

    void fileSizeFilterRoundTrip()
    {
        // The larger number goes first on purpose: the pair is neither sorted nor refused.
        MultiHelper::setIncludedPictureFileSize(500, 20);
        QCOMPARE(MultiHelper::PhotoLumigridSetting().value("includePicFileSize").toString(),
                 QStringLiteral("500,20"));
        QCOMPARE(MultiHelper::includedPictureFileSize(), FileSize(500, 20));
    }

    void presentListsAreKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("exclusions") << "excludePicPaths";
        QTest::newRow("extensions") << "includePicExts";
    }
    void presentListsAreKept()
    {
        QFETCH(QString, key);
        auto read = [&] {
            return key == "excludePicPaths" ? MultiHelper::excludedPicturePaths()
                                            : MultiHelper::includedPictureExtensions();
        };
        const QStringList defaults = key == "excludePicPaths" ? MultiHelper::defaultExcludePaths()
                                                              : MultiHelper::defaultPicExts();
        // With empty defaults, the next checks could not tell a missing list from one stored as
        // empty.
        QVERIFY(!defaults.isEmpty());
        QCOMPARE(read(), defaults);
        // A list stored as empty counts as present and must not bring the defaults back.
        setLumigrid(key, QStringList());
        QCOMPARE(read(), QStringList());
        // QSettings writes a list of one element to an INI file as plain text, so this form needs
        // its own check.
        setLumigrid(key, QStringList { "only" });
        QCOMPARE(read(), QStringList { "only" });
        setLumigrid(key, QStringList { "a", "b" });
        QCOMPARE(read(), (QStringList { "a", "b" }));
    }

    void defaultExclusionsAreLinuxFolders()
    {
        const QStringList paths = MultiHelper::defaultExcludePaths();
        QCOMPARE(paths.first(), QDir::homePath() + "/.cache/");
        // The folder doubles as the failure message, naming the missing entry.
        for (const char *folder : { "/usr/", "/opt/", "/var/", "/proc/", "/sys/", "*/.*" })
            QVERIFY2(paths.contains(folder), folder);
        QVERIFY(!paths.contains(QString()));
    }

    void oldBackupRecords()
    {
        const QString kept = QStringLiteral("/home/ann/Pictures/Trip 2019");
        {
            MultiHelper::PhotoBackupOldSetting settings;
            settings.beginGroup("u1");
            // QSettings takes a slash in a key as a group separator, so a path must go through
            // keyOfPath to stay one key. Reading has to turn it back into the path.
            settings.setValue(SettingsStore::keyOfPath(kept), true);
            // A record with the value false is not listed among the backup folders.
            settings.setValue(SettingsStore::keyOfPath("/home/ann/Skipped"), false);
            settings.endGroup();
            settings.setValue("u2/" + SettingsStore::keyOfPath("/other"), true);
        }
        QVERIFY(MultiHelper::hasOldBackupSettings("u1"));
        QCOMPARE(MultiHelper::oldBackupFolders("u1"), QStringList { kept });
        // An empty user id must find nothing, even though records of two users are stored at this
        // point.
        QVERIFY(!MultiHelper::hasOldBackupSettings(QString()));
        QVERIFY(MultiHelper::oldBackupFolders(QString()).isEmpty());

        MultiHelper::removeOldBackupSettings("u1");
        QVERIFY(!MultiHelper::hasOldBackupSettings("u1"));
        // Removing the records of u1 must leave those of u2 alone.
        QVERIFY(MultiHelper::hasOldBackupSettings("u2"));
    }
};

QTEST_GUILESS_MAIN(TestBrowserSettings)
#include "tst_browsersettings.moc"
