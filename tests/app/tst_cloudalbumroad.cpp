// Cloud albums as a user meets them: the staged program, signed in silently as the road world's
// user who consented already, lists the album service's three albums under "Cloud Albums"; the
// title's "+", a name and Return make a fourth, which the service stores and the program opens.
// Clicks and keys go through xdotool; the rows are read from grabs of the screen, which is kept
// when they never come.
#include "tests/app/support/RoadWorld.h"
#include "tests/app/support/SourcePaneRows.h"

#include <QtTest>
#include <functional>

namespace {

const QStringList kSeeded = { "Beach", "Mountains", "Family" };

} // namespace

class TestCloudAlbumRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        for (const QString &name : kSeeded)
            QVERIFY(m_world.album().command(
                QStringLiteral("addalbum %1 %2").arg(RoadWorld::user(), name)));
    }

    void listsTheAlbumsAndMakesAFourth()
    {
        QVERIFY(m_world.startProgram());
        // The title with its icon, name and "+", and one row per album.
        QList<panerows::Row> albums = waitForAlbumSection([](const QList<panerows::Row> &section) {
            return section.size() == 4 && section.first().pieces == 3;
        });
        QVERIFY2(!albums.isEmpty(), "the three albums never showed under their title");
        QVERIFY(!albums.first().selected);

        const QStringList known = m_world.programWindows();
        const panerows::Row title = albums.first();
        // The "+" is the title's last drawing, at its right end.
        QVERIFY(RoadWorld::click({ title.ink.right() - 6, title.ink.center().y() }));
        const QString dialog = m_world.waitForNewWindow(known);
        QVERIFY2(!dialog.isEmpty(), "no dialog asked for a name");
        // The name field takes the keyboard once clicked: the first drawing under the title.
        const QPoint field = fieldUnderTitle(RoadWorld::windowGeometry(dialog));
        QVERIFY2(!field.isNull(), "the dialog showed no field");
        QVERIFY(RoadWorld::click(field));
        QVERIFY(RoadWorld::xdotool({ "type", "--delay", "20", "Holidays" }));
        QVERIFY(RoadWorld::xdotool({ "key", "Return" }));
        // Away from the pane, so that no row is lit by the mouse.
        QVERIFY(RoadWorld::xdotool({ "mousemove", "5", "5" }));

        // The new album comes on top and is the one opened.
        albums = waitForAlbumSection([](const QList<panerows::Row> &section) {
            return section.size() == 5 && section.first().pieces == 3 && section[1].selected;
        });
        QVERIFY2(!albums.isEmpty(), "the new album never showed opened on top");
        for (int row = 2; row < albums.size(); ++row)
            QVERIFY(!albums[row].selected);
        QVERIFY(QTest::qWaitFor([&] { return requested("GET", "/album/photos?albumid=4"); },
                                RoadWorld::kWaitMs));
        QVERIFY(requested("POST", "/album/create"));
        // The service keeps the name: it takes no second album of it.
        QVERIFY(!m_world.album().command(
            QStringLiteral("addalbum %1 Holidays").arg(RoadWorld::user())));
        QVERIFY(m_world.program().isRunning());
    }

private:
    // The album section once it passes the check; empty (with the screen kept) when it never did.
    QList<panerows::Row>
    waitForAlbumSection(const std::function<bool(const QList<panerows::Row> &)> &check)
    {
        QDeadlineTimer deadline(RoadWorld::kWaitMs);
        while (!deadline.hasExpired() && m_world.program().isRunning()) {
            const QStringList windows = m_world.programWindows();
            if (!windows.isEmpty()) {
                const QList<panerows::Row> section = panerows::firstIndentedSection(
                    panerows::rows(RoadWorld::grab(), RoadWorld::windowGeometry(windows.first())));
                if (check(section))
                    return section;
            }
            QTest::qWait(250);
        }
        RoadWorld::keepScreen(QStringLiteral("cloudalbumroad-failure"));
        return {};
    }
    // The centre of the name field's pale hint on the dialog's white card: the second band of
    // drawing in the card's left half, below the title.
    static QPoint fieldUnderTitle(const QRect &dialog)
    {
        const QImage screen = RoadWorld::grab();
        QRect card;
        for (int y = dialog.top(); y <= dialog.bottom(); ++y)
            for (int x = dialog.left(); x <= dialog.right(); ++x)
                if (screen.rect().contains(x, y) && qGray(screen.pixel(x, y)) > 250)
                    card |= QRect(x, y, 1, 1);
        // Inside its round corners.
        card.adjust(12, 12, -12, -12);
        QList<QRect> bands;
        int gap = 3;
        for (int y = card.top(); y <= card.bottom() && bands.size() <= 2; ++y) {
            QRect drawn;
            for (int x = card.left(); x < card.center().x(); ++x)
                if (qGray(screen.pixel(x, y)) < 250)
                    drawn |= QRect(x, y, 1, 1);
            if (drawn.isNull()) {
                ++gap;
                continue;
            }
            if (gap >= 3)
                bands << QRect();
            gap = 0;
            bands.last() |= drawn;
        }
        return bands.size() >= 2 ? bands[1].center() : QPoint();
    }
    // Whether the album service answered that request with success.
    bool requested(const QString &method, const QString &target) const
    {
        for (const QJsonObject &entry : m_world.albumRequests())
            if (entry.value("method").toString() == method && entry.value("status").toInt() == 200
                && entry.value("target").toString().startsWith("/cloud-album/api/v1" + target))
                return true;
        return false;
    }

    RoadWorld m_world;
};

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestCloudAlbumRoad>(argc, argv);
}

#include "tst_cloudalbumroad.moc"
