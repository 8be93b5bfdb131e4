// Cloud pictures as a user meets them: the staged program, signed in silently as the road world's
// user, shows the album service's three one-colour pictures under "Redor Ivevuru"; one of them,
// picked with Ctrl and a click, goes with Delete and the dialog's yes, from the grid and from the
// service. Started again, the program shows the other two from its thumbnail cache without
// asking the service for thumbnails. Clicks and keys go through xdotool; what shows is read from
// grabs of the screen, which is kept when it never comes.
#include "tests/app/support/RoadWorld.h"
#include "tests/app/support/SourcePaneRows.h"
#include "tests/cloud/support/SeededPicture.h"

#include <QtTest>
#include <functional>

namespace {

const QString kApi = QStringLiteral("/cloud-album/api/v1");
constexpr int kMinPixels = 400;

// The colour the service gives a picture of that name (one colour taken from the name).
QColor colourOf(const QString &name)
{
    return QImage::fromData(seededPictureBytes(name, 4, 4)).pixelColor(0, 0);
}

bool isVivid(const QColor &colour)
{
    const int high = qMax(colour.red(), qMax(colour.green(), colour.blue()));
    const int low = qMin(colour.red(), qMin(colour.green(), colour.blue()));
    return high - low > 120 && high > 120;
}

// Three picture names whose colours no window part has and no other of them is near.
QStringList vividNames()
{
    QStringList names;
    for (int i = 0; names.size() < 3 && i < 1000; ++i) {
        const QString name = QStringLiteral("colour%1.png").arg(i);
        const QColor colour = colourOf(name);
        const bool apart = std::all_of(names.cbegin(), names.cend(), [&](const QString &other) {
            const QColor known = colourOf(other);
            return qAbs(known.red() - colour.red()) + qAbs(known.green() - colour.green())
                + qAbs(known.blue() - colour.blue())
                > 200;
        });
        if (isVivid(colour) && apart)
            names << name;
    }
    return names;
}

} // namespace

class TestCloudThumbRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.start());
        m_names = vividNames();
        QCOMPARE(m_names.size(), 3);
        for (const QString &name : m_names)
            QVERIFY(m_world.album().command(
                QStringLiteral("addpicture %1 48 48 %2").arg(RoadWorld::user(), name)));
    }

    void showsDeletesAndCachesCloudPictures()
    {
        QVERIFY(m_world.startProgram());
        QVERIFY2(waitForSignIn(0), "the program never signed in");
        QVERIFY2(openCloudPictures(), "the cloud pictures' row never showed");
        QVERIFY2(waitForColours(m_names, {}), "the three pictures never showed");

        // Ctrl and a click pick the first picture alone; Delete asks, Return says yes.
        const QPoint first = centreOf(m_names.first());
        QVERIFY(!first.isNull());
        const QStringList known = m_world.programWindows();
        // The keys go to the program's window.
        QVERIFY(!known.isEmpty());
        QVERIFY(RoadWorld::xdotool({ "windowfocus", "--sync", known.first() }));
        QVERIFY(RoadWorld::xdotool({ "mousemove", QString::number(first.x()),
                                     QString::number(first.y()), "keydown", "ctrl", "click", "1",
                                     "keyup", "ctrl" }));
        // The grid takes the pick on the release; the key comes after it.
        QTest::qWait(300);
        QVERIFY(RoadWorld::xdotool({ "key", "Delete" }));
        QVERIFY2(!m_world.waitForNewWindow(known).isEmpty(), "no dialog asked before deleting");
        QVERIFY(RoadWorld::xdotool({ "key", "Return" }));
        QVERIFY(RoadWorld::xdotool({ "mousemove", "5", "5" }));
        QVERIFY2(waitForColours(m_names.mid(1), { m_names.first() }),
                 "the deleted picture stayed in the grid");
        QVERIFY(answered("POST", "/files/batch_delete"));

        // Started again, the two left come from the cache: the service lists them and is asked
        // for no thumbnail.
        m_world.program().stop();
        const int logStart = m_world.albumRequests().size();
        QVERIFY(m_world.startProgram());
        QVERIFY2(waitForSignIn(logStart), "the program never signed in after the restart");
        QVERIFY2(openCloudPictures(), "the cloud pictures' row never showed after the restart");
        QVERIFY2(waitForColours(m_names.mid(1), { m_names.first() }),
                 "the two pictures left never showed after the restart");
        QVERIFY(m_world.album().command(QStringLiteral("clear /none")));
        const QList<QJsonObject> since = m_world.albumRequests().mid(logStart);
        QVERIFY(std::any_of(since.cbegin(), since.cend(), [](const QJsonObject &entry) {
            return entry.value("target").toString().startsWith(kApi + "/files/lists");
        }));
        for (const QJsonObject &entry : since)
            QVERIFY2(!entry.value("target").toString().startsWith(kApi + "/files/thumbnail"),
                     qPrintable(entry.value("target").toString()));
    }

private:
    // Once the silent sign-in reached the album service (the album list it asks for then)
    // after the first logStart requests; before it, the cloud row would ask for a login.
    bool waitForSignIn(int logStart)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<QJsonObject> since = m_world.albumRequests().mid(logStart);
                return std::any_of(since.cbegin(), since.cend(), [](const QJsonObject &entry) {
                    return entry.value("target").toString().startsWith(kApi + "/album/lists");
                });
            },
            RoadWorld::kWaitMs);
    }
    // Clicks "Redor Ivevuru", the row above "Cloud Albums" (the row drawn in three pieces: icon,
    // name and "+").
    bool openCloudPictures()
    {
        QDeadlineTimer deadline(RoadWorld::kWaitMs);
        while (!deadline.hasExpired() && m_world.program().isRunning()) {
            const QStringList windows = m_world.programWindows();
            if (!windows.isEmpty()) {
                const QList<panerows::Row> rows
                    = panerows::rows(RoadWorld::grab(), RoadWorld::windowGeometry(windows.first()));
                for (int i = 1; i < rows.size(); ++i) {
                    if (rows[i].pieces == 3)
                        return RoadWorld::click(rows[i - 1].ink.center())
                            && RoadWorld::xdotool({ "mousemove", "5", "5" });
                }
            }
            QTest::qWait(250);
        }
        RoadWorld::keepScreen(QStringLiteral("cloudthumbroad-pane"));
        return false;
    }
    // The centre of the first cell showing the picture, top to bottom, left to right.
    static QPoint centreOf(const QString &name)
    {
        const QImage screen = RoadWorld::grab();
        const QColor colour = colourOf(name);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                if (!nearColour(screen.pixelColor(x, y), colour))
                    continue;
                int right = x;
                while (right + 1 < screen.width()
                       && nearColour(screen.pixelColor(right + 1, y), colour))
                    ++right;
                int bottom = y;
                while (bottom + 1 < screen.height()
                       && nearColour(screen.pixelColor((x + right) / 2, bottom + 1), colour))
                    ++bottom;
                if (right - x >= 20 && bottom - y >= 20)
                    return QPoint((x + right) / 2, (y + bottom) / 2);
                x = right;
            }
        return QPoint();
    }
    // Once the pictures of shown show and those of gone do not; false (the screen kept) when
    // that never came.
    bool waitForColours(const QStringList &shown, const QStringList &gone)
    {
        const bool came = QTest::qWaitFor(
            [&] {
                const QImage screen = RoadWorld::grab();
                const auto visible = [&](const QString &name) {
                    return !centreOfColour(screen, colourOf(name), kMinPixels).isNull();
                };
                return std::all_of(shown.cbegin(), shown.cend(), visible)
                    && std::none_of(gone.cbegin(), gone.cend(), visible);
            },
            RoadWorld::kWaitMs);
        if (!came)
            RoadWorld::keepScreen(QStringLiteral("cloudthumbroad-grid"));
        return came;
    }
    bool answered(const QString &method, const QString &path) const
    {
        const QList<QJsonObject> entries = m_world.albumRequests();
        return std::any_of(entries.cbegin(), entries.cend(), [&](const QJsonObject &entry) {
            return entry.value("method").toString() == method
                && entry.value("status").toInt() == 200
                && entry.value("target").toString().startsWith(kApi + path);
        });
    }

    RoadWorld m_world;
    QStringList m_names;
};

int main(int argc, char **argv)
{
    return RoadWorld::exec<TestCloudThumbRoad>(argc, argv);
}

#include "tst_cloudthumbroad.moc"
