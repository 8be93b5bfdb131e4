/*
 * Checks the photo settings objects against a fake store, and in two cases against a real INI
 * store. Each case starts from an empty fake store, fills keys directly where it needs a history,
 * and then builds PSettings, whose constructor seeds missing defaults and caches some values.
 * Because of that caching, a stored value has to be in place before construction if a cached
 * getter is to see it. What was written is then judged through the store's record of writes, which
 * is cleared just before the step under test.
 */
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PluginSettings.h"
#include "platform/settings/IniSettingsStore.h"
#include "platform/suite/DpiScale.h"
#include "tests/support/FakeSettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

using platform::FakeSettingsStore;
using platform::IniSettingsStore;
using platform::SettingsScope;

namespace {
// Prefix of the plugin's keys. Tests that go to the store directly must add it themselves, while
// PluginSettings takes keys relative to it.
const QString kPhoto = QStringLiteral("6.0/plugins/photo/");

// Sixty percent of the primary screen, placed at the origin: a 1920 x 1080 screen gives 1152 x
// 648. It is a function because the screen can be asked only once the application object exists,
// which is too late for a constant.
QRect defaultWindowRect()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(0, 0, qRound(0.6 * screen.width()), qRound(0.6 * screen.height()));
}

// What the first start writes into an empty group, with the values it writes: the start key,
// then the seed pass's table in its order.
QMap<QString, QVariant> firstStartKeys()
{
    // QMap sorts by key, so the order of this list has no effect on the comparison with the store.
    QMap<QString, QVariant> keys {
        { "supportWaterMarkBatch", true },
        { "savetype", "None" },
        { "fixedtoolbar", true },
        { "playspeedtype", "fast" },
        { "speed", 3 },
        { "rotateSave", true },
        { "lastGeometry", defaultWindowRect() },
        { "restoreGeometry", defaultWindowRect() },
        { "tansel/tanselWindowSize", QSize(560, 680) },
        { "lastwindow", qulonglong(0) },
        { "PSD", false },
        { "PSB", false },
        { "multiple_windows", true },
        { "windowAlwaysTop", false },
        { "firstmultiframetipstatus", false },
        { "prefullscreenstatus", false },
        { "currentfullscreenstatus", false },
        { "reduceNoPrompt", false },
        { "ocrNoPrompt", false },
        { "cadNoPrompt", false },
        { "startPhoto", true },
        { "reduceSizeNoPrompt", false },
        { "checkedCollectImage", true },
        { "lastCheckHeartShowTime", QString() },
        { "rightTopTipsShow", false },
        { "hasRightTopTipsShow", false },
        { "recommendTipsShow", false },
        { "ocrTextStatus", true },
    };
    QMap<QString, QVariant> full;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        full.insert(kPhoto + it.key(), it.value());
    return full;
}
// One getter of the settings object, its value wrapped for a table row.
using Getter = QVariant (*)(const PSettings &);

// A lambda without captures converts to a plain function pointer, which is what lets the table
// hold one for each getter.
#define PHOTO_GETTER(name) [](const PSettings &settings) { return QVariant(settings.name()); }

// A getter with the default of its table and a value stored under its key (group) together
// with what the getter then answers.
struct GetterRow
{
    // Used as the name of the data row, so a failure points at the getter; the key may be spelled
    // differently, as with "lastPlguinVer".
    const char *name;
    Getter getter;
    QVariant defaultValue;
    // Relative to kPhoto, including the subgroup where there is one, as in "lumigrid/maxlist".
    const char *key;
    QVariant stored;
    // Can differ from the stored value: lastWindow() keeps the low 32 bits, so 0x100000005 reads
    // as 5, and hasUserThumbnailProvider() answers true for a stored false because it reports only
    // that the key is there.
    QVariant read;
};

// The getters of the settings object as their own tables give them, defaults first.
const GetterRow kGetterRows[] = {
    // Cached at construction.
    { "isWindowMaximized", PHOTO_GETTER(isWindowMaximized), false, "wndmax", true, true },
    { "disableSmoothness", PHOTO_GETTER(disableSmoothness), false, "disableSmoothness", true,
      true },
    { "lastWindow", PHOTO_GETTER(lastWindow), 0u, "lastwindow", qulonglong(0x100000005ULL), 5u },
    { "sendInfoCollectAll", PHOTO_GETTER(sendInfoCollectAll), true, "sendInfoCollectAll", false,
      false },
    { "showUserInfoPanelByHover", PHOTO_GETTER(showUserInfoPanelByHover), true,
      "showUserInfoPanelByHover", false, false },
    { "skin", PHOTO_GETTER(skin), QStringLiteral("phantom"), "skin", QStringLiteral("graphite"),
      QStringLiteral("graphite") },
    { "firstClickVCMenuItem", PHOTO_GETTER(firstClickVCMenuItem), true, "firstClickVCMenuItem",
      false, false },
    { "showGridBackground", PHOTO_GETTER(showGridBackground), true, "showGridBackground", false,
      false },
    // Read at every call.
    { "appcenterPanelPlanB", PHOTO_GETTER(appcenterPanelPlanB), false, "appcenterPanelPlanB", true,
      true },
    { "appListVersion", PHOTO_GETTER(appListVersion), QStringLiteral("3.0.0.11"), "appListVersion",
      QStringLiteral("4.1"), QStringLiteral("4.1") },
    { "autoPluginUpdateTime", PHOTO_GETTER(autoPluginUpdateTime), QString(), "autoPluginUpdateTime",
      QStringLiteral("12:00"), QStringLiteral("12:00") },
    { "lastPluginVersion", PHOTO_GETTER(lastPluginVersion), QString(), "lastPlguinVer",
      QStringLiteral("2.0"), QStringLiteral("2.0") },
    { "cxtShellPath", PHOTO_GETTER(cxtShellPath), QString(), "cxtShellPath",
      QStringLiteral("/x/pixhook"), QStringLiteral("/x/pixhook") },
    { "userThumbnailProvider", PHOTO_GETTER(userThumbnailProvider), false, "userThumbnailProvider",
      true, true },
    { "hasUserThumbnailProvider", PHOTO_GETTER(hasUserThumbnailProvider), false,
      "userThumbnailProvider", false, true },
    { "userSystemPrintPreview", PHOTO_GETTER(userSystemPrintPreview), true,
      "userSystemPrintPreview", false, false },
    { "isNewVersionPhotoNegative", PHOTO_GETTER(isNewVersionPhotoNegative), false,
      "newVersionPhoto", -1, true },
    { "showOriginalVectorImage", PHOTO_GETTER(showOriginalVectorImage), false,
      "showoriginalvectorimage", true, true },
    { "debugInfo", PHOTO_GETTER(debugInfo), false, "debuginfo", true, true },
    { "isDeleteAlbumPic", PHOTO_GETTER(isDeleteAlbumPic), false, "deletealbumpic", true, true },
    { "delTipShow", PHOTO_GETTER(delTipShow), true, "deltipshow", false, false },
    { "cloudAndLocal", PHOTO_GETTER(cloudAndLocal), false, "lumigrid/cloudandlocal", true, true },
    { "maxList", PHOTO_GETTER(maxList), 200, "lumigrid/maxlist", 50, 50 },
    { "listWidth", PHOTO_GETTER(listWidth), 202, "lumigrid/listWidth", 300, 300 },
    { "scale", PHOTO_GETTER(scale), 0, "lumigrid/scale", 2, 2 },
    { "token", PHOTO_GETTER(token), QString(), "lumigrid/token", QStringLiteral("t"),
      QStringLiteral("t") },
    { "addPhoto2AlbumTipsShow", PHOTO_GETTER(addPhoto2AlbumTipsShow), true,
      "lumigrid/addPhoto2AlbumTipsShow", false, false },
    { "batchMoveTipShow", PHOTO_GETTER(batchMoveTipShow), true, "lumigrid/batchmovetipshow", false,
      false },
    { "fileBatchUploadFinishTipShow", PHOTO_GETTER(fileBatchUploadFinishTipShow), true,
      "lumigrid/fileBatchUploadFinishTipShow", false, false },
};

#undef PHOTO_GETTER
} // namespace

Q_DECLARE_METATYPE(Getter)

class TestSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeSettingsStore> m_store;

    // Writes past the settings object, as another holder of the same store would, so values cached
    // by an existing PSettings are not updated through it.
    void store(const QString &key, const QVariant &value)
    {
        m_store->setValue(SettingsScope::User, kPhoto + key, value);
    }

private slots:
    // Runs before each data row too. The fixed scale factor keeps the default list width at 202
    // whatever screen the tests run on.
    void init()
    {
        setDpiScaleFactorOverride(1.0);
        m_store = std::make_unique<FakeSettingsStore>();
    }
    void cleanup() { setDpiScaleFactorOverride(0); }

    void pluginGroupAndSubGroups()
    {
        PluginSettings settings(*m_store);
        // Asking with a default must not create the key; the final list of keys would show it.
        QCOMPARE(settings.value("never", true), QVariant(true));
        settings.setValue("top", 1);
        settings.setGroupValue("lumigrid", "inner", 2);
        // The plugin group and its subgroup are separate: a key in one is not found in the other,
        // and a lookup in the wrong place falls back to the caller's default.
        QVERIFY(!settings.groupContains("lumigrid", "top"));
        QVERIFY(!settings.contains("inner"));
        QCOMPARE(settings.groupValue("lumigrid", "inner").toInt(), 2);
        QCOMPARE(settings.value("inner", "photo group").toString(), QStringLiteral("photo group"));
        settings.groupRemove("lumigrid", "inner");
        // Removing a key that is not there must do no harm.
        settings.groupRemove("lumigrid", "absent");
        QVERIFY(!settings.groupContains("lumigrid", "inner"));
        QCOMPARE(m_store->values(SettingsScope::User).keys(), QStringList { kPhoto + "top" });
    }

    void holdersShareTheSettingsFile()
    {
        QTemporaryDir systemDir;
        // Points the system scope at an empty folder so that settings of the machine cannot leak
        // in. The path affects only QSettings objects created later, so it is set before the store
        // is built.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir.path());
        IniSettingsStore file;
        // Writes through one temporary holder and reads through a second, then opens the user
        // settings separately with the full key, so the value has to be visible beyond the object
        // that wrote it.
        PluginSettings(file).setGroupValue("asso", "assoProtectSwitch", true);
        QVERIFY(PluginSettings(file).groupValue("asso", "assoProtectSwitch").toBool());
        QVERIFY(IniSettingsStore::open(SettingsScope::User)
                    ->value("6.0/plugins/photo/asso/assoProtectSwitch")
                    .toBool());
    }

    void firstStartSeedsExactlyTheDefaults()
    {
        const PSettings settings(*m_store);
        // Taken right after construction, so it holds only what the constructor wrote.
        const QMap<QString, QVariant> written = m_store->values(SettingsScope::User);
        const QMap<QString, QVariant> expected = firstStartKeys();
        // Comparing the whole key lists catches a surplus key as well as a missing one; the loop
        // after it then names the key whose value is wrong.
        QCOMPARE(written.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(written.value(it.key()) == it.value(), qPrintable(it.key()));
        // The skin, the distribution source and the recent path are not among the seeded keys, so
        // these answers are defaults given without a stored value.
        QCOMPARE(settings.skin(), QStringLiteral("phantom"));
        QCOMPARE(settings.lastGeometry(), defaultWindowRect());
        QCOMPARE(settings.restoreGeometry(), defaultWindowRect());
        QCOMPARE(settings.distSrc(), QStringLiteral("0.0"));
        QCOMPARE(settings.mruPath(),
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    }

    void gettersReadTheirKeyWithTheirDefault_data()
    {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        for (const GetterRow &row : kGetterRows)
            QTest::newRow(row.name)
                << row.getter << row.defaultValue << QString(row.key) << row.stored << row.read;
    }
    // The default is read from an empty store and the stored value from a second one filled before
    // PSettings is built, as the cached getters require. A row such as "lastwindow" also shows
    // that seeding leaves an existing key alone, since its default of 0 would otherwise replace
    // the stored value.
    void gettersReadTheirKeyWithTheirDefault()
    {
        QFETCH(Getter, getter);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QTEST(getter(PSettings(*m_store)), "defaultValue");
        FakeSettingsStore filled;
        filled.setValue(SettingsScope::User, kPhoto + key, stored);
        QTEST(getter(PSettings(filled)), "read");
    }

    void secondStartWritesOnlyTheStartKey()
    {
        {
            // The first start seeds the store and is gone before the second begins; only the store
            // carries over.
            const PSettings first(*m_store);
        }
        store("lastGeometry", QRect(10, 20, 300, 200));
        store("lastwindow", qulonglong(0x1234567890ULL));
        // Lies outside the plugin group, so it is written with its full key instead of through
        // store().
        m_store->setValue(SettingsScope::User, "6.0/Common/DistSrc", "7.2");
        m_store->clearRecord();

        const PSettings second(*m_store);
        QCOMPARE(m_store->writes(),
                 (QVector<FakeSettingsStore::Write> {
                     { SettingsScope::User, kPhoto + "supportWaterMarkBatch" } }));
        QCOMPARE(second.lastGeometry(), QRect(10, 20, 300, 200));
        // The window id is cut to its low 32 bits: 0x1234567890 becomes 0x34567890.
        QCOMPARE(second.lastWindow(), quint32(0x34567890));
        QCOMPARE(second.distSrc(), QStringLiteral("7.2"));
    }

    void mruPathNeedsAnExistingFolder()
    {
        QTemporaryDir folder;
        QTemporaryDir gone;
        // Copied before the folder is removed, which leaves a path that was valid once but no
        // longer exists.
        const QString gonePath = gone.path();
        gone.remove();
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

        store("mrupath", gonePath);
        PSettings settings(*m_store);
        QCOMPARE(settings.mruPath(), pictures);
        // Falling back to the pictures folder must not overwrite the stored path.
        QCOMPARE(m_store->value(SettingsScope::User, kPhoto + "mrupath").toString(), gonePath);

        m_store->clearRecord();
        // A missing folder is turned down without a write, while the existing one below is stored
        // and answered.
        settings.setMruPath(gonePath);
        QVERIFY(m_store->writes().isEmpty());
        settings.setMruPath(folder.path());
        QCOMPARE(settings.mruPath(), folder.path());
        QCOMPARE(m_store->value(SettingsScope::User, kPhoto + "mrupath").toString(), folder.path());
    }

    // With false as the last argument, an unchanged value is not written; with true it is written
    // regardless. The converter size has no such switch, and 560 x 680 is what the first start
    // seeded, so the first call is silent.
    void cachedSettersCompareFirst()
    {
        store("wndmax", true);
        PSettings settings(*m_store);
        m_store->clearRecord();
        settings.setWindowMaximized(true, false);
        settings.setLastGeometry(settings.lastGeometry(), false);
        settings.setConverterWindowSize(QSize(560, 680));
        QVERIFY(m_store->writes().isEmpty());
        settings.setWindowMaximized(true, true);
        settings.setLastGeometry(settings.lastGeometry(), true);
        settings.setConverterWindowSize(QSize(600, 700));
        settings.setSkin("phantom");
        // Two forced writes, one changed size and the skin, which is written although "phantom" is
        // already the current value.
        QCOMPARE(m_store->writes().size(), 4);
        QCOMPARE(m_store->value(SettingsScope::User, kPhoto + "tansel/tanselWindowSize").toSize(),
                 QSize(600, 700));
        QCOMPARE(settings.skin(), QStringLiteral("phantom"));
    }

    void newVersionPhotoClamp_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("afterClamp");
        QTest::newRow("negative is due") << -1 << true << 0;
        QTest::newRow("positive is left alone") << 5 << false << 5;
        QTest::newRow("zero is left alone") << 0 << false << 0;
    }
    // Only a negative value is raised: -1 becomes 0 with a write, while 5 and 0 stay and cause
    // none. Afterwards the value no longer counts as negative in any row.
    void newVersionPhotoClamp()
    {
        QFETCH(int, stored);
        store("newVersionPhoto", stored);
        PSettings settings(*m_store);
        QTEST(settings.isNewVersionPhotoNegative(), "negative");
        m_store->clearRecord();
        settings.clampNewVersionPhoto(0);
        QTEST(m_store->value(SettingsScope::User, kPhoto + "newVersionPhoto").toInt(),
              "afterClamp");
        QCOMPARE(m_store->writes().isEmpty(), stored >= 0);
        QVERIFY(!settings.isNewVersionPhotoNegative());
    }

    void listWidthDefaultFollowsScreen_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<int>("expected");
        QTest::newRow("96 dpi") << 1.0 << 202;
        QTest::newRow("144 dpi") << 1.5 << 303;
        // 202 times 1.25 is 252.5, which has to round up to 253 rather than be cut to 252.
        QTest::newRow("120 dpi rounds") << 1.25 << 253;
    }
    void listWidthDefaultFollowsScreen()
    {
        QFETCH(qreal, factor);
        PSettings settings(*m_store);
        // Set after construction, so the default width must be worked out when it is read, not
        // cached earlier.
        setDpiScaleFactorOverride(factor);
        QTEST(settings.listWidth(), "expected");
        // A stored width comes back as it is, without being scaled by the factor.
        settings.setListWidth(250);
        QCOMPARE(settings.listWidth(), 250);
    }

    // Storing false still counts as having a choice, so presence and value have to be asked
    // separately.
    void userThumbnailProviderPresence()
    {
        PSettings settings(*m_store);
        QVERIFY(!settings.hasUserThumbnailProvider());
        settings.setUserThumbnailProvider(false);
        QVERIFY(settings.hasUserThumbnailProvider());
        QVERIFY(!settings.userThumbnailProvider());
    }

    void readsFromWorkerThreads()
    {
        QTemporaryDir systemDir;
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir.path());
        IniSettingsStore file;
        PSettings settings(file);
        // Workers only raise this flag; the checks stay on the main thread, because a failing
        // QVERIFY inside a worker would merely return from its lambda.
        std::atomic<bool> unexpected { false };
        std::vector<std::unique_ptr<QThread>> readers;
        for (int i = 0; i < 4; ++i) {
            readers.emplace_back(QThread::create([&] {
                for (int n = 0; n < 100; ++n) {
                    const QString skin = settings.skin();
                    // Any of the three is right: "phantom" before the first write below, then
                    // whichever of the other two was set last.
                    if (skin != "phantom" && skin != "dark" && skin != "light")
                        unexpected = true;
                    if (settings.lastGeometry().isEmpty() || settings.showOriginalVectorImage())
                        unexpected = true;
                }
            }));
            readers.back()->start();
        }
        for (int n = 0; n < 40; ++n) {
            // Odd steps set "dark", and the last step is 39, so "dark" is what must remain in the
            // store at the end.
            settings.setSkin(n % 2 ? "dark" : "light");
            settings.setLastGeometry(QRect(0, 0, 100 + n, 100));
        }
        for (auto &reader : readers)
            QVERIFY(reader->wait(30000));
        QVERIFY(!unexpected);
        QCOMPARE(PluginSettings(file).value("skin").toString(), QStringLiteral("dark"));
    }

    void registryGettersSeeLaterWrites()
    {
        PSettings settings(*m_store);
        QVERIFY(settings.delTipShow());
        QCOMPARE(settings.maxList(), 200);
        store("deltipshow", false);
        // Text that is no number reads as 0, not as the default of 200, which applies only while
        // the key is absent.
        store("lumigrid/maxlist", "abc");
        QVERIFY(!settings.delTipShow());
        QCOMPARE(settings.maxList(), 0);
    }
};

// Builds the application object before the cases run; defaultWindowRect() depends on it for the
// primary screen.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
