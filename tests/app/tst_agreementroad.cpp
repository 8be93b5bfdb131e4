// The cloud album's agreement, as a signed-in user who has not agreed yet meets it, in the road
// world (support/RoadWorld.h): a click on "Redor Ivevuru" opens the agreement dialog with the
// account service's page in the real web engine; Agree records the consent on the album service
// and the cloud pictures open. A later "-tab=cloud" launch hands the running program over to the
// cloud pictures. The screen is kept when a step fails.
#include "tests/app/support/RoadWorld.h"
#include "tests/app/support/SourcePaneRows.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

namespace {

constexpr int kMinCellPixels = 400;
const QColor kPictureColour(230, 20, 20);
// The banner of the account service's agreement page.
const QColor kAgreementBanner(0x2a, 0x9d, 0x8f);
// Agree on the agreement dialog, from the dialog's bottom right corner.
const QPoint kAgreeFromCorner(-161, -36);
// The main window's title bar, and its source pane left of the pane's scroll bar.
constexpr int kTitleBarHeight = 50;
constexpr int kPaneWidth = 172;
const QString kAgreeAdd = QStringLiteral("/cloud-album/api/v1/agree/add");
const QString kAgreeGet = QStringLiteral("/cloud-album/api/v1/agree/get");

} // namespace

class TestAgreementRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreeingOpensTheCloudPictures();
    void cloudTabLaunchSwitchesTheRunningProgram();

private:
    // The program started on the picture, its window on screen and the picture's cell shown.
    bool startOnThePicture();
    // The first grab that check finds something on, or nothing once the wait is over; the
    // screen is then kept under name.
    std::optional<QPoint>
    waitOnScreen(const QString &name,
                 const std::function<std::optional<QPoint>(const QImage &)> &check);
    bool waitForColourGone(const QString &name, const QColor &colour);
    // The source pane's "Redor Ivevuru" row, the one under the "Cloud" heading at the pane's top;
    // the pane,
    // whose folder tree is open down to the picture's folder, is scrolled back to its top.
    std::optional<panerows::Row> cloudPicturesRow();
    int requestsTo(const QString &target) const;

    RoadWorld m_world;
    QTemporaryDir m_folder;
    QString m_mainWindow;
};

void TestAgreementRoad::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    QVERIFY(picture.save(m_folder.filePath("a.jpg"), "JPEG", 95));
    QVERIFY(m_world.start(false));
    // The engine's sandbox cannot run as root; as any other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool TestAgreementRoad::startOnThePicture()
{
    if (!m_world.startProgram({ m_folder.filePath("a.jpg") }))
        return false;
    const bool shown = waitOnScreen(QStringLiteral("agreementroad-cell"), [](const QImage &screen) {
                           const QPoint cell
                               = centreOfColour(screen, kPictureColour, kMinCellPixels);
                           return cell.isNull() ? std::nullopt : std::optional<QPoint>(cell);
                       }).has_value();
    const QStringList windows = m_world.programWindows();
    m_mainWindow = windows.value(0);
    return shown && windows.size() == 1;
}

std::optional<QPoint>
TestAgreementRoad::waitOnScreen(const QString &name,
                                const std::function<std::optional<QPoint>(const QImage &)> &check)
{
    QDeadlineTimer deadline(RoadWorld::kWaitMs);
    while (!deadline.hasExpired() && m_world.program().isRunning()) {
        if (const std::optional<QPoint> found = check(RoadWorld::grab()))
            return found;
        QTest::qWait(250);
    }
    RoadWorld::keepScreen(name);
    return std::nullopt;
}

bool TestAgreementRoad::waitForColourGone(const QString &name, const QColor &colour)
{
    return waitOnScreen(name,
                        [&](const QImage &screen) {
                            return centreOfColour(screen, colour, kMinCellPixels).isNull()
                                ? std::optional<QPoint>(QPoint())
                                : std::nullopt;
                        })
        .has_value();
}

std::optional<panerows::Row> TestAgreementRoad::cloudPicturesRow()
{
    const QRect window = RoadWorld::windowGeometry(m_mainWindow);
    const QPoint pane(window.left() + window.width() / 8, window.center().y());
    RoadWorld::xdotool({ "mousemove", QString::number(pane.x()), QString::number(pane.y()), "click",
                         "--repeat", "1000", "--delay", "2", "4" });
    // Away from the pane, so that no row is lit by the mouse.
    RoadWorld::xdotool({ "mousemove", "5", "5" });
    std::optional<panerows::Row> found;
    waitOnScreen(QStringLiteral("agreementroad-pane"), [&](const QImage &screen) {
        const QList<panerows::Row> rows = panerows::rows(
            screen,
            window.adjusted(0, kTitleBarHeight, 0, 0)
                .intersected(QRect(window.topLeft(), QSize(kPaneWidth, window.height()))));
        if (rows.size() < 2 || rows.first().pieces != 1)
            return std::optional<QPoint>();
        found = rows[1];
        return std::optional<QPoint>(rows[1].ink.center());
        return std::optional<QPoint>();
    });
    return found;
}

int TestAgreementRoad::requestsTo(const QString &target) const
{
    int count = 0;
    for (const QJsonObject &entry : m_world.albumRequests())
        count += entry.value("target").toString().startsWith(target) ? 1 : 0;
    return count;
}

void TestAgreementRoad::agreeingOpensTheCloudPictures()
{
    QVERIFY2(startOnThePicture(), "the picture's cell never showed");
    // Signed in, the cloud manager asks the album service for the consent.
    QVERIFY(QTest::qWaitFor([this] { return requestsTo(kAgreeGet) > 0; }, RoadWorld::kWaitMs));
    const std::optional<panerows::Row> row = cloudPicturesRow();
    QVERIFY2(row && !row->selected, "no unselected cloud pictures row");

    const QStringList known = m_world.programWindows();
    QVERIFY(RoadWorld::click(row->ink.center()));
    const QString dialog = m_world.waitForNewWindow(known);
    QVERIFY2(!dialog.isEmpty(), "no agreement dialog opened");
    const QRect frame = RoadWorld::windowGeometry(dialog);
    const std::optional<QPoint> banner
        = waitOnScreen(QStringLiteral("agreementroad-page"), [&](const QImage &screen) {
              const QPoint found
                  = centreOfColour(screen.copy(frame), kAgreementBanner, kMinCellPixels);
              return found.isNull() ? std::nullopt : std::optional<QPoint>(found);
          });
    QVERIFY2(banner, "the agreement page never showed in the dialog");
    QCOMPARE(requestsTo(kAgreeAdd), 0);

    QVERIFY(RoadWorld::click(frame.bottomRight() + kAgreeFromCorner));
    QVERIFY2(waitForColourGone(QStringLiteral("agreementroad-agreed"), kAgreementBanner),
             "the dialog stayed open");
    // The service logs a request once its answer is sent.
    QVERIFY(QTest::qWaitFor([this] { return requestsTo(kAgreeAdd) == 1; }, RoadWorld::kWaitMs));
    // The cloud pictures took the local folder's place, their row selected.
    QVERIFY2(waitForColourGone(QStringLiteral("agreementroad-cloud"), kPictureColour),
             "the cloud pictures never showed");
    const std::optional<panerows::Row> opened = cloudPicturesRow();
    QVERIFY(opened && opened->selected);
    QVERIFY(m_world.program().isRunning());
    m_world.program().stop();
}

// The consent is kept: a later launch with the cloud tab goes to the running program, which
// leaves the local folder for the cloud pictures.
void TestAgreementRoad::cloudTabLaunchSwitchesTheRunningProgram()
{
    const QString signedIn = QStringLiteral("POST /v1/sessions/refresh 200");
    const int sessionsBefore = m_world.accounts().requestCount(signedIn);
    QVERIFY2(startOnThePicture(), "the picture's cell never showed");
    QVERIFY(
        QTest::qWaitFor([&] { return m_world.accounts().requestCount(signedIn) > sessionsBefore; },
                        RoadWorld::kWaitMs));
    StagedProgram launch;
    QVERIFY(launch.start(m_world.stageDir() + QStringLiteral("/corebin/photolumigrid"),
                         { QStringLiteral("-tab=cloud") }));
    QVERIFY(QTest::qWaitFor([&] { return !launch.isRunning(); }, RoadWorld::kWaitMs));
    QVERIFY2(waitForColourGone(QStringLiteral("agreementroad-tab"), kPictureColour),
             "the running program stayed on the local folder");
    const std::optional<panerows::Row> opened = cloudPicturesRow();
    QVERIFY(opened && opened->selected);
    QVERIFY(m_world.program().isRunning());
}

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestAgreementRoad>(argc, argv);
}

#include "tst_agreementroad.moc"
