// Save as, as a user meets it: the staged program on an X server of the test's own, a picture's
// cell clicked, Ctrl+S, the save-as add-on's dialog answered with a new name and Return, twice.
// Each time the copy is written and the program is still running afterwards. Clicks and keys go
// through xdotool, as from a real keyboard and mouse; the screen is kept when a cell never shows.
#include "tests/app/support/ScreenCells.h"
#include "tests/app/support/StagedProgram.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRoadMs = 20000;
constexpr int kMinCellPixels = 400;
// Long enough for the result of a save to be gone through after its dialog closed.
constexpr int kSettleMs = 1500;
const QColor kColour(230, 20, 20);

// Runs xdotool with the arguments; false when it failed. Its output goes to output when given.
bool xdotool(const QStringList &arguments, QString *output = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(StagedProgram::kStopMs) || tool.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace

class TestSaveAsRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(kColour);
        QVERIFY(picture.save(m_folder.filePath("a.jpg"), "JPEG", 95));
        writeStagedInstallValues(QStringLiteral(PHOTO_STAGE_DIR), QStringLiteral(PHOTO_VERSION));
    }

    void savesACopyTwiceAndKeepsRunning()
    {
        StagedProgram program;
        QVERIFY(program.start(QStringLiteral(PHOTO_STAGE_DIR "/corebin/photolumigrid"),
                              m_folder.filePath("a.jpg")));
        const QPoint cell = waitForCell(program);
        QVERIFY2(!cell.isNull(), "the picture's cell never showed");
        for (const QString &name : { QStringLiteral("copy1.jpg"), QStringLiteral("copy2.jpg") }) {
            const QString target = m_folder.filePath(name);
            QVERIFY(xdotool({ "mousemove", QString::number(cell.x()), QString::number(cell.y()),
                              "click", "1" }));
            QVERIFY(focusWindowUnderPointer());
            QVERIFY(xdotool({ "key", "ctrl+s" }));
            QVERIFY2(waitForSaveDialog(program), "the save dialog never opened");
            QVERIFY(xdotool({ "key", "ctrl+a" }));
            QVERIFY(xdotool({ "type", "--delay", "20", target }));
            QVERIFY(xdotool({ "key", "Return" }));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 0, kRoadMs);
            QTest::qWait(kSettleMs);
            QVERIFY2(program.isRunning(), qPrintable("the program ended after saving " + name));
        }
    }

private:
    // There is no window manager to give the clicked window the keyboard: the program asks for
    // it when it takes the click, which may come after keys sent right behind the click, and a
    // window's shortcuts answer only once it has the keyboard.
    static bool focusWindowUnderPointer()
    {
        QString pointer;
        if (!xdotool({ "getmouselocation", "--shell" }, &pointer))
            return false;
        const QString window = pointer.section(QStringLiteral("WINDOW="), 1).section('\n', 0, 0);
        return !window.isEmpty() && xdotool({ "windowfocus", "--sync", window });
    }
    QPoint waitForCell(StagedProgram &program)
    {
        QImage screen;
        QDeadlineTimer deadline(kRoadMs);
        while (!deadline.hasExpired() && program.isRunning()) {
            screen = grabScreen();
            const QPoint centre = centreOfColour(screen, kColour, kMinCellPixels);
            if (!centre.isNull())
                return centre;
            QTest::qWait(250);
        }
        const QString kept = QDir::current().absoluteFilePath("saveasroad-failure.png");
        screen.save(kept);
        qWarning("the screen is kept in %s", qPrintable(kept));
        return QPoint();
    }

    static bool waitForSaveDialog(StagedProgram &program)
    {
        QDeadlineTimer deadline(kRoadMs);
        while (!deadline.hasExpired() && program.isRunning()) {
            QString window;
            if (xdotool({ "search", "--onlyvisible", "--name", "^Save as$" }, &window)
                && !window.isEmpty()) {
                xdotool({ "windowfocus", "--sync", window.section('\n', 0, 0) });
                return true;
            }
            QTest::qWait(250);
        }
        return false;
    }

    QTemporaryDir m_folder;
};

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
        TestSaveAsRoad test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_saveasroad.moc"
