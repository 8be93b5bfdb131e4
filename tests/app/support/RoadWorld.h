#pragma once

// The world a cloud road runs in: the staged program under an X server of the test's own, beside
// the real loopback peers a user's program talks to, all private to the test and all stopped
// with it.
//
//   - The desk (RoadWorld::exec in main): a private HOME and XDG folders, an Xvfb and the test's
//     QApplication on it, so that grab() sees what the program draws.
//   - start(): the account service with the user user() (a password of the world's own), the
//     album service over its accounts, the user signed in silently (the program finds a session
//     file), the album agreement consented to on the service unless told not to, and the cloud
//     client sorrelclient taking test commands (clientCommand), which the program then finds
//     instead of starting its own; it moves pictures to and from the album service.
//   - startProgram(): the staged program from a private copy of the stage tree (hard links), whose
//     "corebin/domains.json" names these services, so parallel roads never share an address.
//
// Input goes through xdotool as from a real keyboard and mouse (xdotool, click); the program's
// windows are found by its process (programWindows, waitForNewWindow for a dialog) and what they
// show on grabs of the screen (grab, keepScreen for a road that failed; SourcePaneRows.h reads the
// source pane's rows). Every wait is bounded by kWaitMs.
// A road's tst_<area>.cmake includes support/RoadWorld.cmake.
//
//   class TestSomeRoad : public QObject { ... RoadWorld m_world; ... };
//   void initTestCase() { QVERIFY(m_world.start()); QVERIFY(m_world.album().command("...")); }
//   void road() { QVERIFY(m_world.startProgram()); ... RoadWorld::xdotool({ "key", "Return" }); }
//   int main(int argc, char **argv) { return RoadWorld::exec<TestSomeRoad>(argc, argv); }

#include "cloud/manager/UserAgreement.h"
#include "platform/files/PrivateFile.h"
#include "platform/sorrel/SorrelSocket.h"
#include "tests/app/support/ScreenCells.h"
#include "tests/app/support/StagedProgram.h"
#include "tests/support/ServicePeer.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>
#include <unistd.h>

class RoadWorld
{
public:
    static constexpr int kWaitMs = ServicePeer::kWaitMs;

    // Makes the desk, runs the test class's slots on it and takes the desk down again.
    template<class Test> static int exec(int argc, char **argv, const char *screen = "1280x800x24")
    {
        QTemporaryDir home;
        if (!home.isValid() || !usePrivateHome(home.path()))
            return 1;
        VirtualXServer server;
        if (!server.start(screen)) {
            fprintf(stderr, "could not start Xvfb\n");
            return 1;
        }
        // The program's web engine cannot keep its sandbox as root, as scripts/run.sh knows too;
        // as any other user it stays on.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QApplication app(argc, argv);
        Test test;
        return QTest::qExec(&test, argc, argv);
    }

    // The account the program is signed in with, and its password.
    // Its id is a number, as the suite's are: the album service knows the user by it, so the
    // consent it records is stored for this user.
    static QString user() { return QStringLiteral("1000"); }
    QString password() const { return m_password; }

    RoadWorld() = default;
    ~RoadWorld() { stop(); }
    RoadWorld(const RoadWorld &) = delete;
    RoadWorld &operator=(const RoadWorld &) = delete;

    // Starts the peers and signs the user in (unless told not to: the program then starts
    // logged out); false (with a warning) when any of it failed.
    bool start(bool consent = true, bool signedIn = true)
    {
        return check(m_folder.isValid() && mirrorStage(), "no private stage tree")
            && check(startServices(), "the services did not start")
            && check(!signedIn || writeSession(), "the user could not sign in")
            && check(
                   !consent
                       || album().command(QStringLiteral("agree %1 %2")
                                              .arg(user(), UserAgreement::albumAgreementVersion())),
                   "no consent on the album service")
            && check(writeInstallValues() && writeDomains() && writeClientConfig(),
                     "the settings could not be written")
            && check(startClient(), "the cloud client did not start");
    }
    // Starts the staged program with the arguments (a picture, a switch).
    bool startProgram(const QStringList &arguments = {})
    {
        return m_program.start(stageDir() + QStringLiteral("/corebin/photolumigrid"), arguments);
    }
    // Stops the program, the client and the services, in that order.
    void stop()
    {
        m_program.stop();
        if (m_client.state() != QProcess::NotRunning) {
            m_client.terminate();
            if (!m_client.waitForFinished(StagedProgram::kStopMs)) {
                m_client.kill();
                m_client.waitForFinished(StagedProgram::kStopMs);
            }
        }
        m_album.reset();
        m_accounts.reset();
    }

    StagedProgram &program() { return m_program; }
    ServicePeer &accounts() { return *m_accounts; }
    ServicePeer &album() { return *m_album; }
    // The album service's request log, one object per request answered so far ("target",...).
    QList<QJsonObject> albumRequests() const
    {
        QList<QJsonObject> entries;
        for (const QString &line : m_album->lines) {
            if (line.startsWith(QLatin1String("request {")))
                entries << QJsonDocument::fromJson(line.mid(8).toUtf8()).object();
        }
        return entries;
    }
    // Sends a test command to the cloud client ("login", "actions <type> <from>", ...).
    bool clientCommand(const QString &line)
    {
        QLocalSocket control;
        control.connectToServer(platform::sorrelsocket::folder() + QStringLiteral("/control.sock"));
        if (!control.waitForConnected(kWaitMs))
            return false;
        control.write(line.toUtf8() + '\n');
        return control.waitForBytesWritten(kWaitMs);
    }
    // The cloud client's log: one line per call it served.
    static QString clientLog()
    {
        QFile log(qEnvironmentVariable("XDG_STATE_HOME")
                  + QStringLiteral("/photolumigrid/sorrelclient.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    // The private copy of the stage tree the program runs from.
    QString stageDir() const { return m_folder.filePath(QStringLiteral("stage")); }

    // Runs xdotool with the arguments; false when it failed. Its output goes to output.
    static bool xdotool(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(StagedProgram::kStopMs) || tool.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
        return true;
    }
    // Clicks at a point of the screen.
    static bool click(const QPoint &point)
    {
        return xdotool(
            { "mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1" });
    }
    // The program's visible windows, by X window id.
    QStringList programWindows()
    {
        QString found;
        if (!m_program.isRunning()
            || !xdotool({ "search", "--onlyvisible", "--pid", QString::number(m_program.pid()) },
                        &found))
            return {};
        return found.split('\n', Qt::SkipEmptyParts);
    }
    // The first of the program's visible windows not among known, given the keyboard focus;
    // empty when none showed while the program ran.
    QString waitForNewWindow(const QStringList &known)
    {
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired() && m_program.isRunning()) {
            for (const QString &window : programWindows()) {
                if (!known.contains(window)) {
                    xdotool({ "windowfocus", "--sync", window });
                    return window;
                }
            }
            QTest::qWait(250);
        }
        return QString();
    }
    // Where a window of the program is on the screen; empty when it is not there.
    static QRect windowGeometry(const QString &window)
    {
        QString shell;
        if (!xdotool({ "getwindowgeometry", "--shell", window }, &shell))
            return QRect();
        QHash<QString, int> values;
        for (const QString &line : shell.split('\n'))
            values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                     values.value("HEIGHT"));
    }
    // The whole screen.
    static QImage grab() { return grabScreen(); }
    // Keeps the screen as name.png in the working folder, for a road that failed.
    static void keepScreen(const QString &name)
    {
        const QString kept = QDir::current().absoluteFilePath(name + QStringLiteral(".png"));
        grabScreen().save(kept);
        qWarning("the screen is kept in %s", qPrintable(kept));
    }

private:
    static bool check(bool done, const char *failure)
    {
        if (!done)
            qWarning("road world: %s", failure);
        return done;
    }
    static bool usePrivateHome(const QString &root)
    {
        const QList<QPair<const char *, QString>> folders = { { "HOME", "/home" },
                                                              { "XDG_CONFIG_HOME", "/config" },
                                                              { "XDG_DATA_HOME", "/data" },
                                                              { "XDG_CACHE_HOME", "/cache" },
                                                              { "XDG_STATE_HOME", "/state" },
                                                              { "XDG_RUNTIME_DIR", "/runtime" },
                                                              { "XDG_CONFIG_DIRS", "/etc-xdg" } };
        for (const auto &folder : folders) {
            if (!QDir().mkpath(root + folder.second))
                return false;
            qputenv(folder.first, QFile::encodeName(root + folder.second));
        }
        return QFile::setPermissions(root + "/runtime",
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QString tls(const QString &name)
    {
        return QStringLiteral(PHOTO_ACCOUNT_TLS_DIR "/") + name;
    }

    // Hard links where the file system allows them, copies elsewhere; the domains file is the
    // world's own.
    bool mirrorStage() const
    {
        const QDir from(QStringLiteral(PHOTO_STAGE_DIR));
        QDirIterator files(from.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = stageDir() + QLatin1Char('/') + from.relativeFilePath(source);
            if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                return false;
            if (target.endsWith(QLatin1String("/corebin/domains.json")))
                continue;
            if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData())
                    != 0
                && !QFile::copy(source, target))
                return false;
        }
        return true;
    }
    bool startServices()
    {
        const QString accountsFile = m_folder.filePath(QStringLiteral("accounts.db"));
        m_password = QUuid::createUuid().toString(QUuid::Id128);
        m_accounts = std::make_unique<ServicePeer>(QStringLiteral(PHOTO_ACCOUNT_SERVICE),
                                                   QStringList { "--db", accountsFile, "--cert",
                                                                 tls("server.pem"), "--key",
                                                                 tls("server.key") });
        if (!m_accounts->waitUntilListening()
            || !m_accounts->command(
                QStringLiteral("adduser %1 %2 0 Demo User").arg(user(), m_password)))
            return false;
        m_album = std::make_unique<ServicePeer>(
            QStringLiteral(PHOTO_ALBUM_SERVICE),
            QStringList { "--accounts", accountsFile, "--data",
                          m_folder.filePath(QStringLiteral("album")), "--cert", tls("server.pem"),
                          "--key", tls("server.key"), "--peer-key", peerKeyFile() });
        return m_album->waitUntilListening();
    }
    // Signs in as the program's account layer does and leaves the refresh token where the
    // program looks for a stored session.
    bool writeSession()
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_accounts->baseUrl() + QStringLiteral("/v1/sessions")));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(QSslCertificate::fromPath(tls("ca.pem"), QSsl::Pem));
        request.setSslConfiguration(ssl);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body { { "user_id", user() }, { "password", m_password } };
        std::unique_ptr<QNetworkReply> reply(
            network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs)
            || reply->error() != QNetworkReply::NoError)
            return false;
        const QString token = QJsonDocument::fromJson(reply->readAll())
                                  .object()
                                  .value(QStringLiteral("refresh_token"))
                                  .toString();
        return !token.isEmpty()
            && platform::writePrivateFile(qEnvironmentVariable("XDG_STATE_HOME")
                                              + QStringLiteral("/photolumigrid/account-session"),
                                          token.toUtf8());
    }
    // The key of the album service's peer path, which the cloud client moves pictures on.
    QString peerKeyFile() const { return m_folder.filePath(QStringLiteral("peer.key")); }
    bool writeInstallValues() const
    {
        writeStagedInstallValues(stageDir(), QStringLiteral(PHOTO_VERSION));
        QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                          .filePath(QStringLiteral("talmere/Vedevu.ini")),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("6.0/Common/AccountCaFile"), tls("ca.pem"));
        ini.setValue(QStringLiteral("6.0/Common/CloudCaFile"), tls("ca.pem"));
        ini.sync();
        return ini.status() == QSettings::NoError;
    }
    bool writeDomains() const
    {
        // The suite's policy pages (the album agreement) are the account service's.
        const QJsonObject domains { { "account", m_accounts->baseUrl() },
                                    { "personallocal", m_accounts->baseUrl() },
                                    { "privacy", m_accounts->baseUrl() },
                                    { "vaf", m_album->baseUrl() } };
        QFile file(stageDir() + QStringLiteral("/corebin/domains.json"));
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(domains).toJson()) > 0;
    }
    bool writeClientConfig() const
    {
        const QJsonObject config { { "albumService", m_album->baseUrl() },
                                   { "caFile", tls("ca.pem") },
                                   { "peerKeyFile", peerKeyFile() } };
        return platform::writePrivateFile(qEnvironmentVariable("XDG_CONFIG_HOME")
                                              + QStringLiteral("/talmere/sorrelclient.json"),
                                          QJsonDocument(config).toJson());
    }
    bool startClient()
    {
        m_client.start(stageDir() + QStringLiteral("/corebin/sorrelclient"),
                       { QStringLiteral("--test-control") });
        if (!m_client.waitForStarted(kWaitMs))
            return false;
        return QTest::qWaitFor(
                   [this] {
                       QLocalSocket control;
                       control.connectToServer(platform::sorrelsocket::folder()
                                               + QStringLiteral("/control.sock"));
                       return control.waitForConnected(100)
                           || m_client.state() == QProcess::NotRunning;
                   },
                   kWaitMs)
            && m_client.state() == QProcess::Running;
    }

    QTemporaryDir m_folder;
    QString m_password;
    std::unique_ptr<ServicePeer> m_accounts;
    std::unique_ptr<ServicePeer> m_album;
    QProcess m_client;
    StagedProgram m_program;
};
