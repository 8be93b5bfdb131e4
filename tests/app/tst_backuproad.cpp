// Automatic backup as a user meets it, in the staged program signed in silently as the road
// world's user: the program opened on a picture of a folder selects that folder's row in the
// source pane; the row's menu switches the folder's backup on, and the picture already there and
// three pictures copied in afterwards each reach the album service once, through the cloud
// client, and are recorded. Switched off again from the same menu while the client still holds
// the folder's next upload, the setting goes and the client is asked to cancel the folder's
// uploads. Clicks go through xdotool; the row and the menu are found on grabs of the screen,
// which is kept when they never come.
#include "cloud/backup/PUploadRecordMgr.h"
#include "foundation/settings/PhotoBackupSetting.h"
#include "platform/settings/SettingsStore.h"
#include "tests/app/support/RoadWorld.h"

#include <QtTest>
#include <utime.h>

namespace {

// A selected row of the source pane: its light ground.
const QColor kSelectedRow(229, 240, 252);
const QColor kRed(230, 20, 20);
constexpr int kMinCellPixels = 400;

bool writePicture(const QString &path, const QColor &colour)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, "JPEG", 95);
}

} // namespace

class TestBackupRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        QVERIFY(QDir().mkpath(folder()));
        // There from before: the folder's first scan finds it.
        QVERIFY(writePicture(folder() + "/red.jpg", kRed));
        const utimbuf old { time(nullptr) - 3600, time(nullptr) - 3600 };
        QVERIFY(::utime(QFile::encodeName(folder() + "/red.jpg").constData(), &old) == 0);
    }

    void folderMenuSwitchesBackupOn()
    {
        QVERIFY(m_world.startProgram({ folder() + "/red.jpg" }));
        const QStringList windows = waitForProgramWindows();
        QVERIFY2(!windows.isEmpty(), "the program showed no window");
        m_window = RoadWorld::windowGeometry(windows.first());
        QVERIFY2(!waitForColour(m_window, kRed, kMinCellPixels).isNull(),
                 "the picture never showed as a cell");
        QVERIFY(clickMenuEntryOfRow());
        QVERIFY(QTest::qWaitFor([&] { return isBackupFolder(); }, RoadWorld::kWaitMs));
        // The folder's first scan sends the picture from before: from then on it is watched.
        QVERIFY(QTest::qWaitFor([&] { return peerUploads() == 1; }, RoadWorld::kWaitMs));

        // Copied as cp does: each made, written and closed under its own name.
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            QVERIFY(
                writePicture(m_source.filePath(name), QColor(20, 20 + 60 * m_copied.size(), 200)));
            QFile source(m_source.filePath(name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            QFile copy(folder() + '/' + QString::fromLatin1(name));
            QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(source.readAll()) > 0);
            m_copied << copy.fileName();
        }
        QVERIFY(QTest::qWaitFor([&] { return peerUploads() >= 4 && allRecorded(); },
                                RoadWorld::kWaitMs * 3));
        QCOMPARE(peerUploads(), 4);
    }

    void switchingOffCancelsTheFoldersUploads()
    {
        QVERIFY(m_world.clientCommand("delay 600000"));
        const int uploadCalls = RoadWorld::clientLog().count("uploadFilesByPackage");
        QVERIFY(writePicture(folder() + "/late.jpg", QColor(200, 200, 20)));
        QVERIFY(QTest::qWaitFor(
            [&] { return RoadWorld::clientLog().count("uploadFilesByPackage") > uploadCalls; },
            RoadWorld::kWaitMs));
        QVERIFY(clickMenuEntryOfRow());
        QVERIFY(QTest::qWaitFor([&] { return !isBackupFolder(); }, RoadWorld::kWaitMs));
        QVERIFY(QTest::qWaitFor(
            [&] { return RoadWorld::clientLog().contains("cancelSubTaskByPackage"); },
            RoadWorld::kWaitMs));
        QCOMPARE(peerUploads(), 4);
    }

private:
    QString folder() const { return QDir::homePath() + "/Pictures/road"; }

    QStringList waitForProgramWindows()
    {
        QStringList windows;
        return QTest::qWaitFor(
                   [&] {
                       windows = m_world.programWindows();
                       return !windows.isEmpty();
                   },
                   RoadWorld::kWaitMs)
            ? windows
            : QStringList();
    }
    QPoint waitForColour(const QRect &area, const QColor &colour, int minPixels)
    {
        QPoint found;
        if (!QTest::qWaitFor(
                [&] {
                    found = centreOfColour(RoadWorld::grab().copy(area), colour, minPixels);
                    return !found.isNull();
                },
                RoadWorld::kWaitMs)) {
            RoadWorld::keepScreen(QStringLiteral("backuproad-failure"));
            return QPoint();
        }
        return found + area.topLeft();
    }
    // Right-clicks the selected row of the source pane and clicks the one entry of its menu.
    bool clickMenuEntryOfRow()
    {
        const QRect pane(m_window.left(), m_window.top() + 60, m_window.width() / 5,
                         m_window.height() - 60);
        const QPoint row = waitForColour(pane, kSelectedRow, 2000);
        if (row.isNull())
            return false;
        const QStringList known = m_world.programWindows();
        if (!RoadWorld::xdotool(
                { "mousemove", QString::number(row.x()), QString::number(row.y()), "click", "3" }))
            return false;
        const QString menu = m_world.waitForNewWindow(known);
        if (menu.isEmpty()) {
            RoadWorld::keepScreen(QStringLiteral("backuproad-nomenu"));
            return false;
        }
        QTest::qWait(300);
        return RoadWorld::click(RoadWorld::windowGeometry(menu).center());
    }
    bool isBackupFolder() const
    {
        MultiHelper::PhotoBackupSetting settings(RoadWorld::user());
        return settings.value(platform::SettingsStore::keyOfPath(folder())).toBool();
    }
    bool allRecorded() const
    {
        const QStringList files = QStringList { folder() + "/red.jpg" } + m_copied;
        const QList<bool> flags = PUploadRecordMgr::backupRecordedFlags(RoadWorld::user(), files);
        return flags.size() == files.size() && !flags.contains(false);
    }
    // The pictures the album service stored through its peer path.
    int peerUploads() const
    {
        int stored = 0;
        for (const QJsonObject &entry : m_world.albumRequests())
            if (entry.value("method").toString() == "POST"
                && entry.value("target").toString().startsWith("/_peer/files")
                && entry.value("status").toInt() == 200)
                ++stored;
        return stored;
    }

    RoadWorld m_world;
    QTemporaryDir m_source;
    QRect m_window;
    QStringList m_copied;
};

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestBackupRoad>(argc, argv);
}

#include "tst_backuproad.moc"
