// The browser's first road, as a user meets it: the staged program started with the picture
// scripts/run.sh computes for a folder, on an X server of the test's own, shows the folder's
// pictures as cells in natural order. The test process, a Qt program on that display, grabs the
// screen until the six colours are there; the grab is kept when they never come. Every process
// started here is stopped, the program with its whole process group.
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRoadMs = 20000;
constexpr int kStopMs = 5000;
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

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

// The staged program in a process group of its own, so that whatever it starts stops with it.
class StagedProgram
{
public:
    bool start(const QString &program, const QString &argument)
    {
        const QByteArray path = QFile::encodeName(program);
        const QByteArray arg = QFile::encodeName(argument);
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            // A test killed on its timeout takes the program with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execl(path.constData(), path.constData(), arg.constData(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        if (m_pid > 0) {
            setpgid(m_pid, m_pid);
            m_group = m_pid;
        }
        return m_pid > 0;
    }
    // False once the program has ended.
    bool isRunning()
    {
        if (m_pid <= 0)
            return false;
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }
    ~StagedProgram()
    {
        if (m_group <= 0)
            return;
        kill(-m_group, SIGTERM);
        QDeadlineTimer deadline(kStopMs);
        while (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0 && !deadline.hasExpired())
            QTest::qSleep(50);
        // Anything left of the group, also after the program itself ended, goes for good.
        kill(-m_group, SIGKILL);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    pid_t m_group = -1;
};

// The centre of each picture's cell on the screen; a picture without a cell-sized area of its
// colour is left out.
QMap<QString, QPoint> cellCentres(const QImage &screen)
{
    QMap<QString, QPoint> centres;
    for (const QString &name : kNames) {
        const QColor colour = colourOf(name);
        qint64 sumX = 0;
        qint64 sumY = 0;
        int count = 0;
        for (int y = 0; y < screen.height(); y += 2) {
            const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); x += 2) {
                if (near(QColor(line[x]), colour)) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        if (count * 4 >= kMinCellPixels)
            centres.insert(name, QPoint(int(sumX / count), int(sumY / count)));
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
        writeInstallValues();
        markBeginnerGuideShown();
    }

    void folderShowsItsPicturesInNaturalOrder()
    {
        QProcess first;
        first.start(
            QStringLiteral("bash"),
            { QStringLiteral(PHOTO_SOURCE_DIR "/scripts/first-picture.sh"), m_folder.path() });
        QVERIFY(first.waitForFinished(kStopMs));
        const QString picture = QString::fromLocal8Bit(first.readAllStandardOutput()).trimmed();
        QCOMPARE(QFileInfo(picture).fileName(), QStringLiteral("broken.jpg"));

        StagedProgram program;
        QVERIFY(program.start(QStringLiteral(PHOTO_STAGE_DIR "/corebin/photolumigrid"), picture));
        const QStringList expected = { "img1", "img2", "img3", "img10", "img20", "img100" };
        QImage screen;
        QStringList seen;
        QDeadlineTimer deadline(kRoadMs);
        while (!deadline.hasExpired() && program.isRunning()) {
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                QImage::Format_RGB32);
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
    // What an install step (and scripts/run.sh for the staging tree) writes for the suite.
    void writeInstallValues()
    {
        QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR));
        ini.setValue(QStringLiteral("6.0/Common/Version"), QStringLiteral(PHOTO_VERSION));
        ini.setValue(QStringLiteral("6.0/Common/PluginRepository"),
                     QStringLiteral(PHOTO_STAGE_DIR "/repository"));
        ini.sync();
    }

    // The road is a returning user's: on a first run the beginner guide opens two seconds after
    // the window's first show, over the cells, whenever a busy machine is slower to paint them.
    static void markBeginnerGuideShown()
    {
        QSettings ini(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("talmere/Vedevu.ini"),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow"), true);
        ini.sync();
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
        TestBrowserRoad test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_browserroad.moc"
