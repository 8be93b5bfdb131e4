// The association table and the check that reads the desktop's default-application files back,
// over fixture XDG folders made by each case.
#include "foundation/helpers/InstallPaths.h"
#include "platform/settings/SettingsStore.h"
#include "system/association/AssociationCheck.h"
#include "system/association/AssociationTable.h"
#include "system/association/InstallPerUser.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both the fixture entries and the default lists use this desktop-file name, so a list naming it
// leads the check to the entry stored under the same name.
const QString kOurs = QStringLiteral("Talmere.Vedevu.Photo.Viewer.desktop");
const QString kOther = QStringLiteral("other-viewer.desktop");

// Makes missing parent folders first and replaces a file that is already there, which
// installIniReadOnce() relies on. A failed open or a short write gives false, so callers wrap it
// in QVERIFY.
bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The ProgIDs are joined with semicolons and closed by one more: a single "OVRA.PIC.png" becomes
// "X-Ovra-ProgIds=OVRA.PIC.png;", and an empty list leaves just ";". The MimeType line stays
// image/jpeg whatever ProgIDs are passed.
QByteArray entryText(const QStringList &progIds)
{
    return "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %F\nMimeType=image/jpeg;\n"
           "X-Ovra-ProgIds="
        + progIds.join(QLatin1Char(';')).toUtf8() + ";\n";
}

// A list that names the application as the default for JPEG pictures.
QByteArray defaultsText(const QString &name)
{
    if (name.isEmpty())
        return QByteArray();
    // Broken in two ways: the group header has no closing bracket and the line below it has no
    // equals sign.
    if (name == QLatin1String("malformed"))
        return "[Default Applications\nimage/jpeg\n";
    // The PNG line names the other viewer in both variants, so a check that took the first line or
    // the wrong type would answer wrongly. Only "us" selects the application; another name falls
    // to the other viewer.
    return "[Default Applications]\nimage/png=" + kOther.toUtf8()
        + "\nimage/jpeg=" + (name == QLatin1String("us") ? kOurs : kOther).toUtf8() + ";\n";
}

} // namespace

// Qt Test runs the slots in declared order and feeds each from its _data partner. Only
// installIniReadOnce() calls isInstallPerUser(), which is expected to keep its first answer for
// the whole process; a call added to an earlier slot would settle that answer before the fixture
// file exists.
class TestAssociationCheck : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void precedence_data();
    void precedence();
    void installIni_data();
    void installIni();
    void installIniReadOnce();
};

// Pins the size, ends and order of the table, so adding or dropping an extension means changing
// the numbers here too.
void TestAssociationCheck::table()
{
    const QMap<QString, QString> &table = associationTable();
    QCOMPARE(table.size(), 46);
    QCOMPARE(table.firstKey(), QStringLiteral(".ai"));
    QCOMPARE(table.lastKey(), QStringLiteral(".xpm"));
    QCOMPARE(table.value(QStringLiteral(".jpg")), QStringLiteral("OVRA.PIC.jpg"));
    QCOMPARE(table.value(QStringLiteral(".svgz")), QStringLiteral("OVRA.PIC.svgz"));
    const QStringList keys = table.keys();
    QVERIFY(std::is_sorted(keys.begin(), keys.end()));
    // The digit in ".x3f" sorts before the "b" of ".xbm", which makes them neighbours. Should
    // either be missing, indexOf() gives -1 and the comparison fails.
    QCOMPARE(keys.indexOf(QStringLiteral(".x3f")) + 1, keys.indexOf(QStringLiteral(".xbm")));
    // The opt-in table overlaps the main one: ".ai" and ".svgz" are checked in both.
    QCOMPARE(optInAssociationTable().keys(),
             QStringList({ ".ai", ".psb", ".psd", ".qoi", ".svg", ".svgz", ".xmind" }));
    // A second call must return the same object, not an equal copy, so a reference to the table
    // can be kept.
    QCOMPARE(&associationTable(), &table);
}

// Each row streams its values in the order of the columns. An empty string for an entry or a list
// means that precedence() writes no such file.
void TestAssociationCheck::precedence_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("perUser");
    QTest::addColumn<QString>("userEntry"); // "" none, "ours" every ProgID, "png" only .png's
    QTest::addColumn<bool>("systemEntry");
    QTest::addColumn<QString>("desktopList"); // "", "us", "other", "malformed"
    QTest::addColumn<QString>("userList");
    QTest::addColumn<QString>("systemDefaults");
    QTest::addColumn<bool>("expected");

    QTest::newRow("user's list names us") << ".jpg" << false << "ours" << false << ""
                                          << "us"
                                          << "" << true;
    // The lists hold a line for image/jpeg and none for an extension, so ".jpe" has to reach the
    // same default as ".jpg" through the shared type.
    QTest::newRow("type shared by extensions") << ".jpe" << false << "ours" << false << ""
                                               << "us"
                                               << "" << true;
    QTest::newRow("outside the table") << ".txt" << false << "ours" << false << ""
                                       << "us"
                                       << "" << false;
    // Extensions are matched by exact case, and the table's keys are lower case.
    QTest::newRow("upper case") << ".JPG" << false << "ours" << false << ""
                                << "us"
                                << "" << false;
    QTest::newRow("no desktop entry") << ".jpg" << false << "" << false << ""
                                      << "us"
                                      << "" << false;
    // Being the default for the type is not enough: the entry must also carry OVRA.PIC.jpg, and
    // here it has only the PNG one.
    QTest::newRow("entry without the ProgID") << ".jpg" << false << "png" << false << ""
                                              << "us"
                                              << "" << false;
    QTest::newRow("malformed entry") << ".jpg" << false << "malformed" << false << ""
                                     << "us"
                                     << "" << false;
    QTest::newRow("user's list names another") << ".jpg" << false << "ours" << false << ""
                                               << "other"
                                               << "" << false;
    // The list of the running desktop is asked before the user's general list, so the other viewer
    // named there does not count. The next row swaps the two names.
    QTest::newRow("desktop's list names us") << ".jpg" << false << "ours" << false << "us"
                                             << "other"
                                             << "" << true;
    QTest::newRow("desktop's list names another") << ".jpg" << false << "ours" << false << "other"
                                                  << "us"
                                                  << "" << false;
    // A desktop list that cannot be parsed is passed over and the user's list decides.
    QTest::newRow("malformed desktop's list") << ".jpg" << false << "ours" << false << "malformed"
                                              << "us"
                                              << "" << true;
    QTest::newRow("malformed user's list") << ".jpg" << true << "ours" << false << ""
                                           << "malformed"
                                           << "" << false;
    QTest::newRow("per-user, system default names us") << ".jpg" << true << "ours" << false << ""
                                                       << ""
                                                       << "us" << true;
    // A user's list that names another application ends the search, although the system default
    // would have said yes.
    QTest::newRow("per-user, user's list names another") << ".jpg" << true << "ours" << false << ""
                                                         << "other"
                                                         << "us" << false;
    // The same files give true in the per-user row above: system defaults count only for a
    // per-user installation.
    QTest::newRow("machine-wide, system default names us")
        << ".jpg" << false << "ours" << false << ""
        << ""
        << "us" << false;
    // An installed entry alone does not make the application the default.
    QTest::newRow("machine-wide, no lists") << ".jpg" << false << "ours" << true << ""
                                            << ""
                                            << "" << false;
    QTest::newRow("machine-wide, system entry") << ".jpg" << false << "" << true << ""
                                                << "us"
                                                << "" << true;
    // A per-user installation needs its entry in the user's own data folder; the system one,
    // enough in the row above, is not accepted.
    QTest::newRow("per-user, only a system entry") << ".jpg" << true << "" << true << ""
                                                   << "us"
                                                   << "" << false;
}

void TestAssociationCheck::precedence()
{
    QFETCH(QString, extension);
    QFETCH(bool, perUser);
    QFETCH(QString, userEntry);
    QFETCH(bool, systemEntry);
    QFETCH(QString, desktopList);
    QFETCH(QString, userList);
    QFETCH(QString, systemDefaults);
    QFETCH(bool, expected);

    QTemporaryDir root;
    const QString config = root.filePath("config");
    const QString data = root.filePath("data");
    const QString system = root.filePath("system");
    QDir().mkpath(config);
    QStringList allProgIds = associationTable().values();
    if (userEntry == QLatin1String("ours"))
        QVERIFY(writeFile(data + "/applications/" + kOurs, entryText(allProgIds)));
    else if (userEntry == QLatin1String("png"))
        QVERIFY(writeFile(data + "/applications/" + kOurs, entryText({ "OVRA.PIC.png" })));
    else if (userEntry == QLatin1String("malformed"))
        QVERIFY(writeFile(data + "/applications/" + kOurs, "X-Ovra-ProgIds=OVRA.PIC.jpg\n["));
    if (systemEntry)
        QVERIFY(writeFile(system + "/applications/" + kOurs, entryText(allProgIds)));
    // The other viewer is installed in each row, so a list naming it points to a real entry, one
    // without ProgIDs.
    QVERIFY(writeFile(data + "/applications/" + kOther, entryText({})));
    // The file name starts with the lower-case form of the XDG_CURRENT_DESKTOP value set below,
    // "TestDesk".
    if (!desktopList.isEmpty())
        QVERIFY(writeFile(config + "/testdesk-mimeapps.list", defaultsText(desktopList)));
    if (!userList.isEmpty())
        QVERIFY(writeFile(config + "/mimeapps.list", defaultsText(userList)));
    if (!systemDefaults.isEmpty())
        QVERIFY(writeFile(system + "/applications/mimeapps.list", defaultsText(systemDefaults)));

    // The variables have to point at the fixture before the check is constructed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // The shared MIME database stays where the system keeps it.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system) + ":/usr/share");
    qputenv("XDG_CURRENT_DESKTOP", "TestDesk");
    const bool associated = AssociationCheck(perUser).isExtensionAssociated(extension);
    // Unset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // variables to later cases.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("XDG_DATA_DIRS");
    QCOMPARE(associated, expected);
}

void TestAssociationCheck::installIni_data()
{
    QTest::addColumn<QByteArray>("text"); // empty: no file
    QTest::addColumn<bool>("expected");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("true") << QByteArray("[update]\nInstallPerUser=true\n") << true;
    // The value is compared by case: only "true" in lower case counts.
    QTest::newRow("capital True") << QByteArray("[update]\nInstallPerUser=True\n") << false;
    QTest::newRow("false") << QByteArray("[update]\nInstallPerUser=false\n") << false;
    // The key counts only inside the update section.
    QTest::newRow("other section") << QByteArray("[install]\nInstallPerUser=true\n") << false;
    QTest::newRow("malformed") << QByteArray("InstallPerUser=true\n[update\n") << false;
}

void TestAssociationCheck::installIni()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    QTemporaryDir root;
    const QString ini = root.filePath("utility/install.ini");
    // The "missing" row leaves out the utility folder as well as the file.
    if (!text.isEmpty())
        QVERIFY(writeFile(ini, text));
    QCOMPARE(readInstallPerUser(ini), expected);
}

void TestAssociationCheck::installIniReadOnce()
{
    QTemporaryDir root;
    const QString ini = root.filePath("utility/install.ini");
    QVERIFY(writeFile(ini, "[update]\nInstallPerUser=true\n"));
    // The install root must lead to the fixture before the first isInstallPerUser() call, as that
    // call settles the answer.
    platform::SettingsStore::instance().setValue(
        platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"), root.path());
    QCOMPARE(zevaziInstallRoot(), root.path());
    QVERIFY(isInstallPerUser());
    // The file now says false, yet the second call must still say true, which shows that it is not
    // read again.
    QVERIFY(writeFile(ini, "[update]\nInstallPerUser=false\n"));
    QVERIFY(isInstallPerUser());
}

QTEST_GUILESS_MAIN(TestAssociationCheck)
#include "tst_associationcheck.moc"
