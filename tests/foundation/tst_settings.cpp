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
const QString kPhoto = QStringLiteral("6.0/plugins/photo/");

QRect defaultWindowRect()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(0, 0, qRound(0.6 * screen.width()), qRound(0.6 * screen.height()));
}

// What the first start writes into an empty group, with the values it writes.
QMap<QString, QVariant> firstStartKeys()
{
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
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeSettingsStore> m_store;

    void store(const QString &key, const QVariant &value)
    {
        m_store->setValue(SettingsScope::User, kPhoto + key, value);
    }

private slots:
    void init()
    {
        setDpiScaleFactorOverride(1.0);
        m_store = std::make_unique<FakeSettingsStore>();
    }
    void cleanup() { setDpiScaleFactorOverride(0); }

    void pluginGroupAndSubGroups()
    {
        PluginSettings settings(*m_store);
        QCOMPARE(settings.value("never", true), QVariant(true));
        settings.setValue("top", 1);
        settings.setGroupValue("lumigrid", "inner", 2);
        QVERIFY(!settings.groupContains("lumigrid", "top"));
        QVERIFY(!settings.contains("inner"));
        QCOMPARE(settings.groupValue("lumigrid", "inner").toInt(), 2);
        QCOMPARE(settings.value("inner", "photo group").toString(), QStringLiteral("photo group"));
        settings.groupRemove("lumigrid", "inner");
        settings.groupRemove("lumigrid", "absent");
        QVERIFY(!settings.groupContains("lumigrid", "inner"));
        QCOMPARE(m_store->values(SettingsScope::User).keys(), QStringList { kPhoto + "top" });
    }

    void holdersShareTheSettingsFile()
    {
        QTemporaryDir systemDir;
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir.path());
        IniSettingsStore file;
        PluginSettings(file).setGroupValue("asso", "assoProtectSwitch", true);
        QVERIFY(PluginSettings(file).groupValue("asso", "assoProtectSwitch").toBool());
        QVERIFY(IniSettingsStore::open(SettingsScope::User)
                    ->value("6.0/plugins/photo/asso/assoProtectSwitch")
                    .toBool());
    }

    void firstStartSeedsExactlyTheDefaults()
    {
        const PSettings settings(*m_store);
        const QMap<QString, QVariant> written = m_store->values(SettingsScope::User);
        const QMap<QString, QVariant> expected = firstStartKeys();
        QCOMPARE(written.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(written.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(settings.skin(), QStringLiteral("phantom"));
        QCOMPARE(settings.lastGeometry(), defaultWindowRect());
        QCOMPARE(settings.restoreGeometry(), defaultWindowRect());
        QCOMPARE(settings.distSrc(), QStringLiteral("0.0"));
        QCOMPARE(settings.mruPath(),
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    }

    void secondStartWritesOnlyTheStartKey()
    {
        {
            const PSettings first(*m_store);
        }
        store("lastGeometry", QRect(10, 20, 300, 200));
        store("lastwindow", qulonglong(0x1234567890ULL));
        m_store->setValue(SettingsScope::User, "6.0/Common/DistSrc", "7.2");
        m_store->clearRecord();

        const PSettings second(*m_store);
        QCOMPARE(m_store->writes(),
                 (QVector<FakeSettingsStore::Write> {
                     { SettingsScope::User, kPhoto + "supportWaterMarkBatch" } }));
        QCOMPARE(second.lastGeometry(), QRect(10, 20, 300, 200));
        QCOMPARE(second.lastWindow(), quint32(0x34567890));
        QCOMPARE(second.distSrc(), QStringLiteral("7.2"));
    }

    void mruPathNeedsAnExistingFolder()
    {
        QTemporaryDir folder;
        QTemporaryDir gone;
        const QString gonePath = gone.path();
        gone.remove();
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

        store("mrupath", gonePath);
        PSettings settings(*m_store);
        QCOMPARE(settings.mruPath(), pictures);
        QCOMPARE(m_store->value(SettingsScope::User, kPhoto + "mrupath").toString(), gonePath);

        m_store->clearRecord();
        settings.setMruPath(gonePath);
        QVERIFY(m_store->writes().isEmpty());
        settings.setMruPath(folder.path());
        QCOMPARE(settings.mruPath(), folder.path());
        QCOMPARE(m_store->value(SettingsScope::User, kPhoto + "mrupath").toString(), folder.path());
    }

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
        QTest::newRow("120 dpi rounds") << 1.25 << 253;
    }
    void listWidthDefaultFollowsScreen()
    {
        QFETCH(qreal, factor);
        PSettings settings(*m_store);
        setDpiScaleFactorOverride(factor);
        QTEST(settings.listWidth(), "expected");
        settings.setListWidth(250);
        QCOMPARE(settings.listWidth(), 250);
    }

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
        std::atomic<bool> unexpected { false };
        std::vector<std::unique_ptr<QThread>> readers;
        for (int i = 0; i < 4; ++i) {
            readers.emplace_back(QThread::create([&] {
                for (int n = 0; n < 100; ++n) {
                    const QString skin = settings.skin();
                    if (skin != "phantom" && skin != "dark" && skin != "light")
                        unexpected = true;
                    if (settings.lastGeometry().isEmpty() || settings.showOriginalVectorImage())
                        unexpected = true;
                }
            }));
            readers.back()->start();
        }
        for (int n = 0; n < 40; ++n) {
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
        store("lumigrid/maxlist", "abc");
        QVERIFY(!settings.delTipShow());
        QCOMPARE(settings.maxList(), 0);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
