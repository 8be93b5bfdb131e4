// Mouse events go through the window as the platform would send them, so a press keeps the
// pointer grab and a move carries the held button: the pane's edge is dragged for real.
#define QTEST_QPA_MOUSE_HANDLING

#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvListRightMenu.h"
#include "browser/sourcepane/PvMainTitleLabel.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "support/GridFakes.h"
#include "support/PaneFakes.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/skin/support/FakeSkinTileHost.h"
#include "tests/skin/support/PlainStyleHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Upper limit of a wait in milliseconds; QTest::qWaitFor returns as soon as its condition holds,
// so a passing test seldom spends it.
constexpr int kWaitMs = 10000;

Album_Lists_Item_Result album(qint64 id, const QString &name)
{
    Album_Lists_Item_Result item;
    item.albumid = id;
    item.name = name;
    return item;
}

// The status part of a cloud answer. The user in it matters: the pane is expected to ignore added
// pictures reported for someone other than the logged-in user.
HttpRespBaseInfo outcome(bool success, const QString &user)
{
    HttpRespBaseInfo info;
    info.success = success;
    info.userId = user;
    return info;
}

// Records what the pane's rows hand to the browsing view.
class RecordingDropView : public QObject
{
    Q_OBJECT

public:
    // Q_INVOKABLE enters the method in the meta-object under exactly this spelling, so a caller
    // that knows only a QObject can reach it by name. Each drop becomes one list, with the target
    // first and the paths after it.
    Q_INVOKABLE void accecptDragFiles(const QString &target, const QStringList &paths)
    {
        drops.append(QStringList { target } + paths);
    }

    QList<QStringList> drops;
};

// The pane inside a stand-in view beside a stand-in middle pane, in a window of its own.
struct PaneWorld
{
    // Builds window, view, pane and middle pane, then shows the window and waits for it. The
    // middle pane takes the stretch, so width the source pane gains or loses comes out of it.
    explicit PaneWorld(int windowWidth = 900, int middleMinimum = 200)
    {
        // Set before the pane is built, so the pane starts with u1 logged in; listAlbums() answers
        // for whichever user is set here at the time.
        login.user = QStringLiteral("u1");
        auto *windowLayout = new QHBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        view = new QWidget(&window);
        windowLayout->addWidget(view);
        auto *layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        pane = new PvDirListWidget(host, cloud, login, settings, formats, view);
        // The pane starts at exactly the width it asks for, which lets the drag test treat
        // listWidth() as both the start and the lower limit.
        pane->setFixedWidth(pane->listWidth());
        middle = new QWidget(view);
        middle->setMinimumWidth(middleMinimum);
        layout->addWidget(pane, 0, Qt::AlignLeft);
        layout->addWidget(middle, 1);
        // The view may not shrink below both panes together; the drag test expects this minimum to
        // grow by as much as the pane does.
        view->setMinimumWidth(middleMinimum + pane->width());
        host.middle = middle;
        host.dropView = &dropView;
        window.resize(windowWidth, 600);
        window.show();
        // Stored for the test to check, because a QVERIFY in here would leave just the constructor
        // and let the test run on.
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // Plays the cloud's answer to an album request and waits until the resulting rows are visible.
    // An empty list counts as shown at once, since the loop finds no hidden row.
    void listAlbums(const QList<Album_Lists_Item_Result> &items)
    {
        auto result = std::make_shared<Album_Lists_Result>();
        result->total = items.size();
        result->items.assign(items.begin(), items.end());
        // The answer carries the user logged in now, so a test that changes login.user first gets
        // its rows accepted for the new user.
        emit cloud.albumListGet(outcome(true, login.user), 0, result);
        // New rows show once the event loop has run.
        rowsShown = QTest::qWaitFor(
            [this] {
                for (PvSubLabelTitle *row : pane->albumList()->rows())
                    if (!row->isVisible())
                        return false;
                return true;
            },
            kWaitMs);
    }

    // Finds the row by album id, not by position; null when the pane lists no such album.
    PvSubLabelTitle *albumRow(qint64 id) const
    {
        for (PvSubLabelTitle *row : pane->albumList()->rows())
            if (row->album().albumid == id)
                return row;
        return nullptr;
    }

    // Everything queued before now has run once this returns.
    static void drainQueued()
    {
        bool reached = false;
        // Events of equal priority are delivered to a thread in the order they were posted, so
        // when this marker runs, the calls queued before it have run too.
        QMetaObject::invokeMethod(
            qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        QVERIFY(QTest::qWaitFor([&reached] { return reached; }, kWaitMs));
    }

    // The order of the fields matters. Members are destroyed in reverse, so the window, which owns
    // the pane through its parents, goes before the settings, formats, host, cloud and login that
    // the pane was given by reference; the store likewise outlives the settings built on it.
    platform::FakeSettingsStore store;
    PSettings settings { store };
    ImageFormats formats;
    FakePaneHost host;
    AlbumCloud cloud;
    FakeLogin login;
    RecordingDropView dropView;
    QWidget window;
    bool exposed = false;
    bool rowsShown = false;
    // Owned by the window through the parent chain; these pointers just give the tests access.
    QWidget *view = nullptr;
    QWidget *middle = nullptr;
    PvDirListWidget *pane = nullptr;
};

// Searches by object name because an entry's text can change, as the backup entry's does between
// "open" and "close". Null when the menu has no such entry.
QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Chooses a menu entry with a real click instead of triggering the action, so the menu's own mouse
// handling and closing take part. The menu must already have been popped up.
void clickEntry(QMenu *menu, const QString &name)
{
    QAction *action = actionNamed(menu, name);
    QVERIFY2(action, qPrintable(name));
    // The entry's rectangle is of use only once the menu is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
}

// Measures how much was drawn: a pixel counts as soon as it is not fully transparent, so faint
// edge pixels count as well. An empty image gives 0.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// Looks for at least one pixel of exactly this colour at full opacity. Blended pixels at the edges
// of letters do not match, so a hit means a stroke was really painted in that colour.
bool hasSolidPixel(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == (colour | 0xFF000000u))
                return true;
    return false;
}

} // namespace

class TestSourcePaneRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBuiltinResources();
        setDpiScaleFactorOverride(1.0);
        m_shell.settingsObject = &m_eventSettings;
        m_shell.hasRegistry = true;
        m_shell.filters = QStringList { "*.jpg", "*.png" };
        HelperServices services;
        services.shell = &m_shell;
        services.collector = &m_collector;
        // Held in a member so that the services stay in place for all tests and are taken down in
        // cleanupTestCase().
        m_services = std::make_unique<ScopedHelperServices>(services);
        // The style host is current just while the style is constructed and installed, and is
        // withdrawn right after. The application owns the style from here on.
        PhotoStyleHost::setCurrent(&m_styleHost);
        QApplication::setStyle(new PhotoStyle);
        PhotoStyleHost::setCurrent(nullptr);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_files.filePath("a.jpg")));
        // A real file that is no picture, for the drags that must be refused or filtered.
        QFile notes(m_files.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
    }

    void cleanupTestCase()
    {
        // Installing another style deletes the PhotoStyle, so it is gone before the services are
        // reset and before the style host member is destroyed.
        QApplication::setStyle(QStringLiteral("fusion"));
        m_services.reset();
    }

    // "grown": by the drag; "third": a third of the window; "unchanged": the width needed.
    void draggingTheRightEdge_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("middleMinimum");
        QTest::addColumn<int>("dx");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wider") << 900 << 200 << 40 << "grown";
        // A third of 660 is 220, and a drag of 300 to the right aims well past it, so the pane
        // must stop at 220.
        QTest::newRow("at most a third of the window") << 660 << 100 << 300 << "third";
        QTest::newRow("never below the minimum") << 900 << 200 << -60 << "unchanged";
        // Of the 900 pixels the middle pane claims 700, so the source pane has no room for another
        // 40 and must keep its starting width.
        QTest::newRow("the middle pane keeps its minimum") << 900 << 700 << 40 << "unchanged";
    }
    void draggingTheRightEdge()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, middleMinimum);
        QFETCH(int, dx);
        QFETCH(QString, expected);
        PaneWorld world(windowWidth, middleMinimum);
        QVERIFY(world.exposed);
        // Read from the pane instead of written as a number, because the width its titles need
        // depends on the font.
        const int minimum = world.pane->listWidth();
        QCOMPARE(world.pane->width(), minimum);
        const int viewMinimum = world.view->minimumWidth();

        // The last pixel column that still belongs to the pane, halfway down the 600 pixel high
        // window.
        const QPoint edge(world.pane->width() - 1, 300);
        // Hovering comes first: the cursor's change of shape shows that the pane has recognised
        // its edge before the button goes down.
        QTest::mouseMove(world.pane, edge);
        QCOMPARE(world.pane->cursor().shape(), Qt::SizeHorCursor);
        QTest::mousePress(world.pane, Qt::LeftButton, Qt::NoModifier, edge);
        // Positions are relative to the pane's left side, which stays put while the right edge
        // moves. For dx = 40 the moves go to 20 and then 40 past the edge, and the pane must end
        // 40 wider, not 60.
        QTest::mouseMove(world.pane, edge + QPoint(dx / 2, 0));
        QTest::mouseMove(world.pane, edge + QPoint(dx, 0));
        QTest::mouseRelease(world.pane, Qt::LeftButton, Qt::NoModifier, edge + QPoint(dx, 0));
        QCOMPARE(world.pane->cursor().shape(), Qt::ArrowCursor);

        const int wanted = expected == "grown" ? minimum + dx
            : expected == "third"              ? windowWidth / 3
                                               : minimum;
        QCOMPARE(world.pane->width(), wanted);
        QVERIFY(world.middle->width() >= middleMinimum);
        // The width reached is also stored in the settings, after the limits have been applied:
        // 220 for the drag of 300, not the width the pointer asked for.
        QCOMPARE(world.settings.listWidth(), wanted);
        // A wider pane raises the window's minimum by the same amount, so that shrinking the
        // window later cannot squeeze the middle pane; a gain of 40 adds 40.
        if (wanted != minimum)
            QCOMPARE(world.window.minimumWidth(), viewMinimum + wanted - minimum);
        // The content of the scroll area has to follow the pane, or the rows would keep their old
        // width.
        QCOMPARE(world.pane->scrollArea()->widget()->width(), wanted);
    }

    void albumMenuRenamesThroughTheView()
    {
        PaneWorld world;
        // Two albums, so that the request below proves it carries the id of the clicked row and
        // not simply that of the first.
        world.listAlbums({ album(5, "five"), album(6, "six") });
        PvSubLabelTitle *row = world.albumRow(6);
        QVERIFY(row && world.exposed && world.rowsShown);
        QTest::mouseClick(row, Qt::RightButton, Qt::NoModifier, row->rect().center());
        QVERIFY(row->albumMenu() && row->albumMenu()->isVisible());
        // The row stays lit while its menu is open, to show which album the menu belongs to.
        QVERIFY(row->isHovered());
        clickEntry(row->albumMenu(), "PvListRightMenu_action_albumRename");
        // The menu entry passes just the album's id to the host; the renaming itself is left to
        // the view.
        QCOMPARE(world.host.renameRequests, QList<qlonglong> { 6 });
        // The highlight goes when the menu has closed, which may take a turn of the event loop,
        // hence the wait.
        QVERIFY(QTest::qWaitFor([row] { return !row->isHovered(); }, kWaitMs));
    }

    // The row goes only when the cloud reports the album deleted; the pictures go with it only
    // when the confirmation's box was ticked.
    void deletingAnAlbumAsksFirst_data()
    {
        QTest::addColumn<bool>("fromMenu");
        // The confirmation's result as the fake host returns it: 1 confirms, 2 refuses and 0
        // stands for a dialog that was closed.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("withPictures");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("menu, confirmed") << true << 1 << false << QStringList { "albumDelete 6 0" };
        QTest::newRow("menu, with pictures")
            << true << 1 << true << QStringList { "albumDelete 6 1" };
        // The box is ticked here, yet a refusal must still send nothing to the cloud.
        QTest::newRow("menu, refused") << true << 2 << true << QStringList();
        QTest::newRow("menu, closed") << true << 0 << false << QStringList();
        QTest::newRow("view's command, confirmed")
            << false << 1 << false << QStringList { "albumDelete 6 0" };
        QTest::newRow("view's command, refused") << false << 2 << false << QStringList();
    }
    void deletingAnAlbumAsksFirst()
    {
        QFETCH(bool, fromMenu);
        QFETCH(int, answer);
        QFETCH(bool, withPictures);
        QFETCH(QStringList, calls);
        PaneWorld world;
        world.listAlbums({ album(5, "five"), album(6, "six") });
        // Drops the calls recorded while the pane was set up, so that the comparison below sees
        // the deletion alone.
        world.cloud.calls.clear();
        world.host.confirmAnswer = answer;
        // The state of the confirmation's box reaches the pane through this setting; it decides
        // the last number of the recorded call, 1 with the pictures and 0 without.
        world.settings.setDeleteAlbumPic(withPictures);
        m_collector.events.clear();
        if (fromMenu) {
            PvSubLabelTitle *row = world.albumRow(6);
            QVERIFY(row && world.exposed && world.rowsShown);
            QTest::mouseClick(row, Qt::RightButton, Qt::NoModifier, row->rect().center());
            QVERIFY(row->albumMenu());
            clickEntry(row->albumMenu(), "PvListRightMenu_action_albumDelete");
        } else {
            // The view's own command has to ask the same question and send the same call as the
            // menu entry.
            world.pane->deleteAlbum(6);
        }
        QCOMPARE(world.host.confirmations, QStringList { "Are you sure delete this album" });
        QCOMPARE(world.cloud.calls, calls);
        QVERIFY(world.albumRow(6));
        // One event for each deletion sent and none after a refusal. The size is compared first
        // because the loop below checks nothing when the list is empty.
        QCOMPARE(m_collector.events.size(), calls.size());
        for (const PostedEvent &event : qAsConst(m_collector.events)) {
            QCOMPARE(event.name, QStringLiteral("pcview_album_cloudalbum"));
            // The type is "menu" for the view's command as well, since both ways in share the same
            // reporting.
            QCOMPARE(event.fields.value("type"), QStringLiteral("menu"));
            QCOMPARE(event.fields.value("action"), QStringLiteral("delete"));
        }
    }

    void folderMenuShowsTheCurrentBackupState()
    {
        AlbumCloud cloud;
        // The folder is already backed up, so the menu has to offer switching the backup off.
        cloud.backupFolders = QStringList { "/p" };
        PvListRightMenu menu(QStringLiteral("/p"), cloud, nullptr);
        QAction *action = actionNamed(&menu, "PvListRightMenu_action_autoToCloud");
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("close auto to cloud"));
        QSignalSpy switched(&menu, &PvListRightMenu::autoUploadToCloud);
        menu.popup(QPoint(20, 20));
        clickEntry(&menu, "PvListRightMenu_action_autoToCloud");
        QCOMPARE(switched.size(), 1);
        // The signal carries the wanted new state: false, because the backup was on.
        QCOMPARE(switched.at(0).at(0).toBool(), false);
        // The menu flips its text on the click by itself. The cloud's list still holds "/p", so
        // the next opening is expected to return to the "close" text.
        QCOMPARE(action->text(), QStringLiteral("open auto to cloud"));
        // The menu has to be closed before it is popped up again, otherwise it would not go
        // through a fresh opening, which is where it reads the state.
        QVERIFY(QTest::qWaitFor([&menu] { return !menu.isVisible(); }, kWaitMs));

        // Switched on elsewhere meanwhile: the menu shows it when it opens again.
        menu.popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(action->text(), QStringLiteral("close auto to cloud"));
        menu.hide();
        // The same check in the other direction: with the folder gone from the list, the next
        // opening offers switching on.
        cloud.backupFolders.clear();
        menu.popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(action->text(), QStringLiteral("open auto to cloud"));
    }

    void addPictureMenuOffersBothSources()
    {
        // Built without a folder and a cloud, the menu takes its other form, with two sources for
        // pictures instead of the backup switch.
        PvListRightMenu menu(nullptr);
        QSignalSpy cloud(&menu, &PvListRightMenu::selectCloudPic);
        QSignalSpy local(&menu, &PvListRightMenu::selectLocalPic);
        QCOMPARE(menu.actions().size(), 2);
        menu.popup(QPoint(20, 20));
        clickEntry(&menu, "PvListRightMenu_action_selectLocalPic");
        QCOMPARE(local.size(), 1);
        QVERIFY(cloud.isEmpty());
        QVERIFY(QTest::qWaitFor([&menu] { return !menu.isVisible(); }, kWaitMs));
        menu.popup(QPoint(20, 20));
        clickEntry(&menu, "PvListRightMenu_action_selectCloudPic");
        QCOMPARE(cloud.size(), 1);
        // Still 1 from the first click: the second entry must not set off the first one's signal.
        QCOMPARE(local.size(), 1);
    }

    void addedPicturesAreAnnounced_data()
    {
        // The first four columns but shownAlbum, that is user, success, albumId and files, make up
        // the cloud's answer. Those from shownAlbum to tickNever set the state of view, settings
        // and notice, and the last four are what must come of it.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("success");
        QTest::addColumn<qlonglong>("albumId");
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("shownAlbum");
        QTest::addColumn<bool>("noticeOn");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tickNever");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("events");
        // The cloud's answer holds just the album's id; the name "five" has to be looked up among
        // the listed rows.
        const QString two = QStringLiteral("2 pictures have been added to the five album");
        const QStringList none;
        // The album is on screen already, so a short tip and a refresh of the grid are enough and
        // no notice is asked for.
        QTest::newRow("the shown album") << "u1" << true << 5LL << 2 << qint64(5) << true << false
                                         << 0 << false << two << false << false << none;
        // No album is shown (-1) and the notice is answered with 1, so the pane goes to album 5.
        QTest::newRow("another album, go to see")
            << "u1" << true << 5LL << 2 << qint64(-1) << true << false << 1 << false << "" << true
            << true << QStringList { "scan" };
        QTest::newRow("another album, I know")
            << "u1" << true << 5LL << 2 << qint64(6) << true << false << 2 << false << "" << true
            << false << QStringList { "already" };
        // Ticking the box and closing the notice are reported separately, the tick first.
        QTest::newRow("closed, never again")
            << "u1" << true << 5LL << 2 << qint64(-1) << true << false << 0 << true << "" << true
            << false << QStringList { "never", "close" };
        // The answer is set to 1 although no notice may appear: if one did, the album would be
        // opened and the row would fail on that too. The next row does the same.
        QTest::newRow("notice switched off") << "u1" << true << 5LL << 2 << qint64(-1) << false
                                             << false << 1 << false << "" << false << false << none;
        QTest::newRow("a dialog is open") << "u1" << true << 5LL << 2 << qint64(-1) << true << true
                                          << 1 << false << "" << false << false << none;
        QTest::newRow("failure") << "u1" << false << 5LL << 2 << qint64(5) << true << false << 0
                                 << false << "album add photos fail" << false << false << none;
        // Differs from the failure above just in the user: a failure that belongs to another
        // account stays silent.
        QTest::newRow("another user") << "u2" << false << 5LL << 2 << qint64(5) << true << false
                                      << 0 << false << "" << false << false << none;
        QTest::newRow("no user") << "" << true << 5LL << 2 << qint64(5) << true << false << 0
                                 << false << "" << false << false << none;
        // Id 0 counts as no album, even though the shown album's id is 0 as well and would match.
        QTest::newRow("album id 0") << "u1" << true << 0LL << 2 << qint64(0) << true << false << 1
                                    << false << "" << false << false << none;
        QTest::newRow("no files") << "u1" << true << 5LL << 0 << qint64(5) << true << false << 1
                                  << false << "" << false << false << none;
    }
    void addedPicturesAreAnnounced()
    {
        QFETCH(QString, user);
        QFETCH(bool, success);
        QFETCH(qlonglong, albumId);
        QFETCH(int, files);
        QFETCH(qint64, shownAlbum);
        QFETCH(bool, noticeOn);
        QFETCH(bool, dialogOpen);
        QFETCH(int, answer);
        QFETCH(bool, tickNever);
        QFETCH(QString, tip);
        QFETCH(bool, notice);
        QFETCH(bool, opened);
        QFETCH(QStringList, events);
        PaneWorld world;
        world.listAlbums({ album(5, "five"), album(6, "six") });
        world.host.shownAlbum = shownAlbum;
        world.host.dialogOpen = dialogOpen;
        world.host.noticeAnswer = answer;
        world.settings.setAddPhoto2AlbumTipsShow(noticeOn);
        // Stands for the user ticking the box while the notice is open. The setting changes in the
        // middle of the pane's handling, so the pane has to look at it again after the notice
        // returns to report "never".
        if (tickNever)
            world.host.whileNoticeRuns
                = [&world] { world.settings.setAddPhoto2AlbumTipsShow(false); };
        // The collector is shared by all tests of the class, so what earlier ones posted has to
        // go.
        m_collector.events.clear();
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        QList<qint64> ids;
        // Just the number of ids matters to the texts; two files give 100 and 101.
        for (int i = 0; i < files; ++i)
            ids.append(100 + i);
        // The pane handles the signal before emit returns, notice included, so the checks follow
        // without a wait.
        emit world.cloud.albumAddPhoto(outcome(success, user), albumId, ids);

        QCOMPARE(world.host.tips, tip.isEmpty() ? QStringList() : QStringList { tip });
        // The grid is refreshed just for the success tip, which starts with "2 ". The failure tip
        // starts with "album" and expects no refresh.
        QCOMPARE(world.host.areaUpdates, tip.startsWith("2 ") ? 1 : 0);
        if (notice)
            QCOMPARE(world.host.notices,
                     (QList<QStringList> { { "9", "Add Finished",
                                             "2 pictures have been added to the five album",
                                             "go to see", "I know" } }));
        else
            QVERIFY(world.host.notices.isEmpty());
        QCOMPARE(clicked.size(), opened ? 1 : 0);
        // "go to see" ends in the same signal as a click on the album's row, with the id as text
        // and the name beside it.
        if (opened)
            QCOMPARE(clicked.at(0), (QList<QVariant> { QString("5"), QString("five"), 5 }));
        QStringList posted;
        for (const PostedEvent &event : qAsConst(m_collector.events)) {
            QCOMPARE(event.name, QStringLiteral("pcview_album_add"));
            QCOMPARE(event.fields.value("type"), QStringLiteral("album"));
            posted.append(event.fields.value("action"));
        }
        // Compared as a list, so the order counts: "never" has to come before "close".
        QCOMPARE(posted, events);
    }

    void removedPicturesRefreshTheShownAlbum_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<qint64>("shownAlbum");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("updates");
        QTest::newRow("shown") << true << qint64(5) << 1 << 1;
        QTest::newRow("another album shown") << true << qint64(6) << 1 << 0;
        QTest::newRow("failed") << false << qint64(5) << 1 << 0;
        QTest::newRow("no files") << true << qint64(5) << 0 << 0;
    }
    void removedPicturesRefreshTheShownAlbum()
    {
        QFETCH(bool, success);
        QFETCH(qint64, shownAlbum);
        QFETCH(int, files);
        QFETCH(int, updates);
        PaneWorld world;
        world.host.shownAlbum = shownAlbum;
        // The answer names no user, yet the first case must refresh: unlike added pictures,
        // removed ones are not matched against the logged-in user. The album is 5 in each case, so
        // shownAlbum alone decides whether it is the one on screen.
        emit world.cloud.albumRemovePhoto(outcome(success, QString()), 5,
                                          files ? QList<qint64> { 7 } : QList<qint64>());
        QCOMPARE(world.host.areaUpdates, updates);
    }

    // The albums belong to the account: a login lists the new user's, a logout leaves none.
    void loginAndLogoutRefreshTheAlbums()
    {
        PaneWorld world;
        world.listAlbums({ album(5, "five"), album(6, "six") });
        world.cloud.calls.clear();
        // The new user has to be in place before the signal, because the pane acts on the signal
        // at once.
        world.login.user = QStringLiteral("u2");
        emit world.login.logined();
        // The old user's rows go immediately, not when the new list arrives, so nobody sees
        // another account's albums in between.
        QVERIFY(world.pane->albumList()->rows().isEmpty());
        QCOMPARE(world.cloud.calls, QStringList { "albumLists 0 500" });
        QCOMPARE(world.host.loginRefreshes, 1);
        world.listAlbums({ album(7, "seven") });
        QCOMPARE(world.pane->albumList()->rows().size(), 1);
        // The list shrinks to its rows: after two albums and then one, its height is that of a
        // single row.
        QCOMPARE(world.pane->albumList()->height(), world.albumRow(7)->height());

        world.login.user.clear();
        emit world.login.logouted();
        QVERIFY(world.pane->albumList()->rows().isEmpty());
        QCOMPARE(world.pane->albumList()->height(), 0);
        // The calls were not cleared since the login, so the one entry shows that the logout
        // requested no list.
        QCOMPARE(world.cloud.calls, QStringList { "albumLists 0 500" });
        QCOMPARE(world.host.loginRefreshes, 2);
    }

    void dropsGoToTheRowsPlace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("handed");
        const QStringList picture { "a.jpg" };
        QTest::newRow("cloud pictures") << "cloud" << picture << true << "0" << picture;
        QTest::newRow("an album") << "album 5" << picture << true << "5" << picture;
        // The row takes the drag but hands nothing on. "0" is the target the cloud pictures row
        // uses, so passing this album's id would send the files there.
        QTest::newRow("the album of id 0") << "album 0" << picture << true << "" << QStringList();
        QTest::newRow("a folder") << "folder" << picture << true << "folder" << picture;
        // One picture is enough for the drag to be accepted; the text file is left out when the
        // paths are handed on.
        QTest::newRow("only the pictures of a mixed drag")
            << "folder" << QStringList { "notes.txt", "a.jpg" } << true << "folder" << picture;
        QTest::newRow("no picture")
            << "cloud" << QStringList { "notes.txt" } << false << "" << QStringList();
        QTest::newRow("all pictures take none") << "all" << picture << false << "" << QStringList();
    }
    void dropsGoToTheRowsPlace()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, files);
        QFETCH(bool, accepted);
        QFETCH(QString, target);
        QFETCH(QStringList, handed);
        PaneWorld world;
        world.listAlbums({ album(5, "five"), album(0, "zero") });
        PvDirListSubLabel *folder = world.pane->folderSection()->rows().first();
        // "folder" in the data stands for the first folder row, whose path is known only here. The
        // cast gives the branches a common type, as folder rows and title rows are different
        // classes.
        QWidget *widget = row == "cloud" ? world.pane->title(ListCloudPicture)
            : row == "all"               ? world.pane->title(ListAll)
            : row == "folder"            ? static_cast<QWidget *>(folder)
                                         : world.albumRow(row == "album 5" ? 5 : 0);
        QVERIFY(widget);
        // Both events below just point to this object, so it has to live until the drop has been
        // handled.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(m_files.filePath(file)));
        data.setUrls(urls);

        const QPoint centre = widget->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        // A program whose drag is refused on entering sends no drop, so the case ends here.
        if (!accepted)
            return;
        // Title rows and folder rows share this base class, which holds the highlight that marks
        // the drop target until the drop is done.
        QVERIFY(static_cast<PvCommonDirWidget *>(widget)->isHovered());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(!static_cast<PvCommonDirWidget *>(widget)->isHovered());
        // The row hands the pictures on after the drop has returned to the dragging program.
        QVERIFY(world.dropView.drops.isEmpty());
        PaneWorld::drainQueued();
        QStringList paths;
        for (const QString &file : handed)
            paths.append(m_files.filePath(file));
        const QString place = target == "folder" ? folder->path() : target;
        // Either nothing at all or exactly one call, with the target first and then the pictures,
        // in the layout RecordingDropView records.
        QCOMPARE(world.dropView.drops,
                 handed.isEmpty() ? QList<QStringList>()
                                  : QList<QStringList> { QStringList { place } + paths });
    }

    // The icon shows the row's kind and lights up with the row; "+" asks for a new album.
    void titleIconsAndTheAddButton()
    {
        PaneWorld world;
        QVERIFY(world.exposed);
        PvSubLabelTitle *title = world.pane->title(ListCloudPicture);
        // The name ends in a number for the row's kind, and "_on" marks the lit form; album rows
        // further down use number 4.
        QCOMPARE(title->titleIconName(false), QStringLiteral("lumigrid/listico/titleico_2"));
        QCOMPARE(title->titleIconName(true), QStringLiteral("lumigrid/listico/titleico_on_2"));
        const QImage off = title->iconButton()->grab().toImage();
        // Checking for ink in both images matters, because a comparison alone would also pass if
        // one of them had not been drawn.
        QVERIFY(opaquePixels(off) > 20);
        QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, title->rect().center());
        QVERIFY(title->isSelected());
        const QImage on = title->iconButton()->grab().toImage();
        QVERIFY(opaquePixels(on) > 20);
        QVERIFY(on != off);

        world.listAlbums({ album(5, "five") });
        QCOMPARE(world.albumRow(5)->titleIconName(false),
                 QStringLiteral("lumigrid/listico/titleico_4"));

        PvSubLabelTitle *albums = world.pane->title(ListCloudAlbums);
        QVERIFY(albums->addButton());
        // Among the two titles looked at, just the albums title has a "+"; the other returns null.
        QVERIFY(!world.pane->title(ListAll)->addButton());
        QVERIFY(opaquePixels(albums->addButton()->grab().toImage()) > 10);
        QSignalSpy create(world.pane, &PvDirListWidget::createCloudAlbum);
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        QTest::mouseClick(albums->addButton(), Qt::LeftButton);
        QCOMPARE(create.size(), 1);
        // A click on the button must not also count as a click on the title beneath it, which
        // would change what the view shows.
        QVERIFY(clicked.isEmpty());
        // The pane is at least as wide as the albums title with its button needs.
        QVERIFY(albums->addButton()->geometry().right() < albums->width());
    }

    void gotoCloudPictureActsLikeItsRow_data()
    {
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<int>("kind");
        QTest::newRow("agreed") << true << int(ListCloudPicture);
        // Without the agreement the pane stays on the title it started with.
        QTest::newRow("declined") << false << int(ListThePC);
    }
    void gotoCloudPictureActsLikeItsRow()
    {
        QFETCH(bool, agreement);
        QFETCH(int, kind);
        PaneWorld world;
        world.host.agreement = agreement;
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        world.pane->gotoCloudPicture();
        QCOMPARE(world.pane->currentTitleType(), kind);
        QCOMPARE(world.pane->title(ListCloudPicture)->isSelected(), agreement);
        QCOMPARE(clicked.size(), agreement ? 1 : 0);
        // A title stands for no single album or folder, so id and name are empty and the kind
        // alone says what to show.
        if (agreement)
            QCOMPARE(clicked.at(0), (QList<QVariant> { QString(), QString(), 2 }));
        // Shown already: nothing happens.
        world.pane->gotoCloudPicture();
        QCOMPARE(clicked.size(), agreement ? 1 : 0);
        // Once agreed, the second call finds the row selected and does not ask again, so the count
        // stays at 1. After a refusal nothing is selected, so the second call asks anew and the
        // count is 2.
        QCOMPARE(world.host.agreementAsks, agreement ? 1 : 2);
    }

    // A mounted volume without a label is named like any folder, not by its mount path.
    void unlabelledVolumeShowsItsFolderName()
    {
        QString root;
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            // The root volume is left out because its path has no last part:
            // QFileInfo("/").fileName() is empty and would leave nothing to compare.
            if (volume.isValid() && volume.rootPath() != QDir::rootPath()
                && volume.name().isEmpty()) {
                root = volume.rootPath();
                break;
            }
        }
        // The case depends on what the machine has mounted, so it is skipped rather than failed
        // when there is no such volume.
        if (root.isEmpty())
            QSKIP("no mounted volume without a label on this machine");
        QWidget window;
        auto *row = new PvDirListSubLabel(root, 0, false, &window);
        window.resize(240, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QLabel *name = row->findChild<QLabel *>();
        QVERIFY(name);
        // For a volume mounted at /mnt/data the row must read "data".
        QCOMPARE(name->toolTip(), QFileInfo(root).fileName());
    }

    // Only a folder with sub-folders shows its arrow; the others keep its place so the names
    // line up. The arrow points down while the row is open.
    void folderArrows()
    {
        QTemporaryDir folders;
        // One call creates both levels, so "with" has a sub-folder from the start.
        QVERIFY(QDir(folders.path()).mkpath("with/inner"));
        QVERIFY(QDir(folders.path()).mkpath("without"));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *with = new PvDirListSubLabel(folders.filePath("with"), 0, true, &window);
        auto *without = new PvDirListSubLabel(folders.filePath("without"), 0, false, &window);
        layout->addWidget(with);
        layout->addWidget(without);
        window.resize(240, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(with->arrowButton()->isVisible());
        QVERIFY(!without->arrowButton()->isVisible());
        // Measures where the name begins within its own row. Equal values for both rows mean that
        // the hidden arrow still takes up its space.
        const auto nameX = [](PvDirListSubLabel *row) {
            return row->findChild<QLabel *>()->mapTo(row, QPoint()).x();
        };
        QCOMPARE(nameX(with), nameX(without));

        const QImage closed = with->arrowButton()->grab().toImage();
        QVERIFY(opaquePixels(closed) > 4);
        QSignalSpy clicked(with, &PvDirListSubLabel::clicked);
        QTest::mouseClick(with->arrowButton(), Qt::LeftButton);
        // The arrow works as part of the row: clicking it sends the row's signal and opens the
        // row.
        QCOMPARE(clicked.size(), 1);
        QVERIFY(with->isExpanded());
        const QImage open = with->arrowButton()->grab().toImage();
        QVERIFY(opaquePixels(open) > 4);
        QVERIFY(open != closed);
        // Open points down (more ink in the upper half), closed points right (more on the left).
        const QImage down = PvDirListSubLabel::cornerArrowPixmap(true).toImage();
        // With an odd height the lower part gets the extra line, 4 and 5 for a height of 9, so
        // rounding cannot favour the upper half.
        const int half = down.height() / 2;
        QVERIFY(opaquePixels(down.copy(0, 0, down.width(), half))
                > opaquePixels(down.copy(0, half, down.width(), down.height() - half)));
        const QImage right = PvDirListSubLabel::cornerArrowPixmap(false).toImage();
        const int middle = right.width() / 2;
        QVERIFY(opaquePixels(right.copy(0, 0, middle, right.height()))
                > opaquePixels(right.copy(middle, 0, right.width() - middle, right.height())));
        // In Qt's coordinates, with y growing downwards, a turn by -90 degrees takes an arrow
        // pointing down to one pointing right, so both pixmaps must be the same shape.
        QCOMPARE(PvDirListSubLabel::cornerArrowPixmap(false).toImage(),
                 PvDirListSubLabel::cornerArrowPixmap(true)
                     .transformed(QTransform().rotate(-90))
                     .toImage());
        // A click anywhere on the row toggles it as the arrow does, so the second click closes it
        // again.
        QTest::mouseClick(with, Qt::LeftButton, Qt::NoModifier, with->rect().center());
        QCOMPARE(clicked.size(), 2);
        QVERIFY(!with->isExpanded());

        // A folder that gains a sub-folder gets its arrow.
        QVERIFY(QDir(folders.path()).mkpath("without/inner"));
        // The row takes in the change on disk through this call, without being rebuilt.
        without->refreshHasSubFolders();
        QVERIFY(without->arrowButton()->isVisible());
    }

    // A folder's name is drawn in the skin's text colour, and in the lit colour once selected.
    void folderNameColourFollowsSelection()
    {
        PaneWorld world;
        QVERIFY(world.exposed);
        PvDirListSubLabel *row = world.pane->folderSection()->rows().first();
        // Folder rows may become visible only after the event loop has run, and a click before
        // that would miss the row.
        QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }, kWaitMs));
        auto *name = row->findChild<QLabel *>();
        QVERIFY(hasSolidPixel(name->grab().toImage(), qRgb(0x33, 0x38, 0x40)));
        // Each state is checked for the colour it must have and for the one it must not, so a name
        // painted partly in both would fail.
        QVERIFY(!hasSolidPixel(name->grab().toImage(), qRgb(0x2C, 0x71, 0xFA)));
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
        QVERIFY(row->isSelected());
        QVERIFY(hasSolidPixel(name->grab().toImage(), qRgb(0x2C, 0x71, 0xFA)));
        QVERIFY(!hasSolidPixel(name->grab().toImage(), qRgb(0x33, 0x38, 0x40)));
    }

    void folderBackupMenu_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<int>("switches");
        // No menu appears for this folder, but the right click still lights the row.
        QTest::newRow("no backup possible") << false << true << false << 0;
        QTest::newRow("agreed") << true << true << true << 1;
        // The menu opens all the same, because the agreement is asked for when the entry is
        // chosen, and a refusal then stops the switch.
        QTest::newRow("agreement declined") << true << false << true << 0;
    }
    void folderBackupMenu()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, agreement);
        QFETCH(bool, menu);
        QFETCH(int, switches);
        PaneWorld world;
        QVERIFY(world.exposed);
        PvDirListSubLabel *row = world.pane->folderSection()->rows().first();
        QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }, kWaitMs));
        // The host allows backups by path; for the first case its list is left without this
        // folder.
        if (allowed)
            world.host.backupAllowed = QStringList { row->path() };
        world.host.agreement = agreement;
        QSignalSpy switched(row, &PvDirListSubLabel::autoUploadToCloud);
        QTest::mouseClick(row, Qt::RightButton, Qt::NoModifier, row->rect().center());
        QCOMPARE(row->backupMenu() != nullptr, menu);
        QVERIFY(row->isHovered());
        if (!menu)
            return;
        QVERIFY(row->backupMenu()->isVisible());
        // Opening the menu takes the pointer off the row, and the event imitates that. The row
        // must stay lit as long as its menu is open.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        QVERIFY(row->isHovered());
        QCOMPARE(actionNamed(row->backupMenu(), "PvListRightMenu_action_autoToCloud")->text(),
                 QStringLiteral("open auto to cloud"));
        clickEntry(row->backupMenu(), "PvListRightMenu_action_autoToCloud");
        QVERIFY(world.host.agreementAsks >= 1);
        QCOMPARE(switched.size(), switches);
        // The signal names the folder and the wanted state: true, as the entry read "open auto to
        // cloud".
        if (switches)
            QCOMPARE(switched.at(0), (QList<QVariant> { row->path(), true }));
    }

    // The folder menu is as wide as its entry needs in the font it is shown in, before and after
    // the switch changes the entry's text.
    void folderBackupMenuFitsItsTexts()
    {
        PaneWorld world;
        QVERIFY(world.exposed);
        PvDirListSubLabel *row = world.pane->folderSection()->rows().first();
        QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }, kWaitMs));
        world.host.backupAllowed = QStringList { row->path() };
        // The same row opens its menu in both rounds, so the second shows whether the width still
        // fits after the text has changed.
        for (const bool backedUp : { false, true }) {
            // Set before the click, because the menu takes its text from the cloud's list when it
            // opens.
            world.cloud.backupFolders = backedUp ? QStringList { row->path() } : QStringList();
            QTest::mouseClick(row, Qt::RightButton, Qt::NoModifier, row->rect().center());
            PvListRightMenu *menu = row->backupMenu();
            QVERIFY(menu && menu->isVisible());
            QCOMPARE(actionNamed(menu, "PvListRightMenu_action_autoToCloud")->text(),
                     backedUp ? QStringLiteral("close auto to cloud")
                              : QStringLiteral("open auto to cloud"));
            QVERIFY2(
                menu->width() >= menu->sizeHint().width(),
                qPrintable(
                    QStringLiteral("%1 < %2").arg(menu->width()).arg(menu->sizeHint().width())));
            // An open popup catches mouse input, so it has to go before the next round's right
            // click can reach the row.
            menu->hide();
        }
    }

    // The dark skin has its own handle colours, icons and text colours; a skin switch restyles
    // the pane and its rows in place.
    void skinSwitchRestyles()
    {
        platform::FakeSettingsStore skinStore;
        PSettings skinSettings { skinStore };
        skinSettings.setSkin(QString());
        FakeSkinTileHost skinHost;
        skinHost.m_settings = &skinSettings;
        // The skin host has to be current before the pane is built, since the pane is checked for
        // the skin's colours without a further event.
        SkinTileHost::setCurrent(&skinHost);
        PaneWorld world;
        PvSubLabelTitle *title = world.pane->title(ListCloudPicture);
        QVERIFY(world.pane->scrollArea()->styleSheet().contains("rgba(19,36,64,20%)"));
        const QImage light = title->iconButton()->grab().toImage();

        skinSettings.setSkin(QStringLiteral("phantom"));
        // sendEvent() delivers to the one widget it is given, so pane, title and group label each
        // need an event of their own. It returns after the handling, so the checks need no wait.
        skin::KEvent paneEvent;
        QApplication::sendEvent(world.pane, &paneEvent);
        skin::KEvent titleEvent;
        QApplication::sendEvent(title, &titleEvent);
        PvMainTitleLabel *group = world.pane->findChild<PvMainTitleLabel *>();
        QVERIFY(group);
        skin::KEvent groupEvent;
        QApplication::sendEvent(group, &groupEvent);
        QCOMPARE(group->findChild<QLabel *>()->styleSheet(),
                 QStringLiteral("QLabel{color:rgba(245,249,255,40%);}"));
        QVERIFY(world.pane->scrollArea()->styleSheet().contains("rgba(219,229,255,20%)"));
        QCOMPARE(title->titleIconName(false), QStringLiteral("lumigrid/listico/black/titleico_2"));
        // The image taken before the switch shows that the icon itself was redrawn and not just
        // its name changed.
        QVERIFY(title->iconButton()->grab().toImage() != light);
        QCOMPARE(title->findChild<QLabel *>()->styleSheet(),
                 QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}"));
        // The host is a local object, so the global pointer to it is cleared before it goes out of
        // scope.
        SkinTileHost::setCurrent(nullptr);
    }

    // The template supplies "rgba" before the pressed handle's colour.
    void scrollStyleFillsTheTemplate()
    {
        PaneWorld world;
        const QString sheet = world.pane->scrollArea()->styleSheet();
        // 10% and 30% are two states of the scroll bar in the light skin; the skin switch test
        // looks for the third, at 20%.
        QVERIFY(sheet.contains("background:rgba(19,36,64,10%)"));
        QVERIFY(sheet.contains("background:rgba(19,36,64,30%)"));
        // A doubled prefix would appear if the inserted colour brought its own "rgba" as well, and
        // Qt could not read such a rule.
        QVERIFY(!sheet.contains("rgbargba"));
    }

private:
    // Declared so that what is used outlives its user: the store comes before the settings built
    // on it, and the shell and the collector before the services that point to them, because
    // members are destroyed in reverse order.
    PlainStyleHost m_styleHost;
    platform::FakeSettingsStore m_eventStore;
    PSettings m_eventSettings { m_eventStore };
    FakeShell m_shell;
    RecordingCollector m_collector;
    std::unique_ptr<ScopedHelperServices> m_services;
    // Holds a.jpg and notes.txt for the drop cases; the directory is removed together with the
    // test object.
    QTemporaryDir m_files;
};

QTEST_MAIN(TestSourcePaneRows)

#include "tst_sourcepanerows.moc"
