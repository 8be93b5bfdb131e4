// The title bar's account button as a new user meets it: the staged program starts logged out
// beside the real account service and shows "Login Now"; a click opens the sign-in dialog, the
// demo account's credentials are typed as from a keyboard, and the user's round picture, in the
// colour the service gives it, takes the button's place. Pointing at the picture drops the
// account panel under it with the service's page; moving away hides it again. Every step is
// seen on grabs of the screen, which are kept when a step never comes.

#include "tests/app/support/RoadWorld.h"
#include "tests/support/LogFile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <functional>

namespace {

constexpr int kTitleBarHeight = 52;
// The round picture is 24 across: most of its disc shows.
constexpr int kMinAvatarPixels = 250;
// The panel's page shows this much white below the title bar.
constexpr int kMinPanelPixels = 40000;

// The colour the service paints a user's picture in when the user has none of their own.
QColor serviceAvatarColour(const QString &userId)
{
    const QByteArray digest = QCryptographicHash::hash(userId.toUtf8(), QCryptographicHash::Sha256);
    return QColor(quint8(digest[0]), quint8(digest[1]), quint8(digest[2]));
}

// The centre of the pixels near the colour inside the area of the screen; a null point when
// fewer than minPixels are.
QPoint centreIn(const QImage &screen, const QRect &area, const QColor &colour, int minPixels)
{
    const QPoint centre = centreOfColour(screen.copy(area), colour, minPixels);
    return centre.isNull() ? centre : centre + area.topLeft();
}

// How many pixels of the area are white.
int whitePixels(const QImage &screen, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += screen.pixel(x, y) == qRgb(255, 255, 255);
    }
    return count;
}

// The program's window of that name, given the keyboard focus; empty when none showed.
QString namedWindow(RoadWorld &world, const QString &name)
{
    QString found;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (const QString &window : world.programWindows()) {
                QString windowName;
                if (RoadWorld::xdotool({ "getwindowname", window }, &windowName)
                    && windowName == name)
                    found = window;
            }
            return !found.isEmpty();
        },
        RoadWorld::kWaitMs);
    if (shown)
        RoadWorld::xdotool({ "windowfocus", "--sync", found });
    return found;
}

// Grabs the screen until the point is found in it; a null point when it never was.
QPoint waitForPoint(const std::function<QPoint(const QImage &)> &find)
{
    QDeadlineTimer deadline(RoadWorld::kWaitMs);
    while (!deadline.hasExpired()) {
        const QPoint found = find(RoadWorld::grab());
        if (!found.isNull())
            return found;
        QTest::qWait(250);
    }
    return QPoint();
}

// Grabs the screen until the test holds; false when it never did.
bool waitForScreen(const std::function<bool(const QImage &)> &holds)
{
    return !waitForPoint([&](const QImage &screen) {
                return holds(screen) ? QPoint(1, 1) : QPoint();
            }).isNull();
}

} // namespace

class TestAccountRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_world.start(true, false)); }
    void signInFromTheTitleBar();
    void cleanupTestCase() { m_world.stop(); }

private:
    RoadWorld m_world;
};

void TestAccountRoad::signInFromTheTitleBar()
{
    QVERIFY(m_world.startProgram());
    // The main window: the program's first window to show.
    QString window;
    QVERIFY(QTest::qWaitFor(
        [&] {
            window = m_world.programWindows().value(0);
            return !window.isEmpty();
        },
        RoadWorld::kWaitMs));
    const QRect frame = RoadWorld::windowGeometry(window);
    QVERIFY(frame.isValid());
    // The account area is on the title bar's right half, the program's title on its left.
    const QRect titleBar(frame.center().x(), frame.y(), frame.width() / 2, kTitleBarHeight);
    // The panel drops below the title bar, centred under the button.
    const auto panelArea = [&](const QPoint &button) {
        return QRect(button.x() - 150, titleBar.bottom() + 20, 300, 300);
    };

    // "Login Now": the one white button on the dark title bar.
    const QPoint loginNow = waitForPoint(
        [&](const QImage &screen) { return centreIn(screen, titleBar, Qt::white, 400); });
    if (loginNow.isNull())
        RoadWorld::keepScreen(QStringLiteral("accountroad-no-login-now"));
    QVERIFY(!loginNow.isNull());

    QVERIFY(RoadWorld::click(loginNow));
    const QString signIn = namedWindow(m_world, QStringLiteral("Sign in"));
    if (signIn.isEmpty()) {
        RoadWorld::keepScreen(QStringLiteral("accountroad-no-sign-in"));
        qWarning().noquote() << logFileText().right(6000);
    }
    QVERIFY(!signIn.isEmpty());
    // The user turns to the dialog: the pointer leaves the button, whose panel may have dropped
    // meanwhile, and the dialog has the keyboard.
    const QRect dialogFrame = RoadWorld::windowGeometry(signIn);
    // In the program's dark skin the dialog is dark too.
    QVERIFY(waitForScreen([&](const QImage &grab) {
        return qGray(grab.pixel(dialogFrame.topLeft() + QPoint(4, 4))) < 80;
    }));
    const QPoint dialog = dialogFrame.center();
    QVERIFY(RoadWorld::xdotool(
        { "mousemove", QString::number(dialog.x()), QString::number(dialog.y()) }));
    QVERIFY(RoadWorld::xdotool({ "windowfocus", "--sync", signIn }));
    QVERIFY(RoadWorld::xdotool({ "type", "--delay", "20", RoadWorld::user() }));
    QVERIFY(RoadWorld::xdotool({ "key", "Tab" }));
    QVERIFY(RoadWorld::xdotool({ "type", "--delay", "20", m_world.password() }));
    QVERIFY(RoadWorld::xdotool({ "key", "Return" }));

    // The user's round picture in the service's colour takes the button's place.
    const QColor avatarColour = serviceAvatarColour(RoadWorld::user());
    const QPoint avatar = waitForPoint([&](const QImage &screen) {
        return centreIn(screen, titleBar, avatarColour, kMinAvatarPixels);
    });
    if (avatar.isNull())
        RoadWorld::keepScreen(QStringLiteral("accountroad-no-avatar"));
    QVERIFY(!avatar.isNull());
    QImage screen = RoadWorld::grab();
    QVERIFY(centreIn(screen, titleBar, Qt::white, 400).isNull());
    // Round: the corners of its square are the title bar's, not the picture's.
    QVERIFY(!nearColour(screen.pixelColor(avatar + QPoint(-11, -11)), avatarColour));
    QVERIFY(nearColour(screen.pixelColor(avatar), avatarColour));

    // Pointing at it drops the panel with the service's page; moving away hides it again.
    QVERIFY(RoadWorld::xdotool(
        { "mousemove", QString::number(avatar.x()), QString::number(avatar.y()) }));
    const bool dropped = waitForScreen(
        [&](const QImage &grab) { return whitePixels(grab, panelArea(avatar)) > kMinPanelPixels; });
    if (!dropped)
        RoadWorld::keepScreen(QStringLiteral("accountroad-no-panel"));
    QVERIFY(dropped);
    QTRY_VERIFY_WITH_TIMEOUT(m_world.accounts().lines.contains(QStringLiteral(
                                 "request GET /addons/photo/mui/html_userpanel/index.html 200")),
                             RoadWorld::kWaitMs);

    QVERIFY(RoadWorld::xdotool({ "mousemove", QString::number(frame.center().x()),
                                 QString::number(frame.bottom() - 20) }));
    const bool hidden = waitForScreen([&](const QImage &grab) {
        return whitePixels(grab, panelArea(avatar)) < kMinPanelPixels / 10;
    });
    if (!hidden)
        RoadWorld::keepScreen(QStringLiteral("accountroad-panel-stays"));
    QVERIFY(hidden);
}

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestAccountRoad>(argc, argv);
}

#include "tst_accountroad.moc"
