/*
 * Checks registry-style lookups that run on a settings store: reading a value by its full path,
 * reading DistSrc with a fall-back from user to machine, and turning a user path into the machine
 * path. One FakeSettingsStore is emptied and installed as the global instance before each test and
 * taken out afterwards, so the functions find it without being passed it. The tests store values
 * under slash-separated keys, while the paths they query use backslashes and begin with a root
 * name and a prefix that the keys lack.
 */
#include "foundation/core/RegistryValue.h"
#include "tests/support/FakeSettingsStore.h"

#include <QTest>

using platform::FakeSettingsStore;
using platform::SettingsScope;
using platform::SettingsStore;

namespace {
const QString kCommon = QStringLiteral("6.0/Common/");
const QString kDistSrcPath
    = QStringLiteral("HKEY_CURRENT_USER\\Software\\Talmere\\Vedevu\\6.0\\Common\\DistSrc");
} // namespace

class TestRegistryValue : public QObject
{
    Q_OBJECT

private:
    FakeSettingsStore m_store;

private slots:
    void init()
    {
        // The store is a member and outlives each row. A value left by an earlier row would, for
        // instance, give the "neither" row a result.
        m_store.remove(SettingsScope::User, QString());
        m_store.remove(SettingsScope::System, QString());
        SettingsStore::setInstance(&m_store);
    }
    void cleanup() { SettingsStore::setInstance(nullptr); }

    void rootNamesMatchExactly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint32>("status");
        QTest::addColumn<QString>("text");
        const QString key = "\\Software\\Talmere\\Vedevu\\6.0\\Common\\InstallRoot";
        QTest::newRow("HKCU") << "HKCU" + key << kRegistryOk << "/home/u/suite";
        QTest::newRow("long user root")
            << "HKEY_CURRENT_USER" + key << kRegistryOk << "/home/u/suite";
        QTest::newRow("HKLM") << "HKLM" + key << kRegistryOk << "/opt/suite";
        QTest::newRow("long machine root")
            << "HKEY_LOCAL_MACHINE" + key << kRegistryOk << "/opt/suite";
        // Root names are compared with their letter case, in the short and the long form alike.
        QTest::newRow("lower-case root") << "hkcu" + key << kRegistryFileNotFound << "";
        QTest::newRow("mixed-case long root")
            << "Hkey_Current_User" + key << kRegistryFileNotFound << "";
        // A root that has no scope in the store gives the same status as a missing value, not one
        // of its own.
        QTest::newRow("root without a branch") << "HKEY_USERS" + key << kRegistryFileNotFound << "";
        QTest::newRow("missing value")
            << "HKCU\\Software\\Talmere\\Vedevu\\6.0\\Common\\None" << kRegistryFileNotFound << "";
        QTest::newRow("missing key")
            << "HKCU\\Software\\Talmere\\Vedevu\\7.0\\InstallRoot" << kRegistryFileNotFound << "";
    }
    void rootNamesMatchExactly()
    {
        QFETCH(QString, path);
        m_store.setValue(SettingsScope::User, kCommon + "InstallRoot", "/home/u/suite");
        m_store.setValue(SettingsScope::System, kCommon + "InstallRoot", "/opt/suite");
        // Both views must agree here. The buffer is new in each pass, so text from the first
        // cannot satisfy the second.
        for (int view : { kRegistryViewOwn, kRegistryViewBoth }) {
            QString buffer;
            QTEST(regReadByPath(path, &buffer, 260, view), "status");
            QTEST(buffer, "text");
        }
    }

    void distSrcSources_data()
    {
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QVariant>("machine");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user wins") << QVariant("user") << QVariant("machine") << "user";
        QTest::newRow("machine when user absent") << QVariant() << QVariant("machine") << "machine";
        QTest::newRow("neither") << QVariant() << QVariant() << "";
        // The limit of 260 includes the terminator, so 259 characters fit. A user value that is
        // too long is treated like an absent one and the machine value is used.
        QTest::newRow("user value of 260 does not fit")
            << QVariant(QString(260, 'u')) << QVariant("machine") << "machine";
        QTest::newRow("user value of 259 fits")
            << QVariant(QString(259, 'u')) << QVariant("machine") << QString(259, 'u');
        QTest::newRow("both too long")
            << QVariant(QString(300, 'u')) << QVariant(QString(260, 'm')) << "";
        // The stored text is "ab", a zero character and "cd"; what follows the zero is dropped.
        QTest::newRow("text ends at its first zero")
            << QVariant(QStringLiteral("ab") + QChar(0) + "cd") << QVariant() << "ab";
    }
    void distSrcSources()
    {
        QFETCH(QVariant, user);
        QFETCH(QVariant, machine);
        // An invalid QVariant means the value is not stored at all, which differs from storing an
        // empty text.
        if (user.isValid())
            m_store.setValue(SettingsScope::User, kCommon + "DistSrc", user);
        if (machine.isValid())
            m_store.setValue(SettingsScope::System, kCommon + "DistSrc", machine);
        QTEST(readDistSrc(), "expected");
    }

    void machinePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user path") << kDistSrcPath
                                   << "HKEY_LOCAL_MACHINE\\Software\\Talmere\\Vedevu\\6.0\\Common"
                                      "\\DistSrc";
        // The long spelling of the user root is the one that gets rewritten; the short one comes
        // back unchanged.
        QTest::newRow("short user root unchanged") << "HKCU\\a\\b"
                                                   << "HKCU\\a\\b";
        QTest::newRow("machine path unchanged") << "HKEY_LOCAL_MACHINE\\a"
                                                << "HKEY_LOCAL_MACHINE\\a";
        QTest::newRow("empty") << ""
                               << "";
    }
    void machinePaths()
    {
        QFETCH(QString, path);
        QTEST(machinePathOf(path), "expected");
    }
};

QTEST_GUILESS_MAIN(TestRegistryValue)
#include "tst_registryvalue.moc"
