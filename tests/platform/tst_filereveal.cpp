/*
 * Runs the file revealer against a private D-Bus daemon, with a stub as file manager and a
 * recorder as handler for file URLs. A reveal either reaches the stub as a ShowItems call or falls
 * back to opening the containing folder, which the recorder notes. The daemon is started once and
 * its address kept for the tests that connect to it. The cases cover a bus without a file manager,
 * one whose file manager answers and then leaves, and no bus at all.
 */
#include "platform/shell/FreedesktopFileRevealer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Upper limit in milliseconds for each single wait; the waits return as soon as their condition
// holds.
constexpr int kWaitMs = 5000;
// A bus of its own: no service directories, so nothing gets bus-activated.
const char kBusConfig[] = "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:tmpdir=%1</listen>\n"
                          "  <auth>EXTERNAL</auth>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n";

} // namespace

// Stands in for the file manager on the private bus.
class FileManagerStub : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public slots:
    // Qt exports the slot under its own name and derives the D-Bus signature from the parameters,
    // so renaming it or changing a type would make the call miss it.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shownUris.append(uris);
        startupIds.append(startupId);
    }

public:
    QStringList shownUris;
    QStringList startupIds;
};

// Records what would have been opened with the desktop's default handler.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices invokes this by name, so it must remain a slot taking one QUrl.
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// Runs against a bus daemon the test starts and stops itself.
class TestFileReveal : public QObject
{
    Q_OBJECT

private:
    // Holds the bus configuration, the socket and the picture. Declared before the daemon so that
    // it is destroyed after it.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_file;
    UrlRecorder m_recorder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString config = m_dir.filePath("bus.conf");
        QFile configFile(config);
        QVERIFY(configFile.open(QIODevice::WriteOnly));
        // Puts the temporary folder in place of %1, so the daemon creates its socket there.
        configFile.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8());
        configFile.close();
        // --nofork keeps the daemon as the direct child, so that terminate() reaches it;
        // --print-address=1 writes the bus address to standard output.
        m_daemon.start("dbus-daemon",
                       { "--config-file=" + config, "--nofork", "--print-address=1" });
        if (!m_daemon.waitForStarted(kWaitMs))
            QSKIP("dbus-daemon is not installed");
        // The address is known only once the daemon has printed it, so wait for that line before
        // reading.
        QVERIFY(m_daemon.waitForReadyRead(kWaitMs));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(m_address.startsWith("unix:"));

        m_file = m_dir.filePath("shown photo.jpg");
        QFile picture(m_file);
        QVERIFY(picture.open(QIODevice::WriteOnly));
        // From here on, file URLs opened through QDesktopServices go to the recorder and not to
        // the real desktop.
        QDesktopServices::setUrlHandler("file", &m_recorder, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        // Named connections stay open until they are disconnected by name, even after the local
        // QDBusConnection objects are gone.
        QDBusConnection::disconnectFromBus("stub");
        QDBusConnection::disconnectFromBus("client");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(kWaitMs)) {
                m_daemon.kill();
                m_daemon.waitForFinished(kWaitMs);
            }
        }
    }

    // The recorder is shared by all tests, and their checks count from an empty list.
    void init() { m_recorder.opened.clear(); }

    // With no file manager on the bus the folder opens instead.
    void noFileManagerOpensTheFolder()
    {
        QDBusConnection client = QDBusConnection::connectToBus(m_address, "client");
        QVERIFY(client.isConnected());
        platform::FreedesktopFileRevealer revealer(client);
        revealer.revealFile(m_file);
        // The failed call is reported through the event loop, which this macro keeps running while
        // it waits.
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.opened.size(), 1, kWaitMs);
        QCOMPARE(m_recorder.opened.first(), QUrl::fromLocalFile(m_dir.path()));
    }

    void fileManagerShowsTheFile()
    {
        QDBusConnection stubBus = QDBusConnection::connectToBus(m_address, "stub");
        QVERIFY(stubBus.isConnected());
        FileManagerStub stub;
        // The object is registered before the service name, so whoever finds the name also finds
        // the object.
        QVERIFY(stubBus.registerObject("/org/freedesktop/FileManager1", &stub,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(stubBus.registerService("org.freedesktop.FileManager1"));

        // If an earlier test already opened "client", Qt returns that same connection.
        QDBusConnection client = QDBusConnection::connectToBus(m_address, "client");
        platform::FreedesktopFileRevealer revealer(client);
        revealer.revealFile(m_file);
        QTRY_COMPARE_WITH_TIMEOUT(stub.shownUris.size(), 1, kWaitMs);
        QCOMPARE(stub.shownUris.first(), QUrl::fromLocalFile(m_file).toString());
        QCOMPARE(QUrl(stub.shownUris.first()).toLocalFile(), m_file);
        QCOMPARE(stub.startupIds, QStringList { QString() });
        // Gives up the name so that the next reveal finds no file manager; the client connection
        // stays open.
        stubBus.unregisterService("org.freedesktop.FileManager1");
        stubBus.unregisterObject("/org/freedesktop/FileManager1");

        // The next file is revealed after the file manager left: the refusal comes back after
        // the first reply, and only its fallback opens a folder. So the success opened nothing.
        QVERIFY(QDir(m_dir.path()).mkpath("later"));
        revealer.revealFile(m_dir.filePath("later/next.jpg"));
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.opened.size(), 1, kWaitMs);
        QCOMPARE(m_recorder.opened, QList<QUrl> { QUrl::fromLocalFile(m_dir.filePath("later")) });
    }

    void noBusOpensTheFolder()
    {
        // No socket exists at this path, so the connection fails at once.
        QDBusConnection nowhere = QDBusConnection::connectToBus(
            "unix:path=" + m_dir.filePath("no-such-socket"), "nowhere");
        QVERIFY(!nowhere.isConnected());
        platform::FreedesktopFileRevealer revealer(nowhere);
        revealer.revealFile(m_file);
        // Compared without waiting: lacking a connection, revealFile must open the folder before
        // it returns.
        QCOMPARE(m_recorder.opened, QList<QUrl> { QUrl::fromLocalFile(m_dir.path()) });
        QDBusConnection::disconnectFromBus("nowhere");
    }
};

QTEST_MAIN(TestFileReveal)
#include "tst_filereveal.moc"
