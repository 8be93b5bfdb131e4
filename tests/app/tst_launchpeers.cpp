/*
 * Starts the staged launchers as real processes and compares what they write to a JSON record with
 * the expected command line. Before each test, init() picks a fresh record path and puts it into
 * the PHOTO_PEER_RECORD environment variable, which child processes inherit. The launch tests then
 * poll for that file, while the last test checks that a refused start leaves no file behind.
 */
#include "app/controller/VerifiedProgramStarts.h"
#include "foundation/helpers/InstallPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/app/support/ControlWorld.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The record once the peer has written it; empty when it never did.
QJsonObject waitForRecord(const QString &path)
{
    QElapsedTimer waited;
    waited.start();
    // The launcher is a separate process, so the file turns up at some later moment. A timeout is
    // not reported here: the open below fails and the caller compares against an empty object.
    while (!QFile::exists(path) && waited.elapsed() < 10000)
        QTest::qWait(20);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList argumentsOf(const QJsonObject &record)
{
    QStringList arguments;
    for (const QJsonValue &value : record.value(QStringLiteral("argv")).toArray())
        arguments << value.toString();
    // The first entry is the program itself, so it is dropped. An empty list stays empty, which
    // makes a missing record fail the caller's comparison.
    return arguments.mid(1);
}

} // namespace

// The launches started for real: the staged launcher peers through the verified start, each
// recording what it was handed.
class LaunchPeersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void photoToolsLauncherGetsItsLine();
    void suiteLauncherGetsItsLine();
    void copyOutsideTheInstallTreeIsRefused();

private:
    QTemporaryDir m_records;
    QString m_record;
};

void LaunchPeersTest::initTestCase()
{
    platform::SettingsStore::instance().setValue(platform::SettingsScope::User,
                                                 QStringLiteral("6.0/Common/InstallRoot"),
                                                 QStringLiteral(PHOTO_STAGE_DIR));
    QCOMPARE(zevaziInstallRoot(), QStringLiteral(PHOTO_STAGE_DIR));
}

void LaunchPeersTest::init()
{
    // One file per test function, so a record left by one launch cannot end the wait of another.
    m_record = m_records.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
    qputenv("PHOTO_PEER_RECORD", QFile::encodeName(m_record));
}

void LaunchPeersTest::cleanupTestCase()
{
    qunsetenv("PHOTO_PEER_RECORD");
}

void LaunchPeersTest::photoToolsLauncherGetsItsLine()
{
    VerifiedProgramStarts starts;
    // Puts the real start into the world's services. It is declared before the world and so
    // outlives it.
    ControlWorld world([&](ControlServices &services) { services.starts = &starts; });
    world.control->launchPhotoTool(QStringLiteral("photo"), QStringLiteral("/pics/-x a.jpg"),
                                   QString());
    const QJsonObject record = waitForRecord(m_record);
    QCOMPARE(argumentsOf(record),
             QStringList({ "/photo", "-src=photo_multi", "-module=photo", "-time=09:05:07",
                           "/save_path=", "/pics/-x a.jpg" }));
}

void LaunchPeersTest::suiteLauncherGetsItsLine()
{
    VerifiedProgramStarts starts;
    ControlWorld world([&](ControlServices &services) { services.starts = &starts; });
    QVERIFY(world.control->startOvraPluginByLauncher(
        { { "appId", "tool" }, { "src", "menu" }, { "file", "/a.jpg|/b.jpg" } }));
    const QJsonObject record = waitForRecord(m_record);
    // Only the first six arguments are compared. The source "menu" arrives as "photo_menu".
    QCOMPARE(argumentsOf(record).mid(0, 6),
             QStringList({ "Run", "/InstanceId=ZeruVodovIru", "ovracloudsvrimp.dll", "/run_app",
                           "/app_id=tool", "/src=photo_menu" }));
    QCOMPARE(record.value(QStringLiteral("app_params")).toString(),
             QStringLiteral("\"/file=/a.jpg|/b.jpg\" /useskin=photo"));
    QCOMPARE(record.value(QStringLiteral("cwd")).toString(), QStringLiteral("/"));
}

void LaunchPeersTest::copyOutsideTheInstallTreeIsRefused()
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("pixgate"));
    QVERIFY(QFile::copy(pixgateLauncherPath(), copy));
    VerifiedProgramStarts starts;
    // The copy has the launcher's own content, so only its location can be the ground for refusing
    // it. Both ways of starting are tried.
    QVERIFY(!starts.startDetached(copy, { QStringLiteral("/photo") }));
    int errorCode = 0;
    QVERIFY(
        !starts.createProcess(copy, { QStringLiteral("/photo") }, QStringLiteral("/"), &errorCode));
    QVERIFY(errorCode != 0);
    QVERIFY(!QFile::exists(m_record));
}

QTEST_MAIN(LaunchPeersTest)
#include "tst_launchpeers.moc"
