// Transfers as a user meets them, in the staged program signed in silently as the road world's
// user: two plain-coloured pictures of a folder, picked with the mouse, go up from the function
// panel's "upload to cloud" through the cloud client, are stored once each and recorded, and the
// notice's "go to see" opens the cloud pictures; the cloud menu's "download" and a folder typed
// into the chooser bring one back with the same bytes; "edit" on a cloud picture opens the editor
// on the cloud client's local copy; two more pictures given to an album through the panel's
// picker join it. Clicks and keys go through xdotool; cells, buttons and menu lines are found on
// grabs of the screen, which is kept when they never come.
#include "cloud/backup/PUploadRecordMgr.h"
#include "platform/sorrel/SorrelCacheRoot.h"
#include "tests/app/support/RoadWorld.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QtTest>
#include <functional>

namespace {

// Far from anything the program paints itself.
const QColor kRed(230, 20, 20);
const QColor kGreen(20, 200, 20);
const QColor kYellow(230, 230, 20);
const QColor kMagenta(230, 20, 230);
// The panel's first button and a notice's confirming button: the skin's filled blue.
const QColor kFilledButton(44, 113, 250);
constexpr int kMinCellPixels = 400;

QByteArray sha1Of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
        : QByteArray();
}

// The centre of the pixels of that colour inside area, or a null point when fewer than
// minPixels are.
QPoint centreIn(const QImage &screen, const QRect &area, const QColor &colour, int minPixels)
{
    QImage part = screen.copy(area);
    const QPoint centre = centreOfColour(part, colour, minPixels);
    return centre.isNull() ? centre : centre + area.topLeft();
}

} // namespace

class TestUploadRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        QVERIFY(m_folder.isValid());
        QVERIFY(m_albumFolder.isValid());
        for (const auto &[path, colour] :
             { std::make_pair(m_folder.filePath("red.jpg"), kRed),
               std::make_pair(m_folder.filePath("green.jpg"), kGreen),
               std::make_pair(m_albumFolder.filePath("yellow.jpg"), kYellow),
               std::make_pair(m_albumFolder.filePath("magenta.jpg"), kMagenta) }) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(path, "JPEG", 95));
        }
        QVERIFY(
            m_world.album().command(QStringLiteral("addalbum %1 Garden").arg(RoadWorld::user())));
    }

    void panelUploadsTwoPicturesOnce()
    {
        QVERIFY(m_world.startProgram({ m_folder.filePath("red.jpg") }));
        const QRect window = waitForWindow();
        QVERIFY2(!window.isNull(), "the program showed no window");
        const QPoint red = waitForColour(window, kRed, kMinCellPixels);
        const QPoint green = waitForColour(window, kGreen, kMinCellPixels);
        QVERIFY2(!red.isNull() && !green.isNull(), "the pictures never showed as cells");
        QVERIFY(RoadWorld::click(red));
        // The panel sits right of the grid; its first button is the filled one.
        const QRect panel(window.center().x(), window.top(), window.width() / 2, window.height());
        const QPoint single = waitForColour(panel, kFilledButton, 200);
        QVERIFY2(!single.isNull(), "the panel showed no upload button");
        QVERIFY(RoadWorld::xdotool({ "keydown", "ctrl" }));
        QVERIFY(RoadWorld::click(green));
        QVERIFY(RoadWorld::xdotool({ "keyup", "ctrl" }));
        // For two pictures the panel drops the picture's facts and its button moves up; a click
        // where it stood for one picture would land on another button.
        QPoint upload;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         upload = centreIn(RoadWorld::grab(), panel, kFilledButton, 200);
                         return !upload.isNull() && upload.y() < single.y();
                     },
                     RoadWorld::kWaitMs),
                 "the panel never showed the two pictures' buttons");
        const QStringList known = m_world.programWindows();
        QVERIFY(RoadWorld::click(upload));

        QVERIFY(QTest::qWaitFor([&] { return recordedBoth(); }, RoadWorld::kWaitMs));
        QCOMPARE(peerUploads(), 2);

        // The notice of the finished batch; its filled button goes to see the cloud pictures.
        const QString notice = m_world.waitForNewWindow(known);
        QVERIFY2(!notice.isEmpty(), "no notice of the finished upload");
        const QPoint goToSee = waitForColour(RoadWorld::windowGeometry(notice), kFilledButton, 200);
        QVERIFY(!goToSee.isNull());
        // The cloud pictures are asked for only once the user goes to see them.
        QVERIFY(!requested("POST", "/album/init"));
        QVERIFY(RoadWorld::click(goToSee));
        QVERIFY(
            QTest::qWaitFor([&] { return requested("GET", "/files/lists"); }, RoadWorld::kWaitMs));
        // The grid now holds the cloud's pictures: their thumbnails come from the service.
        QVERIFY(QTest::qWaitFor([&] { return requested("GET", "/files/thumbnail"); },
                                RoadWorld::kWaitMs));
        QVERIFY(m_world.program().isRunning());
    }

    // Continues on the cloud pictures the first road opened.
    void cloudMenuDownloadsAPicture()
    {
        const QStringList windows = m_world.programWindows();
        QVERIFY(!windows.isEmpty());
        const QRect window = RoadWorld::windowGeometry(windows.first());
        QPoint cell;
        QVERIFY(QTest::qWaitFor(
            [&] {
                cell = firstCloudCell(RoadWorld::grab(), window);
                return !cell.isNull();
            },
            RoadWorld::kWaitMs));
        QVERIFY(RoadWorld::click(cell));
        const QStringList known = m_world.programWindows();
        QVERIFY(RoadWorld::xdotool({ "click", "3" }));
        const QString menu = m_world.waitForNewWindow(known);
        QVERIFY2(!menu.isEmpty(), "no menu on the cloud picture");
        // "Delete", "download", "view", "edit".
        QList<QPoint> entries;
        QVERIFY(QTest::qWaitFor(
            [&] {
                entries = textLines(RoadWorld::grab(), RoadWorld::windowGeometry(menu));
                return entries.size() == 4;
            },
            RoadWorld::kWaitMs));
        const QStringList withMenu = m_world.programWindows();
        QVERIFY(RoadWorld::click(entries.at(1)));
        const QString chooser = m_world.waitForNewWindow(withMenu);
        QVERIFY2(!chooser.isEmpty(), "no folder chooser");
        // The chooser's folder field has the keyboard with its text selected.
        QVERIFY(RoadWorld::xdotool({ "type", "--delay", "10", m_downloads.path() }));
        QVERIFY(RoadWorld::xdotool({ "key", "Return" }));
        // The cell picked is one of the two uploads, under its own name.
        QFileInfo downloaded;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QFileInfoList files
                             = QDir(m_downloads.path()).entryInfoList(QDir::Files);
                         downloaded = files.value(0);
                         return files.size() == 1 && downloaded.size() > 0;
                     },
                     RoadWorld::kWaitMs),
                 "the picture never arrived in the chosen folder");
        QCOMPARE(sha1Of(downloaded.filePath()), sha1Of(m_folder.filePath(downloaded.fileName())));
    }

    // "edit" on a cloud picture has the cloud client bring it on land first.
    void editOnACloudPictureGetsALocalCopy()
    {
        const QRect window = RoadWorld::windowGeometry(m_world.programWindows().value(0));
        const QPoint cell = firstCloudCell(RoadWorld::grab(), window);
        QVERIFY(!cell.isNull());
        QVERIFY(RoadWorld::click(cell));
        const QStringList known = m_world.programWindows();
        QVERIFY(RoadWorld::xdotool({ "click", "3" }));
        const QString menu = m_world.waitForNewWindow(known);
        QVERIFY2(!menu.isEmpty(), "no menu on the cloud picture");
        QList<QPoint> entries;
        QVERIFY(QTest::qWaitFor(
            [&] {
                entries = textLines(RoadWorld::grab(), RoadWorld::windowGeometry(menu));
                return entries.size() == 4;
            },
            RoadWorld::kWaitMs));
        const int shownBefore
            = qMax(pixelsOf(RoadWorld::grab(), kRed), pixelsOf(RoadWorld::grab(), kGreen));
        QVERIFY(RoadWorld::click(entries.at(3)));
        QString copy;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         QDirIterator files(platform::sorrelcache::root(), QDir::Files,
                                            QDirIterator::Subdirectories);
                         copy = files.hasNext() ? files.next() : QString();
                         return !copy.isEmpty() && QFileInfo(copy).size() > 0;
                     },
                     RoadWorld::kWaitMs),
                 "no local copy in the cloud client's cache");
        QCOMPARE(sha1Of(copy), sha1Of(m_folder.filePath(QFileInfo(copy).fileName())));
        // The editor opens the copy: the picture's colour covers more of the screen than its
        // cell and the panel's preview did.
        const QColor colour
            = QFileInfo(copy).fileName() == QLatin1String("red.jpg") ? kRed : kGreen;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return pixelsOf(RoadWorld::grab(), colour)
                             > shownBefore + 4 * kMinCellPixels;
                     },
                     RoadWorld::kWaitMs),
                 "the editor never showed the copy");
    }

    void albumPickerAddsTwoPictures()
    {
        m_world.program().stop();
        QVERIFY(m_world.startProgram({ m_albumFolder.filePath("yellow.jpg") }));
        const QRect window = waitForWindow();
        const QPoint yellow = waitForColour(window, kYellow, kMinCellPixels);
        const QPoint magenta = waitForColour(window, kMagenta, kMinCellPixels);
        QVERIFY2(!yellow.isNull() && !magenta.isNull(), "the pictures never showed as cells");
        QVERIFY(RoadWorld::click(yellow));
        QVERIFY(RoadWorld::xdotool({ "keydown", "ctrl" }));
        QVERIFY(RoadWorld::click(magenta));
        QVERIFY(RoadWorld::xdotool({ "keyup", "ctrl" }));
        const QRect panel(window.center().x(), window.top(), window.width() / 2, window.height());
        const QPoint upload = waitForColour(panel, kFilledButton, 200);
        QVERIFY2(!upload.isNull(), "the panel showed no upload button");
        const QPoint addToAlbum = buttonBelow(RoadWorld::grab(), upload);
        QVERIFY2(!addToAlbum.isNull(), "no button under the upload button");
        const QStringList known = m_world.programWindows();
        QVERIFY(RoadWorld::click(addToAlbum));
        const QString picker = m_world.waitForNewWindow(known);
        QVERIFY2(!picker.isEmpty(), "the album picker never showed");
        // The picker lists "create album", then the albums: the only one is its last entry.
        QPoint garden;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QList<QPoint> lines
                    = textLines(RoadWorld::grab(), RoadWorld::windowGeometry(picker));
                garden = lines.size() == 2 ? lines.last() : QPoint();
                return !garden.isNull();
            },
            RoadWorld::kWaitMs));
        QVERIFY(RoadWorld::click(garden));
        QJsonObject added;
        QVERIFY(QTest::qWaitFor(
            [&] {
                added = answeredBody("POST", "/album/add_photo");
                return !added.isEmpty();
            },
            RoadWorld::kWaitMs));
        const QJsonArray ids = added.value("fileid").toArray();
        QCOMPARE(ids.size(), 2);
        for (const QJsonValue &id : ids)
            QVERIFY(id.toVariant().toLongLong() > 0);
        QCOMPARE(peerUploads(), 4);
    }

private:
    QRect waitForWindow()
    {
        QDeadlineTimer deadline(RoadWorld::kWaitMs);
        while (!deadline.hasExpired() && m_world.program().isRunning()) {
            const QStringList windows = m_world.programWindows();
            if (!windows.isEmpty())
                return RoadWorld::windowGeometry(windows.first());
            QTest::qWait(250);
        }
        return QRect();
    }
    QPoint waitForColour(const QRect &area, const QColor &colour, int minPixels)
    {
        QDeadlineTimer deadline(RoadWorld::kWaitMs);
        while (!deadline.hasExpired() && m_world.program().isRunning()) {
            const QPoint found = centreIn(RoadWorld::grab(), area, colour, minPixels);
            if (!found.isNull())
                return found;
            QTest::qWait(250);
        }
        RoadWorld::keepScreen(QStringLiteral("uploadroad-failure"));
        return QPoint();
    }
    // The centre of the white button right under the one at point, in the same column.
    static QPoint buttonBelow(const QImage &screen, const QPoint &point)
    {
        // Along the button's left margin, clear of its text: the button ends where the window's
        // dark ground begins.
        int x = point.x();
        while (x > 0 && qGray(screen.pixel(x, point.y())) > 80)
            --x;
        x += 6;
        const auto white = [&](int y) { return qGray(screen.pixel(x, y)) >= 250; };
        int y = point.y();
        while (y < screen.height() && !white(y))
            ++y;
        const int top = y;
        while (y < screen.height() && white(y))
            ++y;
        return y - top >= 10 ? QPoint(point.x(), (top + y) / 2) : QPoint();
    }
    // The centre of the first cloud cell: the red or the green picture right of the source
    // pane.
    static QPoint firstCloudCell(const QImage &screen, const QRect &window)
    {
        const QRect area
            = window.adjusted(window.width() / 5, 60, -window.width() / 3, -10) & screen.rect();
        const QPoint red = centreIn(screen, area, kRed, kMinCellPixels);
        return red.isNull() ? centreIn(screen, area, kGreen, kMinCellPixels) : red;
    }
    // How many pixels of the screen are near the colour.
    static int pixelsOf(const QImage &screen, const QColor &colour)
    {
        int count = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                count += nearColour(screen.pixelColor(x, y), colour) ? 1 : 0;
        return count;
    }
    // The centres of the lines of text on the card of a popup, top to bottom: light drawing on
    // the card, which is everything of the popup not left black around it.
    static QList<QPoint> textLines(const QImage &screen, const QRect &popup)
    {
        QRect card;
        for (int y = popup.top(); y <= popup.bottom(); ++y)
            for (int x = popup.left(); x <= popup.right(); ++x)
                if (screen.rect().contains(x, y) && qGray(screen.pixel(x, y)) > 20)
                    card |= QRect(x, y, 1, 1);
        card.adjust(4, 4, -4, -4);
        QList<QPoint> lines;
        int top = -1;
        int gap = 0;
        for (int y = card.top(); y <= card.bottom() + 1; ++y) {
            bool inked = false;
            for (int x = card.left(); y <= card.bottom() && x <= card.right() && !inked; ++x)
                inked = qGray(screen.pixel(x, y)) > 110;
            if (inked) {
                if (top < 0)
                    top = y;
                gap = 0;
            } else if (top >= 0 && ++gap > 3) {
                lines << QPoint(card.center().x(), (top + y - gap) / 2);
                top = -1;
            }
        }
        return lines;
    }
    // The body of the first request of that kind the album service answered with 200.
    QJsonObject answeredBody(const QString &method, const QString &target) const
    {
        for (const QJsonObject &entry : m_world.albumRequests())
            if (entry.value("method").toString() == method && entry.value("status").toInt() == 200
                && entry.value("target").toString().startsWith("/cloud-album/api/v1" + target))
                return QJsonDocument::fromJson(entry.value("body").toString().toUtf8()).object();
        return {};
    }
    bool recordedBoth() const
    {
        const auto hits = PUploadRecordMgr::lookupUploadCache(
            RoadWorld::user(), { m_folder.filePath("red.jpg"), m_folder.filePath("green.jpg") });
        return hits.size() == 2 && hits[0].found && hits[1].found;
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
    bool requested(const QString &method, const QString &target) const
    {
        for (const QJsonObject &entry : m_world.albumRequests())
            if (entry.value("method").toString() == method && entry.value("status").toInt() == 200
                && entry.value("target").toString().startsWith("/cloud-album/api/v1" + target))
                return true;
        return false;
    }

    RoadWorld m_world;
    QTemporaryDir m_folder;
    QTemporaryDir m_albumFolder;
    QTemporaryDir m_downloads;
};

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestUploadRoad>(argc, argv);
}

#include "tst_uploadroad.moc"
