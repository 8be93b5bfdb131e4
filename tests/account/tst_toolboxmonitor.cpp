/*
 * Runs ToolboxMonitor against a recording library on disk and asks the dynamic loader whether that
 * library was loaded and what it received. Set-up builds an install tree in a temporary folder,
 * lists the library's SHA-1 there, and prepares one settings object that consents and one that
 * refuses. Each case then makes its own poster and monitor, posts records and looks for the
 * library through handles that don't load it. A loaded library and its records belong to the
 * process, so cases that use the same folder can see each other's records.
 */
#include "account/usage/PhotoDataCollect.h"
#include "account/usage/ToolboxMonitor.h"
#include "foundation/launch/LaunchVerify.h"
#include "foundation/settings/PSettings.h"
#include "support/RecordingDcInfo.h"
#include "tests/support/FakeSettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <memory>

namespace {

const QString kLibrary = QStringLiteral("libquillon.so");

// Copies the recording library into folder/addons/quillon, optionally with one more byte (a
// library whose digest no list holds).
QString installLibrary(const QString &folder, bool altered = false)
{
    const QString plugin = folder + QStringLiteral("/addons/quillon");
    QDir().mkpath(plugin);
    const QString path = plugin + QLatin1Char('/') + kLibrary;
    QFile source(QStringLiteral(PHOTO_TEST_QUILLON));
    QFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return QString();
    target.write(source.readAll());
    // The extra byte lies after the ELF content, so the library could still be loaded while its
    // SHA-1 no longer matches; a refusal then comes from the digest and not from a broken file.
    if (altered)
        target.write("\n");
    target.close();
    // Sets mode 0644 whatever the umask is, so the group-writable case differs from the others by
    // that one bit.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

// RTLD_NOLOAD yields a handle only for a library that is already resident, so asking does not
// change the answer. The handle still adds a reference, which dlclose gives back.
bool isLoaded(const QString &path)
{
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

// An absent library and an absent symbol both read as no records. The list lives inside the
// library, so it is copied before the handle is closed.
QStringList recordsOf(const QString &path)
{
    using Records = const QStringList *(*)();
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return QStringList();
    const auto records = reinterpret_cast<Records>(::dlsym(handle, "recordedMonitorPosts"));
    const QStringList result = records ? *records() : QStringList();
    ::dlclose(handle);
    return result;
}

} // namespace

// The install tree lists the recording library's digest; every case installs the plug-in in a
// folder of its own, since the monitor looks for the library once.
class TestToolboxMonitor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    platform::FakeSettingsStore m_store;
    platform::FakeSettingsStore m_consentStore;
    platform::FakeSettingsStore m_refusalStore;
    // Declared after the stores they are built on, so they are destroyed before them.
    std::unique_ptr<PSettings> m_consenting;
    std::unique_ptr<PSettings> m_refusing;
    RecordingDcInfo m_collector;

    std::unique_ptr<PhotoDataCollect> poster(const PSettings *consent)
    {
        return std::make_unique<PhotoDataCollect>(m_collector, consent);
    }
    // The install root stays m_root whatever folder is passed; that is how a case can place the
    // add-ons outside the tree.
    ToolboxMonitor monitorOf(PhotoDataCollect &poster, const QString &folder)
    {
        return ToolboxMonitor(
            poster, m_root.path(), folder + QStringLiteral("/addons"),
            [](const QString &path) { return corvolite::verifyByHashList(path); });
    }

private slots:
    void initTestCase()
    {
        m_store.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                         m_root.path());
        platform::SettingsStore::setInstance(&m_store);
        const QString listed = installLibrary(m_root.path());
        QVERIFY(!listed.isEmpty());
        QFile source(listed);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray digest
            = QCryptographicHash::hash(source.readAll(), QCryptographicHash::Sha1).toHex();
        QDir().mkpath(m_root.filePath("corebin/data"));
        QFile list(m_root.filePath("corebin/data/verify_oem_hash.dat"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(kLibrary.toUtf8() + ';' + digest + '\n');
        list.close();

        m_consentStore.setValue(platform::SettingsScope::User,
                                QStringLiteral("6.0/plugins/photo/sendInfoCollectAll"), true);
        m_consenting = std::make_unique<PSettings>(m_consentStore);
        m_refusalStore.setValue(platform::SettingsScope::User,
                                QStringLiteral("6.0/plugins/photo/sendInfoCollectAll"), false);
        m_refusing = std::make_unique<PSettings>(m_refusalStore);
    }
    // The store is a member of this object, so the process-wide pointer is cleared before the
    // member goes away.
    void cleanupTestCase() { platform::SettingsStore::setInstance(nullptr); }

    void recordReachesTheLibrary()
    {
        auto road = poster(m_consenting.get());
        ToolboxMonitor monitor = monitorOf(*road, m_root.path());
        monitor.postToolboxMonitorRecord("photo_file_plugin_asso",
                                         "support::FilePluginAssoAugurConfig::getDataByAugur",
                                         "request failed[status:3]", { { "code", "7" } });
        // An empty map leaves the fourth slot blank where the first record has code=7; both
        // records keep ten slots.
        monitor.postToolboxMonitorRecord("second", "here", "again", {});
        const QString path = monitor.libraryPath();
        QVERIFY(isLoaded(path));
        QCOMPARE(recordsOf(path),
                 QStringList({ "photo_file_plugin_asso|support::FilePluginAssoAugurConfig::"
                               "getDataByAugur|request failed[status:3]|code=7|||0|4|3|0",
                               "second|here|again||||0|4|3|0" }));
        QVERIFY(m_collector.events().isEmpty());
    }

    void recordWaitsForConsent_data()
    {
        QTest::addColumn<bool>("unknown");
        QTest::newRow("refused") << false;
        QTest::newRow("unknown") << true;
    }
    void recordWaitsForConsent()
    {
        QFETCH(bool, unknown);
        auto road = poster(unknown ? nullptr : m_refusing.get());
        ToolboxMonitor monitor = monitorOf(*road, m_root.path());
        // An earlier case may have left the library loaded with its records, so the count is
        // compared with the one before the post; it is 0 when the library is not loaded.
        const int before = recordsOf(monitor.libraryPath()).size();
        monitor.postToolboxMonitorRecord("k", "l", "m", {});
        QCOMPARE(recordsOf(monitor.libraryPath()).size(), before);
    }

    void untrustedLibraryIsNeverLoaded_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::newRow("not listed") << "unlisted";
        QTest::newRow("group-writable") << "writable";
        QTest::newRow("outside the install tree") << "outside";
    }
    void untrustedLibraryIsNeverLoaded()
    {
        QFETCH(QString, variant);
        const QString folder
            = variant == "outside" ? m_outside.path() : m_root.filePath("variants/" + variant);
        const QString path = installLibrary(folder, variant == "unlisted");
        QVERIFY(!path.isEmpty());
        if (variant == "writable")
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteGroup);
        // Two of the three variants pass the digest check, so there the mode or the place of the
        // file has to be what stops the load.
        QVERIFY(corvolite::verifyByHashList(path) == (variant != "unlisted"));

        auto road = poster(m_consenting.get());
        ToolboxMonitor monitor = monitorOf(*road, folder);
        QCOMPARE(monitor.libraryPath(), path);
        monitor.postToolboxMonitorRecord("k", "l", "m", {});
        QVERIFY(!isLoaded(path));
    }

    // The first post comes while the folder holds no library. The later copy has a listed digest,
    // so what keeps it unloaded is that the monitor has already looked.
    void libraryInstalledLaterIsNotSeen()
    {
        const QString folder = m_root.filePath("variants/late");
        auto road = poster(m_consenting.get());
        ToolboxMonitor monitor = monitorOf(*road, folder);
        monitor.postToolboxMonitorRecord("k", "l", "m", {});
        const QString path = installLibrary(folder);
        QVERIFY(corvolite::verifyByHashList(path));
        monitor.postToolboxMonitorRecord("k", "l", "m", {});
        QVERIFY(!isLoaded(path));
    }
};

QTEST_GUILESS_MAIN(TestToolboxMonitor)

#include "tst_toolboxmonitor.moc"
