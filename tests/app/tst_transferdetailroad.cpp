// A failed upload as a user meets it, in the staged program signed in silently as the road
// world's user: the cloud button of a picture's cell, clicked, sends the picture up through the
// cloud client, which fails it; the button, clicked again, asks the cloud client to show its
// transfers ("notifyShowTransDetail" in its log). The button is found on grabs of the screen as
// what the pointer brings up at the cell's lower left; the screen is kept when it never comes.
#include "tests/app/support/RoadWorld.h"

#include <QtTest>

namespace {

const QColor kRed(230, 20, 20);
constexpr int kMinCellPixels = 400;

// The bounding box of the pixels near the colour in area.
QRect areaOfColour(const QImage &screen, const QRect &area, const QColor &colour)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (nearColour(QColor(screen.pixel(x, y)), colour))
                found |= QRect(x, y, 1, 1);
    return found;
}

// The centre of what differs between the two grabs inside area; null when nothing does.
QPoint centreOfChange(const QImage &before, const QImage &after, const QRect &area)
{
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed.isNull() ? QPoint() : changed.center();
}

} // namespace

class TestTransferDetailRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        QVERIFY(m_folder.isValid());
        QImage picture(160, 160, QImage::Format_RGB32);
        picture.fill(kRed);
        QVERIFY(picture.save(m_folder.filePath("red.jpg"), "JPEG", 95));
    }

    void aFailedUploadsButtonShowsTheTransfers()
    {
        QVERIFY(m_world.clientCommand(QStringLiteral("fail 1")));
        QVERIFY(m_world.startProgram({ m_folder.filePath("red.jpg") }));
        QRect cell;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage screen = RoadWorld::grab();
                if (centreOfColour(screen, kRed, kMinCellPixels).isNull())
                    return false;
                cell = areaOfColour(screen, screen.rect(), kRed);
                return true;
            },
            RoadWorld::kWaitMs));
        // The button's corner of the cell, with a margin for a thumbnail inside its cell.
        const QRect corner(cell.left() - 12, cell.center().y(), cell.width() / 2 + 12,
                           cell.height() / 2 + 12);
        QVERIFY(RoadWorld::xdotool({ "mousemove", "5", "5" }));
        QTest::qWait(500);
        const QImage away = RoadWorld::grab();
        QVERIFY(RoadWorld::xdotool({ "mousemove", QString::number(cell.center().x()),
                                     QString::number(cell.center().y()) }));
        QPoint button;
        QVERIFY(QTest::qWaitFor(
            [&] {
                button = centreOfChange(away, RoadWorld::grab(), corner);
                return !button.isNull();
            },
            RoadWorld::kWaitMs));
        QVERIFY(RoadWorld::click(button));

        QVERIFY2(QTest::qWaitFor(
                     [] { return RoadWorld::clientLog().contains("\nuploadFilesByPackage"); },
                     RoadWorld::kWaitMs),
                 "the upload never reached the cloud client");
        // A failed upload keeps its button shown without the pointer over the cell.
        QVERIFY(RoadWorld::xdotool({ "mousemove", "5", "5" }));
        QVERIFY(QTest::qWaitFor(
            [&] { return !centreOfChange(away, RoadWorld::grab(), corner).isNull(); },
            RoadWorld::kWaitMs));
        QTest::qWait(1000);
        // Starting the upload showed the transfers once already.
        const int shown = RoadWorld::clientLog().count("\nnotifyShowTransDetail");
        QVERIFY(RoadWorld::click(button));
        if (!QTest::qWaitFor(
                [&] { return RoadWorld::clientLog().count("\nnotifyShowTransDetail") > shown; },
                RoadWorld::kWaitMs))
            RoadWorld::keepScreen(QStringLiteral("transferdetailroad-failure"));
        QVERIFY2(RoadWorld::clientLog().count("\nnotifyShowTransDetail") == shown + 1,
                 qPrintable(RoadWorld::clientLog()));
        QCOMPARE(RoadWorld::clientLog().count("\nuploadFilesByPackage"), 1);
        QVERIFY(m_world.program().isRunning());
    }

private:
    RoadWorld m_world;
    QTemporaryDir m_folder;
};

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestTransferDetailRoad>(argc, argv);
}

#include "tst_transferdetailroad.moc"
