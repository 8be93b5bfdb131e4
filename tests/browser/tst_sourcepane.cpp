/*
 * Drives a real PvDirListWidget with clicks on its titles, folder rows and album rows and with
 * emitted cloud answers, then checks what it reports, which row is lit and which cloud calls
 * follow. Tests that need a pane build their own PaneWorld. A click on a cloud row first passes
 * the host's agreement question, and only then moves the highlight and emits clicked with a path
 * or id, a name and a kind. Album rows come from listAlbums(), which plays the cloud's answer.
 * Spies are often made after the preparing clicks, so their counts start at zero for the step
 * under test.
 */
#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/GridFakes.h"
#include "support/PaneFakes.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

namespace {

constexpr int kWaitMs = 10000;

// Ids beyond a double's exact range tell integer and floating-point handling apart.
constexpr qint64 kBigId = (qint64(1) << 53) + 1;

// Sets just the id and the name; the other fields keep their defaults.
Album_Lists_Item_Result album(qint64 id, const QString &name)
{
    Album_Lists_Item_Result item;
    item.albumid = id;
    item.name = name;
    return item;
}

// Builds the header of a cloud answer. The user says whose answer it is, and the pane drops
// failures that belong to someone else or to nobody. The error code travels in msg.
HttpRespBaseInfo outcome(bool success, const QString &user, const QString &error = QString())
{
    HttpRespBaseInfo info;
    info.success = success;
    info.userId = user;
    info.msg = error;
    return info;
}

struct PaneWorld
{
    PaneWorld()
    {
        // Logged in before the pane is built, and with the same user that listAlbums() later puts
        // into its answers.
        login.user = QStringLiteral("u1");
        pane = new PvDirListWidget(host, cloud, login, settings, formats, &window);
        window.resize(240, 600);
        // The window is given no layout here, so the pane has to be sized by hand together with
        // it.
        pane->resize(240, 600);
        window.show();
    }

    // The path must match exactly; null means that no row has it, so tests check the result before
    // clicking.
    PvDirListSubLabel *folderRow(const QString &path) const
    {
        for (PvDirListSubLabel *row : pane->folderSection()->rows())
            if (row->path() == path)
                return row;
        return nullptr;
    }

    // The signal is handled before emit returns, so the rows can be read right after this call.
    // The answer names the logged-in user, and its total equals the items given.
    void listAlbums(const QList<Album_Lists_Item_Result> &items)
    {
        auto result = std::make_shared<Album_Lists_Result>();
        result->total = items.size();
        result->items.assign(items.begin(), items.end());
        emit cloud.albumListGet(outcome(true, login.user), 0, result);
    }

    // Names from top to bottom, so a comparison checks the order of the rows as well as their
    // text.
    QStringList albumNames() const
    {
        QStringList names;
        for (PvSubLabelTitle *row : pane->albumList()->rows())
            names.append(row->name());
        return names;
    }

    FakePaneHost host;
    AlbumCloud cloud;
    FakeLogin login;
    platform::FakeSettingsStore store;
    // Built from store, so it has to stay declared below it.
    PSettings settings { store };
    ImageFormats formats;
    // Owns the pane as its child. Being declared after the fakes, the window is destroyed before
    // them, so the pane never outlives the services it was given.
    QWidget window;
    PvDirListWidget *pane = nullptr;
};

void click(QWidget *row)
{
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
}

} // namespace

class TestSourcePane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        // Several tests click the row of the Pictures folder, which a bare test account may lack.
        // mkpath() also succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    }

    void rootsStartWithTheUserFoldersThenTheDisk()
    {
        const QStringList roots = PvDirListWidget::localRoots();
        // Checked first because at() must not be called beyond the end of the list.
        QVERIFY(roots.size() >= 4);
        QCOMPARE(roots.at(0), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        QCOMPARE(roots.at(1), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QCOMPARE(roots.at(2), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        QCOMPARE(roots.at(3), QStringLiteral("/"));
        // Whatever follows the four fixed roots varies with the machine, so it is only checked for
        // system trees that hold no pictures. A failure prints the root concerned.
        for (const QString &root : roots.mid(4))
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys"), qPrintable(root));
    }

    // The user's standard folders get a role name whatever their directory is called. The root has
    // no last path part and becomes "disk", while another folder shows its last part, as
    // "/srv/photos/2024" gives "2024".
    void displayNameNamesTheRoles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << QStandardPaths::writableLocation(
            QStandardPaths::DesktopLocation)
                                 << "desktop";
        QTest::newRow("pictures") << QStandardPaths::writableLocation(
            QStandardPaths::PicturesLocation)
                                  << "pictures";
        QTest::newRow("documents")
            << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << "documents";
        QTest::newRow("download") << QStandardPaths::writableLocation(
            QStandardPaths::DownloadLocation)
                                  << "download";
        QTest::newRow("the root") << "/"
                                  << "disk";
        QTest::newRow("a folder") << "/srv/photos/2024"
                                  << "2024";
    }

    void displayNameNamesTheRoles()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(PvDirListSubLabel::displayName(path), name);
    }

    void clickedReportsThePickedSource_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<int>("asks");
        QTest::addColumn<bool>("emits");
        // The agreement is refused here, yet the click is reported and nothing is asked: this
        // title does not depend on it.
        QTest::newRow("ALL") << int(ListAll) << false << 0 << true;
        QTest::newRow("cloud pictures, agreed") << int(ListCloudPicture) << true << 1 << true;
        QTest::newRow("cloud pictures, refused") << int(ListCloudPicture) << false << 1 << false;
        // With no album to open, the title reports itself. Once albums are listed it opens the
        // first one instead, as theAlbumsTitleOpensTheFirstAlbumLater() checks.
        QTest::newRow("cloud albums, none listed") << int(ListCloudAlbums) << true << 1 << true;
        QTest::newRow("cloud albums, refused") << int(ListCloudAlbums) << false << 1 << false;
    }

    void clickedReportsThePickedSource()
    {
        QFETCH(int, kind);
        QFETCH(bool, agreement);
        QFETCH(int, asks);
        QFETCH(bool, emits);
        PaneWorld world;
        world.host.agreement = agreement;
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        PvSubLabelTitle *title = world.pane->title(static_cast<ListCommonTitleType>(kind));
        click(title);
        QCOMPARE(world.host.agreementAsks, asks);
        if (!emits) {
            QCOMPARE(clicked.size(), 0);
            QVERIFY(!title->isSelected());
            // A refused click changes nothing: the pane keeps the kind it started with and the
            // title stays unlit.
            QCOMPARE(world.pane->currentTitleType(), int(ListThePC));
            return;
        }
        QCOMPARE(clicked.size(), 1);
        // A title has neither a path or id nor a name to report, so the first two arguments are
        // empty and the kind alone tells the source.
        QCOMPARE(clicked.at(0), (QList<QVariant> { QString(), QString(), kind }));
        QVERIFY(title->isSelected());
        QCOMPARE(world.pane->currentTitleType(), kind);
        // The current kind picked again reports nothing.
        click(title);
        QCOMPARE(clicked.size(), 1);
    }

    // While the login or the agreement is asked for, and after a refusal, only the place shown
    // is lit, not also the cloud row that was clicked.
    void onlyTheShownPlaceIsLitWhileAsking_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("agreement");
        QTest::newRow("cloud pictures, refused") << int(ListCloudPicture) << false;
        QTest::newRow("cloud pictures, agreed") << int(ListCloudPicture) << true;
        QTest::newRow("cloud albums, refused") << int(ListCloudAlbums) << false;
    }
    void onlyTheShownPlaceIsLitWhileAsking()
    {
        QFETCH(int, kind);
        QFETCH(bool, agreement);
        PaneWorld world;
        PvSubLabelTitle *all = world.pane->title(ListAll);
        click(all);
        QVERIFY(all->isSelected());
        PvSubLabelTitle *cloud = world.pane->title(static_cast<ListCommonTitleType>(kind));
        world.host.agreement = agreement;
        QList<bool> litWhileAsking;
        // Samples both rows in the middle of the question, a moment that cannot be seen once
        // click() has returned.
        world.host.whileAsking
            = [&] { litWhileAsking << cloud->isSelected() << all->isSelected(); };
        click(cloud);
        // Exactly two values means the question came up once. At that moment the cloud row was
        // still dark and the shown one still lit.
        QCOMPARE(litWhileAsking, (QList<bool> { false, true }));
        // Afterwards the highlight follows the answer: it moves to the cloud row if agreed and
        // stays on the first title if refused, so one of the two is lit either way.
        QCOMPARE(cloud->isSelected(), agreement);
        QCOMPARE(all->isSelected(), !agreement);
    }

    void aFolderRowReportsItsPathEveryTime()
    {
        PaneWorld world;
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        click(world.pane->title(ListAll));
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        PvDirListSubLabel *row = world.folderRow(pictures);
        QVERIFY(row);
        click(row);
        QCOMPARE(clicked.size(), 2);
        // The arguments are the path, the role name instead of the directory name, and the kind.
        QCOMPARE(clicked.at(1), (QList<QVariant> { pictures, QString("pictures"), 101 }));
        QCOMPARE(world.pane->currentTitleType(), int(ListThePC));
        QCOMPARE(world.pane->currentFolderPath(), pictures);
        // The previous source lost its highlight; the folder row has it.
        QVERIFY(!world.pane->title(ListAll)->isSelected());
        QVERIFY(row->isSelected());
        // A second click on the selected row only opens or closes it.
        click(row);
        QCOMPARE(clicked.size(), 2);
        // Opening the row started a listing of its subfolders, which has to end before the next
        // clicks.
        QTRY_VERIFY_WITH_TIMEOUT(!world.pane->folderSection()->isListing(), kWaitMs);
        // The current folder picked again after another source still reports, so the grid can
        // be refreshed.
        click(world.pane->title(ListAll));
        QVERIFY(!row->isSelected());
        click(row);
        // The first title and the row made two reports, the click on the selected row none, and
        // the title and the row again two more, which gives four.
        QCOMPARE(clicked.size(), 4);
        QCOMPARE(clicked.at(3), clicked.at(1));
        // Another root takes the highlight over.
        PvDirListSubLabel *disk = world.folderRow("/");
        QVERIFY(disk);
        click(disk);
        QVERIFY(disk->isSelected());
        QVERIFY(!row->isSelected());
        QCOMPARE(clicked.last(), (QList<QVariant> { QString("/"), QString("disk"), 101 }));
    }

    void anAlbumRowReportsItsIdAndName()
    {
        PaneWorld world;
        // The second id is 9007199254740993. Passed through a double it would come out as
        // 9007199254740992, so the text reported below shows that it stayed an integer.
        world.listAlbums({ album(7, "trip"), album(kBigId, "cats") });
        QCOMPARE(world.albumNames(), (QStringList { "trip", "cats" }));
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        PvSubLabelTitle *cats = world.pane->albumList()->rows().at(1);
        click(cats);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0), (QList<QVariant> { QString::number(kBigId), QString("cats"), 5 }));
        QCOMPARE(world.pane->currentTitleType(), int(ListCloudAlbum));
        QVERIFY(cats->isSelected());
        // A refused agreement leaves the row unlit and the shown album current.
        world.host.agreement = false;
        PvSubLabelTitle *trip = world.pane->albumList()->rows().at(0);
        // The agreement is asked for at every switch to a cloud album, even while another album is
        // being shown. No second report is made.
        click(trip);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(!trip->isSelected());
    }

    void theAlbumsTitleOpensTheFirstAlbumLater()
    {
        PaneWorld world;
        world.listAlbums({ album(1, "a"), album(2, "b"), album(3, "c") });
        click(world.pane->title(ListAll));
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        click(world.pane->title(ListCloudAlbums));
        // Nothing is reported within the click itself. Until the first album opens, the previous
        // source stays current, and the wait below lets the event loop deliver the report.
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(world.pane->currentTitleType(), int(ListAll));
        QVERIFY(clicked.wait(kWaitMs));
        QCOMPARE(clicked.at(0), (QList<QVariant> { QString("1"), QString("a"), 5 }));
        // The highlight ends on the album's own row, not on the title that was clicked.
        QVERIFY(!world.pane->title(ListCloudAlbums)->isSelected());
        QVERIFY(!world.pane->title(ListAll)->isSelected());
        QVERIFY(world.pane->albumList()->rows().at(0)->isSelected());
    }

    // An empty tip means that no hint may appear. A duplicate name has its own text for both
    // create and rename, while another error code gets the general text of the action. Answers for
    // a different or an empty user stay silent.
    void albumAnswersBecomeHints_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("tip");
        QTest::newRow("create, duplicate") << "create" << false << "u1"
                                           << "ALBUM_NAME_DUPLICATE"
                                           << "album name is exist, please rename";
        QTest::newRow("create, failed") << "create" << false << "u1"
                                        << "E"
                                        << "album create fail";
        QTest::newRow("create, other user") << "create" << false << "u2"
                                            << "E"
                                            << "";
        QTest::newRow("create, no user") << "create" << false << ""
                                         << "E"
                                         << "";
        QTest::newRow("delete, failed") << "delete" << false << "u1"
                                        << "E"
                                        << "album delete fail";
        QTest::newRow("rename, failed") << "rename" << false << "u1"
                                        << "E"
                                        << "album rename fail";
        QTest::newRow("rename, duplicate") << "rename" << false << "u1"
                                           << "ALBUM_NAME_DUPLICATE"
                                           << "album name is exist, please rename";
        // This answer reports success, so besides giving no hint it must not remove album 1 from
        // the list.
        QTest::newRow("delete, other user") << "delete" << true << "u2"
                                            << ""
                                            << "";
    }

    void albumAnswersBecomeHints()
    {
        QFETCH(QString, answer);
        QFETCH(bool, success);
        QFETCH(QString, user);
        QFETCH(QString, error);
        QFETCH(QString, tip);
        PaneWorld world;
        // Gives the answers a row to act on: a delete that was wrongly accepted would empty the
        // list, and a rename would turn "a" into "b".
        world.listAlbums({ album(1, "a") });
        const HttpRespBaseInfo info = outcome(success, user, error);
        if (answer == "create")
            emit world.cloud.albumCreated(info, "a");
        else if (answer == "delete")
            emit world.cloud.albumDeleted(info, 1);
        else
            emit world.cloud.albumRenamed(info, 1, "b");
        // The whole list is compared, so a second hint would fail the test as well.
        QCOMPARE(world.host.tips, tip.isEmpty() ? QStringList() : QStringList { tip });
        QCOMPARE(world.albumNames(), QStringList { "a" });
    }

    // Made from the "+" the new album opens; made for a selection it receives the selection:
    // paths from a folder, cloud file ids from a shown album.
    void aCreatedAlbumIsListedOnceOnTop_data()
    {
        QTest::addColumn<bool>("openNew");
        QTest::addColumn<qint64>("shownAlbum");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("calls");
        // A selection is present here too, but an album made to be opened does not receive it, so
        // no call is expected.
        QTest::newRow("opened") << true << qint64(-1) << QStringList { "/p/a.jpg" } << "3"
                                << QStringList();
        QTest::newRow("local pictures")
            << false << qint64(-1) << QStringList { "/p/a.jpg", "/p/b.jpg" } << ""
            << QStringList { "albumAddLocalPhoto 3 /p/a.jpg,/p/b.jpg" };
        // The first id is 2^53 + 1. Turning the text into a number by way of a double would add
        // picture 9007199254740992 instead.
        QTest::newRow("cloud pictures")
            << false << qint64(1) << QStringList { "9007199254740993", "7" } << ""
            << QStringList { "albumAddPhoto 3 9007199254740993,7" };
        // An empty selection must not lead to a call with an empty list.
        QTest::newRow("nothing selected")
            << false << qint64(-1) << QStringList() << "" << QStringList();
    }
    void aCreatedAlbumIsListedOnceOnTop()
    {
        QFETCH(bool, openNew);
        QFETCH(qint64, shownAlbum);
        QFETCH(QStringList, selection);
        QFETCH(QString, opened);
        QFETCH(QStringList, calls);
        PaneWorld world;
        world.host.shownAlbum = shownAlbum;
        world.host.selection = selection;
        world.pane->setOpenNewAlbum(openNew);
        world.listAlbums({ album(1, "a"), album(2, "b") });
        emit world.cloud.albumCreated(outcome(true, "u1"), "new");
        // The creation answer carries a name but no id, so the pane asks for the list again. Id 3
        // becomes known with the next answer.
        QCOMPARE(world.cloud.calls, QStringList { "albumLists 0 500" });
        // Cleared so that the last comparison sees just the calls made once the new album is
        // listed.
        world.cloud.calls.clear();
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        world.listAlbums({ album(1, "a"), album(2, "b"), album(3, "new") });
        // The cloud lists the new album last, but the pane puts it on top and keeps the others in
        // their order.
        QCOMPARE(world.albumNames(), (QStringList { "new", "a", "b" }));
        QCOMPARE(clicked.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(clicked.at(0), (QList<QVariant> { opened, QString("new"), 5 }));
        QCOMPARE(world.cloud.calls, calls);
    }

    // "shown" is a position from 0, while the ids run from 1. With three albums, the one opened is
    // the top row that remains: deleting id 3 leaves 1 on top, and deleting id 1 leaves 2.
    void deletingTheShownAlbumOpensTheNext_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("opened");
        QTest::newRow("the only one") << 1 << 0 << "";
        QTest::newRow("the last of three") << 3 << 2 << "1";
        QTest::newRow("the first of three") << 3 << 0 << "2";
    }

    void deletingTheShownAlbumOpensTheNext()
    {
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(QString, opened);
        PaneWorld world;
        QList<Album_Lists_Item_Result> items;
        for (int i = 1; i <= count; ++i)
            items.append(album(i, QString::number(i)));
        world.listAlbums(items);
        click(world.pane->albumList()->rows().at(shown));
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        QSignalSpy guide(world.pane, &PvDirListWidget::showCreatAlbumGuide);
        // Turns the position into the id: position 2 is album 3.
        emit world.cloud.albumDeleted(outcome(true, "u1"), shown + 1);
        QCOMPARE(world.pane->albumList()->rows().size(), count - 1);
        // Either the next album is opened or, when none is left, the guide for creating one is
        // shown, but not both.
        QCOMPARE(guide.size(), opened.isEmpty() ? 1 : 0);
        QCOMPARE(clicked.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(clicked.at(0).at(0).toString(), opened);
    }

    void renamingTheShownAlbumTellsTheView()
    {
        PaneWorld world;
        // The two ids differ by one and become the same number as doubles. A comparison that lost
        // precision would take the rename of the other album for one of the shown album.
        world.listAlbums({ album(kBigId - 1, "other"), album(kBigId, "shown") });
        click(world.pane->albumList()->rows().at(1));
        QSignalSpy renamed(world.pane, &PvDirListWidget::albumRenamed);
        emit world.cloud.albumRenamed(outcome(true, "u1"), kBigId - 1, "renamed other");
        QCOMPARE(renamed.size(), 0);
        emit world.cloud.albumRenamed(outcome(true, "u1"), kBigId, "renamed");
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.at(0).at(0).toString(), QString("renamed"));
        // Both rows carry their new names, although the view was told just about the shown one.
        QCOMPARE(world.albumNames(), (QStringList { "renamed other", "renamed" }));
    }

    // Rows are told apart by album id. The repeat is dropped both within one answer and when a
    // later answer lists the album again.
    void sameAlbumTwiceIsOneRow()
    {
        PaneWorld world;
        world.listAlbums({ album(5, "a"), album(5, "a") });
        world.listAlbums({ album(5, "a") });
        QCOMPARE(world.albumNames(), QStringList { "a" });
    }

    void theSelectedRowIsPaintedHighlighted()
    {
        PaneWorld world;
        // The colours are read from grabbed pixels, so the window has to be on screen and laid out
        // before a position is computed.
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        PvSubLabelTitle *all = world.pane->title(ListAll);
        // Three pixels from the right edge at half height, so the sample shows whether the
        // highlight reaches across the row.
        const QPoint corner(all->width() - 3, all->height() / 2);
        const QColor before = all->grab().toImage().pixelColor(corner);
        click(all);
        const QColor after = all->grab().toImage().pixelColor(corner);
        QCOMPARE(after, QColor(229, 240, 252));
        QVERIFY(before != after);
        click(world.pane->title(ListCloudPicture));
        // Picking another source must bring back the very colour sampled before the first click.
        QCOMPARE(all->grab().toImage().pixelColor(corner), before);
    }

    void flashingEndsUnlitAfterSixTicks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain row") << false;
        QTest::newRow("selected row") << true;
    }

    void flashingEndsUnlitAfterSixTicks()
    {
        QFETCH(bool, selected);
        PaneWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        PvSubLabelTitle *title = world.pane->title(ListCloudAlbums);
        title->setSelected(selected);
        // The ticks are driven by hand; the timer itself never fires during the test.
        title->setFlashInterval(3600 * 1000);
        title->flashing();
        QVERIFY(title->isFlashing());
        QList<bool> litStates;
        // Runs ticks 1 to 5, one short of the end, because the last tick stops the flashing and is
        // checked on its own.
        for (int tick = 1; tick < PvCommonDirWidget::kFlashTicks; ++tick) {
            title->onFlashing();
            litStates.append(title->isLit());
        }
        // Each tick reverses the row's light. A plain row starts by lighting up and a selected one
        // by going dark, so the first change can be seen in both cases.
        const QList<bool> plain = { true, false, true, false, true };
        const QList<bool> inverted = { false, true, false, true, false };
        QCOMPARE(litStates, selected ? inverted : plain);
        QVERIFY(title->isFlashing());
        title->onFlashing();
        QVERIFY(!title->isFlashing());
        // Flashing ends dark even on a selected row, while the selection itself is kept: being lit
        // and being selected are separate states.
        QVERIFY(!title->isLit());
        QCOMPARE(title->isSelected(), selected);
    }

    void aCtrlWheelDoesNotScroll()
    {
        PaneWorld world;
        world.window.resize(240, 120);
        // At 120 pixels the rows no longer fit, which gives the scroll bar a range. In the usual
        // 600 there might be nothing to scroll.
        world.pane->resize(240, 120);
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QScrollBar *bar = world.pane->scrollArea()->verticalScrollBar();
        // The range is set when the layout has run, some time after the resize.
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, kWaitMs));
        QWidget *viewport = world.pane->scrollArea()->viewport();
        const QPoint at = viewport->rect().center();
        auto turn = [&](Qt::KeyboardModifiers modifiers) {
            // An angle of -120 is one notch of a common mouse wheel, turned downwards.
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        };
        // The Ctrl turn comes first, while the bar is still at 0, so any movement would show. The
        // plain turn after it proves that the same event does scroll without Ctrl.
        turn(Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        turn(Qt::NoModifier);
        // One notch moves 120 pixels, or less if the range ends sooner: with a maximum of 80 the
        // bar would stop at 80.
        QCOMPARE(bar->value(), qMin(120, bar->maximum()));
    }
};

QTEST_MAIN(TestSourcePane)
#include "tst_sourcepane.moc"
