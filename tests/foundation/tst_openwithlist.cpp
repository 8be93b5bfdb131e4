/*
 * Checks which programs are offered for a file path and how a file extension becomes a MIME type.
 * A fake list of programs, filled per type, stands in for the desktop and records the types it was
 * asked for. That makes visible both the entries returned and whether a lookup took place at all.
 * Both tests are table driven and need no application object.
 */
#include "foundation/helpers/OpenWithList.h"
#include "tests/support/FakeOpenWithApps.h"

#include <QtTest>

namespace {

platform::OpenWithApp app(const QString &name, const QString &executable = "viewer")
{
    return { name.toLower() + ".desktop", executable, name, QString() };
}

QStringList names(const QList<platform::OpenWithApp> &apps)
{
    QStringList result;
    for (const platform::OpenWithApp &entry : apps)
        result << entry.displayName;
    return result;
}

} // namespace

class TestOpenWithList : public QObject
{
    Q_OBJECT

private slots:
    void entriesForAPath_data();
    void entriesForAPath();
    void extensionMapsToTheDesktopsType_data();
    void extensionMapsToTheDesktopsType();
};

void TestOpenWithList::entriesForAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("askedTypes");
    QTest::newRow("jpeg in order")
        << "/p/a.jpg" << QStringList { "Viewer", "Editor" } << QStringList { "image/jpeg" };
    // Of the three bitmap programs one lacks a name and one an executable; only the third can be
    // both shown and started.
    QTest::newRow("nameless and programless left out")
        << "/p/a.bmp" << QStringList { "Kept" } << QStringList { "image/bmp" };
    QTest::newRow("no extension") << "/p/README" << QStringList() << QStringList();
    // Taking the last dot of the whole path would yield ".d/file" as the extension here.
    QTest::newRow("dot in the folder only") << "/p.d/file" << QStringList() << QStringList();
}

void TestOpenWithList::entriesForAPath()
{
    QFETCH(QString, path);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, askedTypes);
    platform::FakeOpenWithApps apps;
    apps.appsByType["image/jpeg"] = { app("Viewer"), app("Editor") };
    apps.appsByType["image/bmp"] = { app(QString()), app("Programless", QString()), app("Kept") };
    // Bait for paths without an extension: a lookup with an empty type would return this entry and
    // also show up in askedTypes.
    apps.appsByType[QString()] = { app("Anything") };
    QCOMPARE(names(openWithEntries(path, apps)), entries);
    // Compared as a list, so a repeated lookup of the same type fails as well.
    QCOMPARE(apps.askedTypes, askedTypes);
}

void TestOpenWithList::extensionMapsToTheDesktopsType_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("type");
    QTest::newRow("jpeg") << ".jpg"
                          << "image/jpeg";
    QTest::newRow("upper case") << ".PNG"
                                << "image/png";
    QTest::newRow("tiff") << ".tif"
                          << "image/tiff";
    QTest::newRow("dot only") << "." << QString();
    QTest::newRow("no dot") << "jpg" << QString();
    // Starts with a dot and ends in a known extension, yet the slash means it is no extension.
    QTest::newRow("path") << ".d/x.jpg" << QString();
}

void TestOpenWithList::extensionMapsToTheDesktopsType()
{
    QFETCH(QString, extension);
    QFETCH(QString, type);
    QCOMPARE(mimeTypeForExtension(extension), type);
}

QTEST_APPLESS_MAIN(TestOpenWithList)
#include "tst_openwithlist.moc"
