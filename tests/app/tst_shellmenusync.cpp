#include "account/usage/PhotoUsage.h"
#include "app/controller/ShellContextMenuSync.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/KDcInfoC.h"
#include "tests/platform/support/PluginFixture.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

class EventNames : public KDcInfoC
{
public:
    void postGeneralEvent(const QString &name, const QMap<QString, QString> &, unsigned, unsigned,
                          int) override
    {
        names << name;
    }
    void postAppStartEvent(int, int, const QHash<QString, QString> &) override { }
    void postAppEndEvent(unsigned, int) override { }

    QStringList names;
};

const QByteArray kListWithExtension
    = R"({ "version": "2.0", "shellext": [ { "pluginName": "pixhook", "version": "3" } ] })";
const QByteArray kListWithoutExtension
    = R"({ "version": "2.0", "photocodec": [ { "pluginName": "other", "version": "1" } ] })";

void writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old program");
}

} // namespace

class TestShellMenuSync : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void registersTheInstalledExtension_data();
    void registersTheInstalledExtension();
    void refusedRegistrationKeepsTheSetting();
    void missingPluginRenamesOnlyInsideAddons_data();
    void missingPluginRenamesOnlyInsideAddons();
    void noExtensionRecord();
    void loadedReportSyncsOnce();

private:
    void installAppList(const QByteArray &document);
    QString installExtension();
    std::unique_ptr<ShellContextMenuSync> makeSync();

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_addons;
    std::unique_ptr<platform::FakeSettingsStore> m_store;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<PhotoPluginManager> m_plugins;
    EventNames m_collector;
    std::unique_ptr<PhotoUsage> m_usage;
    bool m_psdAssociated = false;
    bool m_registrationTakes = true;
    QStringList m_registered;
};

void TestShellMenuSync::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_addons = m_root->filePath("addons");
    QDir().mkpath(m_addons);
    m_store = std::make_unique<platform::FakeSettingsStore>();
    m_settings = std::make_unique<PSettings>(*m_store);
    m_usage = std::make_unique<PhotoUsage>(m_collector, m_settings.get(), nullptr,
                                           *PhotoStartupContext::instance(), QString());
    m_collector.names.clear();
    m_psdAssociated = false;
    m_registrationTakes = true;
    m_registered.clear();
    installAppList(kListWithExtension);
}

void TestShellMenuSync::installAppList(const QByteArray &document)
{
    PluginFixture fixture;
    fixture.name = QStringLiteral("photoapplist");
    fixture.version = QStringLiteral("2.0");
    fixture.files.insert(QStringLiteral("photoapplist.cfg"), document);
    fixture.files.insert(QStringLiteral("libphotoapplist.so"), "code");
    fixture.writeInto(m_addons, true);
    PhotoPluginManager::Services services;
    services.addonsFolder = m_addons;
    m_plugins = std::make_unique<PhotoPluginManager>(services);
}

QString TestShellMenuSync::installExtension()
{
    PluginFixture fixture;
    fixture.name = QStringLiteral("pixhook");
    fixture.version = QStringLiteral("3");
    fixture.files.insert(QStringLiteral("libpixhook.so"), "code");
    fixture.files.insert(QStringLiteral("pixhook"), "program");
    return fixture.writeInto(m_addons, true);
}

std::unique_ptr<ShellContextMenuSync> TestShellMenuSync::makeSync()
{
    ShellContextMenuSync::Services services { *m_settings, *m_plugins, m_usage->events() };
    services.isFormatAssociated = [this](int code) { return code == 11 && m_psdAssociated; };
    services.registerExtension = [this](const QString &program) {
        m_registered << program;
        return m_registrationTakes;
    };
    services.addonsFolder = m_addons;
    return std::make_unique<ShellContextMenuSync>(services);
}

void TestShellMenuSync::registersTheInstalledExtension_data()
{
    QTest::addColumn<bool>("psdAssociated");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("providerAfter");
    QTest::newRow("psd associated, setting absent: created") << true << -1 << true;
    QTest::newRow("psd associated, user said no: kept") << true << 0 << false;
    QTest::newRow("not associated, setting absent: left absent") << false << -1 << false;
}

void TestShellMenuSync::registersTheInstalledExtension()
{
    QFETCH(bool, psdAssociated);
    QFETCH(int, setting);
    QFETCH(bool, providerAfter);
    m_psdAssociated = psdAssociated;
    if (setting >= 0)
        m_settings->setUserThumbnailProvider(setting == 1);
    const QString folder = installExtension();
    QVERIFY(makeSync()->updateShellContextMenu("update", false));
    const QString program = QDir(folder).filePath("pixhook");
    QCOMPARE(m_registered, QStringList { program });
    QCOMPARE(m_settings->cxtShellPath(), program);
    QCOMPARE(m_settings->userThumbnailProvider(), providerAfter);
    QCOMPARE(m_settings->hasUserThumbnailProvider(), psdAssociated || setting >= 0);
    QCOMPARE(m_collector.names, QStringList { "pcview_system_rightclick_dllloadresult" });
}

void TestShellMenuSync::refusedRegistrationKeepsTheSetting()
{
    m_settings->setCxtShellPath(QStringLiteral("/earlier/pixhook"));
    installExtension();
    m_registrationTakes = false;
    QVERIFY(makeSync()->updateShellContextMenu("update", true));
    QCOMPARE(m_registered.size(), 1);
    QCOMPARE(m_settings->cxtShellPath(), QStringLiteral("/earlier/pixhook"));
    QCOMPARE(m_collector.names, QStringList());
}

void TestShellMenuSync::missingPluginRenamesOnlyInsideAddons_data()
{
    QTest::addColumn<bool>("insideAddons");
    QTest::newRow("inside the addons folder: renamed aside") << true;
    QTest::newRow("any other file: left alone") << false;
}

void TestShellMenuSync::missingPluginRenamesOnlyInsideAddons()
{
    QFETCH(bool, insideAddons);
    const QString old = insideAddons ? QDir(m_addons).filePath("pixhook_2/pixhook")
                                     : m_root->filePath("documents/notes.txt");
    writeFile(old);
    m_settings->setCxtShellPath(old);
    QVERIFY(makeSync()->updateShellContextMenu("update", true));
    QCOMPARE(m_registered, QStringList());
    QCOMPARE(QFileInfo::exists(old), !insideAddons);
    const QStringList beside = QDir(QFileInfo(old).path()).entryList(QDir::Files);
    QCOMPARE(beside.size(), 1);
    if (insideAddons) {
        QVERIFY(beside.first().startsWith("pixhook"));
        QCOMPARE(beside.first().size(), QStringLiteral("pixhook").size() + 6);
    }
    QCOMPARE(m_collector.names, QStringList { "pcview_system_rightclick_dllload" });
}

void TestShellMenuSync::noExtensionRecord()
{
    installAppList(kListWithoutExtension);
    m_psdAssociated = true;
    QVERIFY(!makeSync()->updateShellContextMenu("update", true));
    QCOMPARE(m_registered, QStringList());
    // The setting of the first step is written all the same.
    QVERIFY(m_settings->userThumbnailProvider());
}

void TestShellMenuSync::loadedReportSyncsOnce()
{
    std::unique_ptr<ShellContextMenuSync> sync = makeSync();
    QVERIFY(sync->updateShellContextMenu("update", true));
    QVERIFY(sync->updateShellContextMenu("update", true));
    QCOMPARE(m_registered, QStringList());

    PhotoPluginStatus other;
    other.pluginName = QStringLiteral("photoapplist");
    other.status = PhotoPluginStatus::PluginLoaded;
    emit m_plugins->pluginControlStatusChanged(other);
    QCOMPARE(m_registered, QStringList());

    const QString folder = installExtension();
    PhotoPluginStatus loaded;
    loaded.pluginName = QStringLiteral("pixhook");
    loaded.status = PhotoPluginStatus::PluginLoaded;
    emit m_plugins->pluginControlStatusChanged(loaded);
    emit m_plugins->pluginControlStatusChanged(loaded);
    QCOMPARE(m_registered, QStringList { QDir(folder).filePath("pixhook") });
}

QTEST_MAIN(TestShellMenuSync)
#include "tst_shellmenusync.moc"
