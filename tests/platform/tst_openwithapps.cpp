/*
 * Checks which applications GioOpenWithApps finds for a MIME type, in what order and with what
 * details. initTestCase() builds a small registry in a temporary folder, points the XDG variables
 * at it and queries once. The tests of order, details and removed associations then read that
 * result from m_apps, while the last one makes its own queries for types without applications.
 */
#include "platform/shell/GioOpenWithApps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char kTestType[] = "image/x-photolumigrid-test";

// Creates the parent folders too, so callers can write into a tree that does not exist yet.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
}

// Exec names a program that exists, because GIO rejects an entry whose program it cannot find. The
// icon may be a theme name or an absolute path.
QByteArray desktopEntry(const QByteArray &name, const QByteArray &icon)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true %f\nIcon=" + icon
        + "\nMimeType=" + kTestType + ";\n";
}

// Keeps the order of the list, so that the ranking can be compared as well.
QStringList ids(const QList<platform::OpenWithApp> &apps)
{
    QStringList list;
    for (const platform::OpenWithApp &app : apps)
        list.append(app.id);
    return list;
}

} // namespace

// The real registry, read by GIO from private data and config folders: desktop entries and their
// index in the data folder, the user's choices in mimeapps.list.
class TestOpenWithApps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheTypesApplicationsDefaultFirst();
    void describesEachApplication();
    void leavesOutRemovedAssociations();
    void unknownOrEmptyTypeHasNoApplications_data();
    void unknownOrEmptyTypeHasNoApplications();

private:
    // A member, so the registry's files last as long as the test object.
    QTemporaryDir m_root;
    QList<platform::OpenWithApp> m_apps;
};

void TestOpenWithApps::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString data = m_root.filePath("data");
    const QString config = m_root.filePath("config");
    // GIO reads the folders once, on first use: they must be in place before the first query.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    // Folders that do not exist keep the machine's own applications out; with the variables unset,
    // GIO would fall back to the system folders.
    qputenv("XDG_DATA_DIRS", m_root.filePath("no-system-data").toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_CONFIG_DIRS", m_root.filePath("no-system-config").toUtf8());
    const QString apps = data + "/applications/";
    writeFile(apps + "alpha-viewer.desktop", desktopEntry("Alpha Viewer", "alpha-viewer"));
    writeFile(apps + "beta-editor.desktop", desktopEntry("Beta Editor", "/opt/beta/beta.png"));
    writeFile(apps + "gamma-tool.desktop", desktopEntry("Gamma Tool", "gamma"));
    // The index the desktop's update-desktop-database keeps: GIO finds the types' applications
    // there, not in the entries' MimeType keys.
    writeFile(apps + "mimeinfo.cache",
              QByteArray("[MIME Cache]\n") + kTestType
                  + "=alpha-viewer.desktop;beta-editor.desktop;gamma-tool.desktop;\n");
    // The default is the second application of the index and the removed one is its third, so both
    // settings must visibly change the result.
    writeFile(config + "/mimeapps.list",
              QByteArray("[Default Applications]\n") + kTestType + "=beta-editor.desktop\n"
                  + "[Removed Associations]\n" + kTestType + "=gamma-tool.desktop;\n");
    m_apps = platform::GioOpenWithApps().appsForMimeType(kTestType);
}

void TestOpenWithApps::listsTheTypesApplicationsDefaultFirst()
{
    // The index names alpha-viewer first; only the default setting can put beta-editor ahead of
    // it.
    QCOMPARE(ids(m_apps), QStringList({ "beta-editor.desktop", "alpha-viewer.desktop" }));
}

void TestOpenWithApps::describesEachApplication()
{
    // A wrong size ends the test here, before the indexes below could run past the list.
    QCOMPARE(m_apps.size(), 2);
    QCOMPARE(m_apps[0].displayName, QString("Beta Editor"));
    // The %f placeholder of the Exec line is not part of the executable.
    QCOMPARE(m_apps[0].executable, QString("/bin/true"));
    QCOMPARE(m_apps[0].icon, QString("/opt/beta/beta.png"));
    QCOMPARE(m_apps[1].displayName, QString("Alpha Viewer"));
    QCOMPARE(m_apps[1].icon, QString("alpha-viewer"));
}

void TestOpenWithApps::leavesOutRemovedAssociations()
{
    // gamma-tool stands in the index, so it is the removed association that keeps it out.
    QVERIFY(!ids(m_apps).contains("gamma-tool.desktop"));
}

void TestOpenWithApps::unknownOrEmptyTypeHasNoApplications_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("empty") << QString();
    QTest::newRow("unregistered") << QString("image/x-photolumigrid-nobody");
}

void TestOpenWithApps::unknownOrEmptyTypeHasNoApplications()
{
    QFETCH(QString, type);
    QVERIFY(platform::GioOpenWithApps().appsForMimeType(type).isEmpty());
}

QTEST_GUILESS_MAIN(TestOpenWithApps)
#include "tst_openwithapps.moc"
