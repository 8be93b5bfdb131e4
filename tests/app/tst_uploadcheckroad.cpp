// Local pictures the user has in the cloud, as the grid marks them: of two one-colour pictures in
// the home folder, one is in the signed-in user's upload records and on the album service with
// the same content. The staged program's "ALL" page (the staged search add-on over an index of the
// home folder) shows both, and only that one's cell carries the "backup-finished" badge in its
// lower left corner. Clicks go through xdotool; what shows is read from grabs of the screen,
// which is kept when it never comes.
#include "cloud/backup/PUploadRecordMgr.h"
#include "platform/search/EverythingIniPath.h"
#include "system/search/PEverythingSearchHandler.h"
#include "tests/app/support/RoadWorld.h"
#include "tests/app/support/SourcePaneRows.h"
#include "tests/cloud/support/SeededPicture.h"

#include <QtTest>

namespace {

constexpr int kEdge = 300;
constexpr int kMinPixels = 400;
const QString kUploaded = QStringLiteral("uploaded.png");
const QString kLocal = QStringLiteral("local.png");
// A colour no part of the window has, for the picture the cloud does not hold.
const QColor kLocalColour(240, 40, 200);

QColor colourOf(const QString &name)
{
    return QImage::fromData(seededPictureBytes(name, 4, 4)).pixelColor(0, 0);
}

// The box of the pixels near the colour on the screen.
QRect boxOfColour(const QImage &screen, const QColor &colour)
{
    QRect box;
    for (int y = 0; y < screen.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            if (nearColour(QColor(line[x]), colour))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// Pixels unlike the cell's colour in its lower left corner, where the badge goes.
int badgePixels(const QImage &screen, const QRect &cell, const QColor &colour)
{
    const int reach = cell.width() / 3;
    int drawn = 0;
    for (int y = cell.bottom() - reach; y < cell.bottom() - 2; ++y)
        for (int x = cell.left() + 2; x < cell.left() + reach; ++x)
            drawn += nearColour(screen.pixelColor(x, y), colour) ? 0 : 1;
    return drawn;
}

} // namespace

class TestUploadCheckRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        const QString pictures = QDir::home().filePath("Pictures");
        QVERIFY(QDir().mkpath(pictures));
        m_uploaded = pictures + "/" + kUploaded;
        QFile uploaded(m_uploaded);
        QVERIFY(uploaded.open(QIODevice::WriteOnly));
        uploaded.write(seededPictureBytes(kUploaded, kEdge, kEdge));
        uploaded.close();
        QImage local(kEdge, kEdge, QImage::Format_RGB32);
        local.fill(kLocalColour);
        QVERIFY(local.save(pictures + "/" + kLocal, "PNG"));
        QVERIFY(m_world.album().command(QStringLiteral("addpicture %1 %2 %2 %3")
                                            .arg(RoadWorld::user())
                                            .arg(kEdge)
                                            .arg(kUploaded)));
        PUploadRecordMgr::addUploadCacheRecords(RoadWorld::user(), { m_uploaded });
        QVERIFY(
            PUploadRecordMgr::lookupUploadCache(RoadWorld::user(), { m_uploaded }).value(0).found);
        writeSearchIndex();
    }

    void onlyTheUploadedPictureIsMarked()
    {
        QVERIFY(m_world.startProgram());
        // The pictures are checked for the user signed in when they show, so "ALL" opens once
        // the silent sign-in reached the album service.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QList<QJsonObject> requests = m_world.albumRequests();
                return std::any_of(requests.cbegin(), requests.cend(), [](const QJsonObject &e) {
                    return e.value("target").toString().contains("/album/lists");
                });
            },
            RoadWorld::kWaitMs));
        QVERIFY2(openAllPictures(), "the \"ALL\" row never showed");
        QRect uploadedCell;
        QRect localCell;
        const bool marked = QTest::qWaitFor(
            [&] {
                const QImage screen = RoadWorld::grab();
                uploadedCell = boxOfColour(screen, colourOf(kUploaded));
                localCell = boxOfColour(screen, kLocalColour);
                return uploadedCell.width() * uploadedCell.height() > kMinPixels
                    && localCell.width() * localCell.height() > kMinPixels
                    && badgePixels(screen, uploadedCell, colourOf(kUploaded)) > 30;
            },
            RoadWorld::kWaitMs);
        if (!marked)
            RoadWorld::keepScreen(QStringLiteral("uploadcheckroad-grid"));
        QVERIFY2(marked, "the uploaded picture's cell was never marked");
        QCOMPARE(badgePixels(RoadWorld::grab(), localCell, kLocalColour), 0);
        QVERIFY(m_world.album().command(QStringLiteral("clear /none")));
        const QList<QJsonObject> requests = m_world.albumRequests();
        QVERIFY(std::any_of(requests.cbegin(), requests.cend(), [](const QJsonObject &entry) {
            return entry.value("target").toString().endsWith("/files/batch_check_on_cloud")
                && entry.value("status").toInt() == 200;
        }));
    }

private:
    // The staged search add-on reads its engine's settings, which name an index of the home
    // folder made with updatedb.
    void writeSearchIndex()
    {
        QVERIFY(m_index.isValid());
        const QString database = m_index.filePath(QStringLiteral("home.db"));
        QProcess updatedb;
        updatedb.start(QStringLiteral("/usr/bin/updatedb"),
                       { "-U", QDir::homePath(), "-o", database, "-l", "no" });
        QVERIFY(updatedb.waitForFinished(RoadWorld::kWaitMs));
        QCOMPARE(updatedb.exitCode(), 0);
        const QString settings
            = platform::everythingIniPath(PEverythingSearchHandler::kInstanceName);
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Everything]\nshow_tray_icon=0\ndatabase=" + database.toUtf8() + '\n');
    }
    // Clicks "ALL", the row after "Cloud Albums" (drawn in three pieces) and the "Local" label.
    bool openAllPictures()
    {
        QDeadlineTimer deadline(RoadWorld::kWaitMs);
        while (!deadline.hasExpired() && m_world.program().isRunning()) {
            const QStringList windows = m_world.programWindows();
            if (!windows.isEmpty()) {
                const QList<panerows::Row> rows
                    = panerows::rows(RoadWorld::grab(), RoadWorld::windowGeometry(windows.first()));
                for (int i = 1; i + 2 < rows.size(); ++i) {
                    if (rows[i].pieces == 3)
                        return RoadWorld::click(rows[i + 2].ink.center())
                            && RoadWorld::xdotool({ "mousemove", "5", "5" });
                }
            }
            QTest::qWait(250);
        }
        RoadWorld::keepScreen(QStringLiteral("uploadcheckroad-pane"));
        return false;
    }

    RoadWorld m_world;
    QTemporaryDir m_index;
    QString m_uploaded;
};

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestUploadCheckRoad>(argc, argv);
}

#include "tst_uploadcheckroad.moc"
