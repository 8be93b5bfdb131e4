// The cloud album's agreement, as a signed-in user who has not agreed yet meets it: the staged
// program on an X server of the test's own, beside the account and album services on loopback.
// A click on "Redor Ivevuru" opens the agreement dialog with the account service's page in the
// real web engine; Agree records the consent on the album service and the cloud pictures open.
// A later "-tab=cloud" launch hands the running program over to the cloud pictures. Clicks go
// through xdotool; the screen is kept when a step fails.
#include "tests/app/support/ScreenCells.h"
#include "tests/app/support/StagedProgram.h"
#include "tests/support/LogFile.h"
#include "tests/support/ServicePeer.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

constexpr int kRoadMs = 60000;
constexpr int kMinCellPixels = 400;
const QString kTlsFolder = QStringLiteral(PHOTO_ACCOUNT_TLS_DIR);
const QString kProgram = QStringLiteral(PHOTO_STAGE_DIR "/corebin/photolumigrid");
const QColor kPictureColour(230, 20, 20);
// The banner of the account service's agreement page.
const QColor kAgreementBanner(0x2a, 0x9d, 0x8f);
// The "Redor Ivevuru" row of the source pane, from the centre of the picture's cell.
const QPoint kCloudPicturesFromCell(-151, -43);
// Agree on the agreement dialog, from the centre of the page's banner.
const QPoint kAgreeFromBanner(118, 449);
const QString kAgreeAdd = QStringLiteral("/cloud-album/api/v1/agree/add");
const QString kAgreeGet = QStringLiteral("/cloud-album/api/v1/agree/get");

bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(StagedProgram::kStopMs) && tool.exitCode() == 0;
}

bool click(const QPoint &point)
{
    return xdotool(
        { "mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1" });
}

QString tlsFile(const QString &name)
{
    return kTlsFolder + QLatin1Char('/') + name;
}

} // namespace

class TestAgreementRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void agreeingOpensTheCloudPictures();
    void cloudTabLaunchSwitchesTheRunningProgram();

private:
    bool startServices();
    void writeInstallValues();
    bool signIn();
    // The screen once check finds something on it, or a null point after the road's time;
    // the screen is then kept under name.
    QPoint waitOnScreen(StagedProgram &program, const char *name,
                        const std::function<QPoint(const QImage &)> &check);
    QPoint waitForColour(StagedProgram &program, const char *name, const QColor &colour,
                         int minPixels);
    bool waitForColourGone(StagedProgram &program, const char *name, const QColor &colour);
    // The album service's requests answered so far whose target starts with path.
    int requestsTo(const QString &path) const;
    // Scrolls the source pane, whose folder tree is open down to the picture's folder, back to
    // its cloud rows at the top.
    static bool showCloudRows(const QPoint &cell);
    // The row is drawn in the light colour of the pane's selection.
    static bool isCloudPicturesRowSelected(const QPoint &cell);

    QTemporaryDir m_folder;
    QTemporaryDir m_installRoot;
    std::unique_ptr<ServicePeer> m_accounts;
    std::unique_ptr<ServicePeer> m_album;
};

void TestAgreementRoad::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_installRoot.isValid());
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    QVERIFY(picture.save(m_folder.filePath("a.jpg"), "JPEG", 95));
    QVERIFY(startServices());
    writeInstallValues();
    QVERIFY2(signIn(), "the account service gave no session");
    // The engine's sandbox cannot run as root; as any other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void TestAgreementRoad::cleanupTestCase()
{
    m_album.reset();
    m_accounts.reset();
}

bool TestAgreementRoad::startServices()
{
    const QString accounts = m_folder.filePath("accounts.db");
    m_accounts = std::make_unique<ServicePeer>(QStringLiteral(PHOTO_ACCOUNT_SERVICE),
                                               QStringList { "--db", accounts, "--cert",
                                                             tlsFile("server.pem"), "--key",
                                                             tlsFile("server.key") });
    if (!m_accounts->waitUntilListening()
        || !m_accounts->command(QStringLiteral("adduser 1 secret 0 Ann Example")))
        return false;
    m_album = std::make_unique<ServicePeer>(
        QStringLiteral(PHOTO_ALBUM_SERVICE),
        QStringList { "--accounts", accounts, "--data", m_folder.filePath("album"), "--cert",
                      tlsFile("server.pem"), "--key", tlsFile("server.key") });
    return m_album->waitUntilListening();
}

// The suite's values as an install writes them, over an install root of the road's own whose
// domain configuration names the two services; the beginner guide counts as shown.
void TestAgreementRoad::writeInstallValues()
{
    QDir(m_installRoot.path()).mkpath(QStringLiteral("corebin"));
    QFile domains(m_installRoot.filePath(QStringLiteral("corebin/domains.json")));
    QVERIFY(domains.open(QIODevice::WriteOnly));
    const QJsonObject entries { { "account", m_accounts->baseUrl() },
                                { "privacy", m_accounts->baseUrl() },
                                { "vaf", m_album->baseUrl() } };
    domains.write(QJsonDocument(entries).toJson());
    domains.close();
    QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), m_installRoot.path());
    ini.setValue(QStringLiteral("6.0/Common/Version"), QStringLiteral(PHOTO_VERSION));
    ini.setValue(QStringLiteral("6.0/Common/AccountCaFile"), tlsFile("ca.pem"));
    ini.setValue(QStringLiteral("6.0/Common/CloudCaFile"), tlsFile("ca.pem"));
    ini.setValue(QStringLiteral("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow"), true);
    ini.sync();
}

// Ann signed in before: the account service's session is stored where the program looks for it.
// The album service answers a consent with the number it knows the user by, the first user it
// sees being 1: her account's id is that number, as the suite's ids are.
bool TestAgreementRoad::signIn()
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_accounts->baseUrl() + QStringLiteral("/v1/sessions")));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(tlsFile("ca.pem")));
    request.setSslConfiguration(tls);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network.post(
        request,
        QJsonDocument(QJsonObject { { "user_id", "1" }, { "password", "secret" } }).toJson());
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, ServicePeer::kWaitMs))
        return false;
    const QString token
        = QJsonDocument::fromJson(reply->readAll()).object().value("refresh_token").toString();
    delete reply;
    const QString folder
        = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/photolumigrid");
    QFile session(folder + QStringLiteral("/account-session"));
    return !token.isEmpty() && QDir().mkpath(folder)
        && session.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && session.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && session.write(token.toUtf8()) == token.toUtf8().size();
}

QPoint TestAgreementRoad::waitOnScreen(StagedProgram &program, const char *name,
                                       const std::function<QPoint(const QImage &)> &check)
{
    QImage screen;
    QDeadlineTimer deadline(kRoadMs);
    while (!deadline.hasExpired() && program.isRunning()) {
        screen = grabScreen();
        const QPoint found = check(screen);
        if (!found.isNull())
            return found;
        QTest::qWait(250);
    }
    const QString kept
        = QDir::current().absoluteFilePath(QStringLiteral("agreementroad-%1.png").arg(name));
    screen.save(kept);
    qWarning("the screen is kept in %s", qPrintable(kept));
    return QPoint();
}

QPoint TestAgreementRoad::waitForColour(StagedProgram &program, const char *name,
                                        const QColor &colour, int minPixels)
{
    return waitOnScreen(program, name, [&](const QImage &screen) {
        return centreOfColour(screen, colour, minPixels);
    });
}

bool TestAgreementRoad::waitForColourGone(StagedProgram &program, const char *name,
                                          const QColor &colour)
{
    return !waitOnScreen(program, name, [&](const QImage &screen) {
                return centreOfColour(screen, colour, kMinCellPixels).isNull() ? QPoint(1, 1)
                                                                               : QPoint();
            }).isNull();
}

bool TestAgreementRoad::showCloudRows(const QPoint &cell)
{
    const QPoint pane = cell + kCloudPicturesFromCell + QPoint(0, 100);
    return xdotool({ "mousemove", QString::number(pane.x()), QString::number(pane.y()), "click",
                     "--repeat", "1000", "--delay", "2", "4" });
}

bool TestAgreementRoad::isCloudPicturesRowSelected(const QPoint &cell)
{
    // Beside the row's text, where only the selection's background is.
    const QPoint row = cell + kCloudPicturesFromCell + QPoint(60, 0);
    return QTest::qWaitFor([&] { return qGray(grabScreen().pixel(row)) > 200; }, kRoadMs);
}

int TestAgreementRoad::requestsTo(const QString &path) const
{
    int count = 0;
    for (const QString &line : m_album->lines) {
        if (!line.startsWith(QLatin1String("request {")))
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(line.mid(8).toUtf8()).object();
        count += entry.value("target").toString().startsWith(path) ? 1 : 0;
    }
    return count;
}

void TestAgreementRoad::agreeingOpensTheCloudPictures()
{
    StagedProgram program;
    QVERIFY(program.start(kProgram, m_folder.filePath("a.jpg")));
    const QPoint cell = waitForColour(program, "cell", kPictureColour, kMinCellPixels);
    QVERIFY2(!cell.isNull(), "the picture's cell never showed");
    // Signed in, the cloud manager asks the album service for the consent.
    QTRY_VERIFY_WITH_TIMEOUT(requestsTo(kAgreeGet) > 0, kRoadMs);
    QVERIFY(showCloudRows(cell));
    QVERIFY(click(cell + kCloudPicturesFromCell));
    const QPoint banner = waitForColour(program, "agreement", kAgreementBanner, kMinCellPixels);
    QVERIFY2(!banner.isNull(), "the agreement page never showed");
    QVERIFY(click(banner + kAgreeFromBanner));
    QVERIFY2(waitForColourGone(program, "agreed", kAgreementBanner), "the dialog stayed open");
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kAgreeAdd), 1, kRoadMs);
    // The cloud pictures took the local folder's place.
    QVERIFY2(waitForColourGone(program, "cloud", kPictureColour),
             "the cloud pictures never showed");
    QVERIFY(isCloudPicturesRowSelected(cell));
    QVERIFY(program.isRunning());
}

// The consent is kept: a later launch with the cloud tab goes to the running program, which
// leaves the local folder for the cloud pictures.
void TestAgreementRoad::cloudTabLaunchSwitchesTheRunningProgram()
{
    const QString signedIn = QStringLiteral("POST /v1/sessions/refresh 200");
    const int sessionsBefore = m_accounts->requestCount(signedIn);
    StagedProgram program;
    QVERIFY(program.start(kProgram, m_folder.filePath("a.jpg")));
    const QPoint cell = waitForColour(program, "second-cell", kPictureColour, kMinCellPixels);
    QVERIFY2(!cell.isNull(), "the picture's cell never showed");
    QTRY_VERIFY_WITH_TIMEOUT(m_accounts->requestCount(signedIn) > sessionsBefore, kRoadMs);
    StagedProgram launch;
    QVERIFY(launch.start(kProgram, QStringLiteral("-tab=cloud")));
    QTRY_VERIFY_WITH_TIMEOUT(!launch.isRunning(), kRoadMs);
    QVERIFY2(waitForColourGone(program, "tab", kPictureColour),
             "the running program stayed on the local folder");
    QVERIFY(showCloudRows(cell));
    QVERIFY(isCloudPicturesRowSelected(cell));
    QVERIFY(program.isRunning());
}

int main(int argc, char **argv)
{
    VirtualXServer server;
    if (!server.start("1280x800x24")) {
        fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestAgreementRoad test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_agreementroad.moc"
