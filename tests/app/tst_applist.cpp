/*
 * Checks how PhotoAppList turns a JSON app list into records, groups, plug-in tables and menus.
 * Most tests parse one shared document and then query the result, while short inline documents
 * isolate single rules. Each parse takes the text, a callable giving a plug-in's installed
 * version, and a flag for Windows XP. Several tests parse twice on the same list to show what a
 * second document replaces and what outlives it.
 */
#include "app/plugins/PhotoAppList.h"

#include <QtTest>

namespace {

QByteArray document(const char *json)
{
    return QByteArray(json);
}

// Holds the awkward cases side by side: "Shared" under three entries in two spellings, a group
// with no usable entry, "pixhook" listed twice, an automatic plug-in without a name, and entries
// that XP rules out. Changing an entry can shift the counts and winners expected by several tests.
const char *const kTwoGroups = R"({
    "version": "2.0.1",
    "appCenter": [
        { "name": "Edit", "icon": "g1", "data": [
            { "name": "PhotoPrint", "type": "pluginApp", "pluginName": "printplug",
              "version": "1.0", "guideType": "hot", "isAIApp": true,
              "extendInfo": { "url": "site-x", "width": 300 } },
            { "name": "Shared", "type": "internalApp", "pluginName": "first", "version": "0.1" }
        ] },
        { "name": "Empty", "data": [ { "name": "NoPlugin", "type": "pluginApp" }, 7 ] },
        { "name": "More", "data": [
            { "name": "shared", "type": "internalApp", "pluginName": "second" },
            { "name": "OldOnly", "type": "pluginApp", "pluginName": "old", "xpSupport": false }
        ] }
    ],
    "default": [
        { "name": "Shared", "pluginName": "third" },
        { "name": "Sorter", "type": "pluginApp", "pluginName": "ai", "isAIApp": true,
          "guideType": "new", "newVer": true, "support": false }
    ],
    "photocodec": [ { "pluginName": "Quornpdfaicodec", "version": "1.0" } ],
    "shellext": [ { "pluginName": "pixhook", "version": "1", "psdSupport": false },
                  { "pluginName": "pixhook", "version": "2", "psdSupport": true } ],
    "autoPlugin": [ { "pluginName": "a", "version": "1" }, { "pluginName": "b", "xp": true },
                    { "version": "3" } ],
    "MultiMenuA": [ { "name": "Crop", "icon": "c", "shortcut": "Ctrl+E", "intlHidden": true },
                    { "name": "separator" } ],
    "MultiMenuB": [ { "name": "appCenter" } ]
})";

// Stands in for the lookup of installed plug-ins. "first" has a version here although its entry is
// an internal app, so a reader that ignored the type would be caught. Other names give an empty
// string, meaning no version is known.
QString installedVersions(const QString &pluginName)
{
    if (pluginName == QLatin1String("printplug") || pluginName == QLatin1String("first"))
        return QStringLiteral("9.9");
    if (pluginName == QLatin1String("Quornpdfaicodec"))
        return QStringLiteral("4.0");
    return QString();
}

} // namespace

class AppListTest : public QObject
{
    Q_OBJECT

private slots:
    void recordDefaultsAndCopies();
    void entriesReadWithTheirDefaults();
    void lookupIgnoresCaseAndEarlierGroupWins();
    void groupsWithoutUsableEntriesAreDropped();
    void installedVersionOnlyForPluginApps();
    void pluginTables();
    void windowsXpDropsEntries();
    // Qt Test pairs the "_data" slot with the slot of the same name and runs that one once per
    // row.
    void nonObjectEmptiesEverything_data();
    void nonObjectEmptiesEverything();
    void appListVersionIsKept();
};

// Covers the record alone, without a parse: its initial values, and that a copy can be changed
// without touching the original.
void AppListTest::recordDefaultsAndCopies()
{
    const PhotoAppInfo record;
    QCOMPARE(record.type, QStringLiteral("internalApp"));
    QVERIFY(record.support && record.newVer && record.extraFlag && record.xpSupport);
    QCOMPARE(record.isAIApp, 0);
    QVERIFY(record.extraText.isEmpty() && record.extendInfo.isEmpty());

    PhotoAppInfo original;
    original.name = QStringLiteral("A");
    original.extendInfo.insert(QStringLiteral("k"), QStringLiteral("v"));
    PhotoAppInfo copy = original;
    copy.name = QStringLiteral("B");
    // Changes an existing key through the copy, so a map still shared between the two records
    // would show in the original.
    copy.extendInfo[QStringLiteral("k")] = QStringLiteral("changed");
    QCOMPARE(original.name, QStringLiteral("A"));
    QCOMPARE(original.extendInfo.value(QStringLiteral("k")), QStringLiteral("v"));
}

// Separates what the reader stores for absent keys from what a fresh record holds. The two differ
// for "newVer" and "type".
void AppListTest::entriesReadWithTheirDefaults()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, false);
    PhotoAppInfo entry;
    QVERIFY(list.getAppInfo(QStringLiteral("PhotoPrint"), &entry));
    // The reader stores false for a missing "newVer", whatever the record's own default.
    QVERIFY(!entry.newVer);
    QVERIFY(entry.support && entry.xpSupport && entry.extraFlag);
    QCOMPARE(entry.guideType, QStringLiteral("hot"));
    // "isAIApp" counts only in "default" entries.
    QCOMPARE(entry.isAIApp, 0);
    QCOMPARE(entry.extendInfo.value(QStringLiteral("url")), QStringLiteral("site-x"));
    // The document has the number 300; extendInfo holds it as text.
    QCOMPARE(entry.extendInfo.value(QStringLiteral("width")), QStringLiteral("300"));

    QVERIFY(list.getAppInfo(QStringLiteral("Sorter"), &entry));
    QCOMPARE(entry.isAIApp, 1);
    // The document gives "new" for this "default" entry, but the record ends without a guide type.
    // The same variable held "hot" from PhotoPrint, so the lookup must also overwrite old values.
    QVERIFY(entry.guideType.isEmpty());
    QVERIFY(entry.newVer);
    // An entry with "support" false is still listed and found; the flag is merely passed on.
    QVERIFY(!entry.support);

    // A missing "type" stays empty rather than taking the record's default.
    QVERIFY(list.getAppInfo(QStringLiteral("shared"), &entry));
    // The second parse replaces the entries of the first. The empty braces pass no version lookup.
    list.parse(document(R"({"default":[{"name":"T","pluginName":"p"}]})"), {}, false);
    QVERIFY(list.getAppInfo(QStringLiteral("T"), &entry));
    QVERIFY(entry.type.isEmpty());
}

// Names match in any letter case, and among equal names the first in reading order wins, with
// app-center groups ahead of "default".
void AppListTest::lookupIgnoresCaseAndEarlierGroupWins()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, false);
    PhotoAppInfo entry;
    QVERIFY(list.getAppInfo(QStringLiteral("photoprint"), &entry));
    QCOMPARE(entry.name, QStringLiteral("PhotoPrint"));
    QVERIFY(list.getAppInfo(QStringLiteral("SHARED"), &entry));
    // Three entries match: plug-in "first" in group Edit, "second" in More and "third" in
    // "default". Edit comes first.
    QCOMPARE(entry.pluginName, QStringLiteral("first"));

    // A failed lookup must leave the caller's record as it was.
    PhotoAppInfo untouched;
    untouched.name = QStringLiteral("keep");
    QVERIFY(!list.getAppInfo(QStringLiteral("absent"), &untouched));
    QCOMPARE(untouched.name, QStringLiteral("keep"));

    // A "default" entry is found when no app-center entry has its name.
    list.parse(document(R"({"appCenter":[{"name":"G","data":[{"name":"X","pluginName":"x"}]}],
                           "default":[{"name":"Y","pluginName":"y"},{"name":"x","pluginName":"z"}]})"),
               {}, false);
    QVERIFY(list.getAppInfo(QStringLiteral("y"), &entry));
    QCOMPARE(entry.pluginName, QStringLiteral("y"));
    // "X" in group G and "x" in "default" count as the same name, so plug-in "x" is returned and
    // not "z".
    QVERIFY(list.getAppInfo(QStringLiteral("x"), &entry));
    QCOMPARE(entry.pluginName, QStringLiteral("x"));
}

// Of the three app-center groups, "Empty" goes: one of its items has no "pluginName" and the other
// is the number 7. Edit, More and the "default" group remain, which makes three.
void AppListTest::groupsWithoutUsableEntriesAreDropped()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, false);
    const QList<PhotoAppGroup> groups = list.appGroups();
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups.at(0).name, QStringLiteral("Edit"));
    QCOMPARE(groups.at(0).icon, QStringLiteral("g1"));
    QCOMPARE(groups.at(1).name, QStringLiteral("More"));
    // The "default" entries form the last group, without name or icon.
    QVERIFY(groups.at(2).name.isEmpty() && groups.at(2).icon.isEmpty());
    QCOMPARE(groups.at(2).apps.size(), 2);
    // A null output pointer asks only whether the entry exists.
    QVERIFY(!list.getAppInfo(QStringLiteral("NoPlugin"), nullptr));
}

// PhotoPrint is a pluginApp, so the installed 9.9 replaces the listed 1.0. Shared is an
// internalApp and keeps 0.1, even though the lookup knows 9.9 for its plug-in.
void AppListTest::installedVersionOnlyForPluginApps()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, false);
    PhotoAppInfo entry;
    QVERIFY(list.getAppInfo(QStringLiteral("PhotoPrint"), &entry));
    QCOMPARE(entry.version, QStringLiteral("9.9"));
    QVERIFY(list.getAppInfo(QStringLiteral("Shared"), &entry));
    QCOMPARE(entry.version, QStringLiteral("0.1"));
}

// The tables differ in their rules: codec names match in any letter case, while shell extension
// names must match exactly.
void AppListTest::pluginTables()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, false);
    PhotoCodecPluginInfo codec;
    QVERIFY(list.findPluginEntry(QStringLiteral("quornPDFaicodec"), &codec));
    // The installed 4.0 takes the place of the document's 1.0.
    QCOMPARE(codec.version, QStringLiteral("4.0"));

    ShellExtPluginInfo shell;
    QVERIFY(list.shellExtInfo(QStringLiteral("pixhook"), &shell));
    // "pixhook" is listed twice, and the later entry wins, with its version 2 and its psdSupport.
    QCOMPARE(shell.version, QStringLiteral("2"));
    QVERIFY(shell.psdSupport);
    QVERIFY(!list.shellExtInfo(QStringLiteral("PixHook"), &shell));

    // The third automatic entry has a version but no "pluginName" and is left out.
    QCOMPARE(list.autoPlugins().keys(), QStringList({ "a", "b" }));

    const QVector<PhotoMenuCfgItem> menuA = list.menuA();
    QCOMPARE(menuA.size(), 2);
    QCOMPARE(menuA.at(0).shortcut, QStringLiteral("Ctrl+E"));
    QVERIFY(menuA.at(0).intlHidden);
    QCOMPARE(menuA.at(1).name, QStringLiteral("separator"));
    QVERIFY(!menuA.at(1).intlHidden);
    QCOMPARE(list.menuB().size(), 1);
}

// The third argument of parse selects XP. OldOnly has "xpSupport" false and disappears, while
// PhotoPrint lacks the key and stays.
void AppListTest::windowsXpDropsEntries()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, true);
    QVERIFY(!list.getAppInfo(QStringLiteral("OldOnly"), nullptr));
    QVERIFY(list.getAppInfo(QStringLiteral("PhotoPrint"), nullptr));
    // Without "xp" an automatic plug-in is not fetched there.
    QCOMPARE(list.autoPlugins().keys(), QStringList { "b" });

    list.parse(document(R"({"appCenter":[{"name":"G","data":[
                               {"name":"X","pluginName":"x","xpSupport":false}]}]})"),
               {}, true);
    // The group's one entry is dropped on XP, and the emptied group goes with it.
    QVERIFY(list.appGroups().isEmpty());
}

// One row is valid JSON whose root is an array, one is not JSON, and one has no bytes at all.
void AppListTest::nonObjectEmptiesEverything_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("array") << QByteArray(R"([{"name":"PhotoPrint"}])");
    QTest::newRow("garbage") << QByteArray("not json at all");
    QTest::newRow("empty") << QByteArray();
}

// The good document is parsed first, so that leftovers of it would show after the bad one.
void AppListTest::nonObjectEmptiesEverything()
{
    QFETCH(QByteArray, text);
    PhotoAppList list;
    list.parse(document(kTwoGroups), installedVersions, false);
    list.parse(text, installedVersions, false);
    QVERIFY(list.appGroups().isEmpty());
    QVERIFY(list.menuA().isEmpty() && list.menuB().isEmpty());
    QVERIFY(list.codecPlugins().isEmpty() && list.autoPlugins().isEmpty());
    QVERIFY(!list.getAppInfo(QStringLiteral("PhotoPrint"), nullptr));
    QVERIFY(!list.shellExtInfo(QStringLiteral("pixhook"), nullptr));
    QVERIFY(list.documentVersion().isEmpty());
}

// The two versions part at the second parse: documentVersion follows the latest document to 3.0,
// while appListVersion stays at the 2.0.1 of the first.
void AppListTest::appListVersionIsKept()
{
    PhotoAppList list;
    list.parse(document(kTwoGroups), {}, false);
    QCOMPARE(list.appListVersion(), QStringLiteral("2.0.1"));
    list.parse(document(R"({"version":"3.0"})"), {}, false);
    QCOMPARE(list.documentVersion(), QStringLiteral("3.0"));
    QCOMPARE(list.appListVersion(), QStringLiteral("2.0.1"));
}

// Needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(AppListTest)
#include "tst_applist.moc"
