#include "platform/settings/IniSettingsStore.h"
#include "tests/support/FakeSettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::FakeSettingsStore;
using platform::IniSettingsStore;
using platform::SettingsScope;
using platform::SettingsStore;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_systemDir;

    std::unique_ptr<SettingsStore> makeStore(const QString &kind)
    {
        if (kind == QLatin1String("fake"))
            return std::make_unique<FakeSettingsStore>();
        for (SettingsScope scope : { SettingsScope::User, SettingsScope::System })
            IniSettingsStore::open(scope)->clear();
        return std::make_unique<IniSettingsStore>();
    }

    void addStoreKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("settings file") << QStringLiteral("ini");
        QTest::newRow("fake") << QStringLiteral("fake");
    }

private slots:
    void initTestCase()
    {
        // The machine's branch would be /etc/xdg; keep it inside the test.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemDir.path());
    }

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
        IniSettingsStore::open(SettingsScope::User)->clear();
        IniSettingsStore store;
        const QString key = SettingsStore::keyOfPath(path);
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
        store->setValues(SettingsScope::System,
                         { { "6.0/Common/DistSrc", "3" }, { "6.0/x", true } });
        QCOMPARE(store->value(SettingsScope::System, "6.0/Common/DistSrc").toInt(), 3);
        QVERIFY(store->value(SettingsScope::System, "6.0/x").toBool());

        QCOMPARE(store->value(SettingsScope::User, "6.0/Common/InstallRoot").toString(),
                 QStringLiteral("/opt/suite"));
        QCOMPARE(store->value(SettingsScope::User, "6.0/Common/Version", "none").toString(),
                 QStringLiteral("none"));
        QVERIFY(store->contains(SettingsScope::System, "6.0/Common/Version"));
        QVERIFY(store->groupExists(SettingsScope::User, "6.0/Common"));
        QVERIFY(store->groupExists(SettingsScope::User, "6.0"));
        QVERIFY(!store->groupExists(SettingsScope::User, "6.0/Comm"));
        QVERIFY(!store->groupExists(SettingsScope::System, "6.0/Common/uwp"));
        QCOMPARE(store->childKeys(SettingsScope::User, "6.0/Common"),
                 QStringList { QStringLiteral("InstallRoot") });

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
        QVERIFY(store.contains(SettingsScope::User, "g/empty"));
        QVERIFY(store.value(SettingsScope::User, "g/empty").toStringList().isEmpty());

        // Another QSettings object on the same file sees the values at once.
        QSettings other(IniSettingsStore::format(), QSettings::UserScope,
                        IniSettingsStore::organization(), IniSettingsStore::application());
        QCOMPARE(other.value("g/number").toInt(), 3);
    }

    void installedStoreReplacesFile()
    {
        FakeSettingsStore fake;
        SettingsStore::setInstance(&fake);
        QCOMPARE(&SettingsStore::instance(), static_cast<SettingsStore *>(&fake));
        SettingsStore::setInstance(nullptr);
        QVERIFY(dynamic_cast<IniSettingsStore *>(&SettingsStore::instance()));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
