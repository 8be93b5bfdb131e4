// The browser's first road, as a user meets it: the staged program started with the picture
// scripts/run.sh computes for a folder, on an X server of the test's own, shows the folder's
// pictures as cells in natural order. The test process, a Qt program on that display, grabs the
// screen until the six colours are there; the grab is kept when they never come. Every process
// started here is stopped, the program with its whole process group.
#include "tests/app/support/ScreenCells.h"
#include "tests/app/support/StagedProgram.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

constexpr int kRoadMs = 20000;
// A picture's cell holds at least this many pixels of its colour.
constexpr int kMinCellPixels = 400;

const QStringList kNames = { "img100", "img20", "img3", "img10", "img2", "img1" };

// The colour of each picture, by name, far from anything the browser paints itself.
QColor colourOf(const QString &name)
{
    static const QHash<QString, QColor> colours = {
        { "img1", QColor(230, 20, 20) },   { "img2", QColor(20, 200, 20) },
        { "img3", QColor(20, 20, 230) },   { "img10", QColor(230, 230, 20) },
        { "img20", QColor(230, 20, 230) }, { "img100", QColor(20, 230, 230) },
    };
    return colours.value(name);
}

// The centre of each picture's cell on the screen; a picture without a cell-sized area of its
// colour is left out.
QMap<QString, QPoint> cellCentres(const QImage &screen)
{
    QMap<QString, QPoint> centres;
    for (const QString &name : kNames) {
        const QPoint centre = centreOfColour(screen, colourOf(name), kMinCellPixels);
        if (!centre.isNull())
            centres.insert(name, centre);
    }
    return centres;
}

// The names in the order their cells are read: row by row, left to right.
QStringList rowMajor(const QMap<QString, QPoint> &centres)
{
    QStringList names = centres.keys();
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const QPoint pa = centres.value(a);
        const QPoint pb = centres.value(b);
        // Cells of one row share their centre line within a few pixels.
        if (qAbs(pa.y() - pb.y()) > 10)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    return names;
}

} // namespace

class TestBrowserRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        for (const QString &name : kNames) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(colourOf(name));
            QVERIFY(picture.save(m_folder.filePath(name + ".jpg"), "JPEG", 95));
        }
        QFile broken(m_folder.filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QFile notes(m_folder.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("notes");
        notes.close();
        writeStagedInstallValues(QStringLiteral(PHOTO_STAGE_DIR), QStringLiteral(PHOTO_VERSION));
    }

    void folderShowsItsPicturesInNaturalOrder()
    {
        QProcess first;
        first.start(
            QStringLiteral("bash"),
            { QStringLiteral(PHOTO_SOURCE_DIR "/scripts/first-picture.sh"), m_folder.path() });
        QVERIFY(first.waitForFinished(StagedProgram::kStopMs));
        const QString picture = QString::fromLocal8Bit(first.readAllStandardOutput()).trimmed();
        QCOMPARE(QFileInfo(picture).fileName(), QStringLiteral("broken.jpg"));

        StagedProgram program;
        QVERIFY(program.start(QStringLiteral(PHOTO_STAGE_DIR "/corebin/photolumigrid"), picture));
        const QStringList expected = { "img1", "img2", "img3", "img10", "img20", "img100" };
        QImage screen;
        QStringList seen;
        QDeadlineTimer deadline(kRoadMs);
        while (!deadline.hasExpired() && program.isRunning()) {
            screen = grabScreen();
            seen = rowMajor(cellCentres(screen));
            if (seen == expected)
                break;
            QTest::qWait(250);
        }
        if (seen != expected) {
            const QString kept
                = QDir::current().absoluteFilePath(QStringLiteral("browserroad-failure.png"));
            screen.save(kept);
            qWarning("the screen is kept in %s", qPrintable(kept));
        }
        QVERIFY2(program.isRunning(), "the program ended");
        QCOMPARE(seen, expected);
    }

private:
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
        TestBrowserRoad test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_browserroad.moc"
