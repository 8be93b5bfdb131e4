// The source pane's album work through the real browsing view and its real dialogs: the "+"
// of "Cloud Albums" asks for a name, deleting an album asks to confirm, and the notice about
// pictures added to another album can open that album.
#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "tests/browser/support/MenuViewWorld.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

using namespace viewworld;

// Drives the source pane inside a real browsing view, with fakes standing in for the services
// behind it. Building a world installs the services, logs a user in and waits for the window;
// listAlbums() then feeds the pane its albums as a cloud reply. A test that expects a dialog must
// arm whenDialogOpens() before the action, because the action does not return until the dialog is
// closed. Afterwards the test reads registered, texts and the calls recorded by the cloud fake.
struct PaneViewWorld : MenuWorld
{
    PaneViewWorld()
    {
        HelperServices wired;
        wired.login = &login;
        agreement.state.agreed = true;
        wired.cloud = &agreement;
        shell.settingsObject = &settings;
        shell.hasRegistry = true;
        shell.filters = QStringList { "*.jpg" };
        wired.shell = &shell;
        wired.collector = &collector;
        HelperServices::install(wired);
        login.user = QStringLiteral("user1");
        // The result is kept for the tests to check, since a QVERIFY here would only leave the
        // constructor and let the test run on.
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    // This body runs before the fakes below and the base class are destroyed, so nothing in the
    // later teardown can reach a dead fake through the installed services.
    ~PaneViewWorld() { HelperServices::install(HelperServices()); }

    PvDirListWidget *pane() const { return view->sourcePane(); }

    // Emits the cloud's reply signal directly, so the albums are listed without a request. The
    // reply is addressed to the current login user, so call this while a user is set.
    void listAlbums(const QList<Album_Lists_Item_Result> &items)
    {
        auto result = std::make_shared<Album_Lists_Result>();
        result->total = items.size();
        result->items.assign(items.begin(), items.end());
        emit cloud.albumListGet(replyFor(login.user), 0, result);
    }

    // Runs what the user does in the next modal dialog once it is up, from within the dialog's
    // own loop; what the dialog showed is kept for the test.
    void whenDialogOpens(std::function<void(QDialog *)> act)
    {
        // The window owns the timer, so a poll that never meets a dialog goes away with the
        // window.
        auto *poll = new QTimer(&window);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [this, poll, act] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before act, which may run events of its own; another tick would handle the
            // same dialog twice. The timer is still emitting, so it can only be deleted later.
            // Each call therefore serves one dialog.
            poll->stop();
            poll->deleteLater();
            // Read before act, which normally closes the dialog; afterwards neither the open state
            // nor the labels could be relied on.
            registered = view->isDialogOpen();
            for (QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                texts << button->text();
            act(dialog);
        });
        poll->start();
    }

    // A drag of these files from a file manager, dropped on the row.
    static void drop(QWidget *row, const QStringList &files)
    {
        // sendEvent() returns only when the row has handled the event, so the mime data can live
        // on the stack for both events.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(file));
        data.setUrls(urls);
        const QPoint centre = row->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &dropped);
    }

    // Return confirms the dialog as a user would. If the dialog has no line edit, nothing is typed
    // and nothing here closes it.
    static void typeName(QDialog *dialog, const QString &name)
    {
        if (QLineEdit *edit = dialog->findChild<QLineEdit *>()) {
            QTest::keyClicks(edit, name);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    FakeCloudAgreement agreement;
    FakeShell shell;
    RecordingCollector collector;
    bool exposed = false;
    bool registered = false;
    // Label texts come first, then button texts. The list grows with each dialog handled and is
    // not cleared in between.
    QStringList texts;
};

Album_Lists_Item_Result album(qint64 id, const QString &name)
{
    Album_Lists_Item_Result item;
    item.albumid = id;
    item.name = name;
    return item;
}

} // namespace

// Each test builds its own world, so albums, recorded calls and tips do not carry over from one
// test or data row to the next.
class TestSourcePaneView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void plusAsksForTheNewAlbumsName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("tip");
        // The spaces around the typed name must be gone from the request: " holiday " creates
        // "holiday", and no tip is shown.
        QTest::newRow("a new name") << " holiday " << QStringList { "albumCreate holiday" } << "";
        QTest::newRow("a name taken")
            << "trips" << QStringList() << "album name is exist, please rename";
    }
    void plusAsksForTheNewAlbumsName()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, calls);
        QFETCH(QString, tip);
        PaneViewWorld world;
        QVERIFY(world.exposed);
        // Makes "trips" a taken name, which the second data row relies on to get the tip and no
        // create call.
        world.listAlbums({ album(5, "trips") });
        KSvgPushButton *plus = world.pane()->title(ListCloudAlbums)->addButton();
        QVERIFY(QTest::qWaitFor([plus] { return plus->isVisible(); }, kWaitMs));
        world.whenDialogOpens([typed](QDialog *dialog) { PaneViewWorld::typeName(dialog, typed); });
        QTest::mouseClick(plus, Qt::LeftButton);
        QVERIFY(world.registered);
        QVERIFY(world.texts.contains("Create new album"));
        QCOMPARE(world.cloud.albumCalls(), calls);
        QCOMPARE(world.view->lastTip(), tip);
    }

    void plusLoggedOutOnlyAsksForTheLogin()
    {
        PaneViewWorld world;
        QVERIFY(world.exposed);
        // The constructor logged a user in, so the name is cleared here. No dialog handler is
        // armed, as the click should lead to a login request alone.
        world.login.user.clear();
        QTest::mouseClick(world.pane()->title(ListCloudAlbums)->addButton(), Qt::LeftButton);
        QCOMPARE(world.login.loginRequests, 1);
        QVERIFY(!world.view->isDialogOpen());
        QVERIFY(world.cloud.albumCalls().isEmpty());
    }

    // Both manage-space slots of the pane ask the cloud manager for the cloud-space page.
    void manageSpaceOpensTheCloudSpacePage()
    {
        PaneViewWorld world;
        QVERIFY(world.exposed);
        world.pane()->onManageSpace();
        PvSubTitleWidget *subTitle = world.pane()->folderSection();
        QVERIFY(subTitle);
        subTitle->onManageSpace();
        // Each slot adds one entry, so a single entry would mean that one of the two did not reach
        // the cloud manager.
        QCOMPARE(world.cloud.albumCalls(), QStringList({ "openCloudSpace", "openCloudSpace" }));
    }

    void deletingAnAlbumAsksInTheViewsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        // The 5 in the recorded call is the id of the album listed below; cancelling must leave
        // the record empty.
        QTest::newRow("confirmed")
            << "PvLumigridTipsWidget_OkBtn" << QStringList { "albumDelete 5 0" };
        QTest::newRow("cancelled") << "PvLumigridTipsWidget_CancelBtn" << QStringList();
    }
    void deletingAnAlbumAsksInTheViewsDialog()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, calls);
        PaneViewWorld world;
        world.listAlbums({ album(5, "trips") });
        world.whenDialogOpens(
            [button](QDialog *dialog) { viewroad::clickSpyNamedButton(dialog, button); });
        world.view->deleteAlbum(5);
        QVERIFY(world.registered);
        QVERIFY(world.texts.contains("Are you sure delete this album"));
        QCOMPARE(world.cloud.albumCalls(), calls);
    }

    // "go to see" opens the album the pictures went to.
    void addedPicturesNoticeOpensTheAlbum()
    {
        PaneViewWorld world;
        QVERIFY(world.exposed);
        // Album 6 is deliberately not the first one, so opening whichever album heads the list
        // would fail the last check.
        world.listAlbums({ album(5, "trips"), album(6, "family") });
        // No album is open yet, so the 6 at the end can only come from the notice's button.
        QCOMPARE(world.view->middleWidget()->albumId(), qint64(-1));
        world.whenDialogOpens([](QDialog *dialog) {
            viewroad::clickSpyNamedButton(dialog, "PvLumigridTipsWidget_OkBtn");
        });
        // The three picture ids give the "3 pictures" of the text, and id 6 is turned into
        // "family" through the list above. The checks follow without waiting, so the notice has to
        // open and close within this emit.
        emit world.cloud.albumAddPhoto(replyFor("user1"), 6, QList<qint64> { 11, 12, 13 });
        QVERIFY(world.registered);
        QVERIFY(world.texts.contains("Add Finished"));
        QVERIFY(world.texts.contains("3 pictures have been added to the family album"));
        QVERIFY(world.texts.contains("go to see"));
        QVERIFY(world.texts.contains("I know"));
        QCOMPARE(world.pane()->currentTitleType(), int(ListCloudAlbum));
        QCOMPARE(world.view->middleWidget()->albumId(), qint64(6));
    }

    // Pictures dropped on "Redor Ivevuru" go up to the cloud once the move is confirmed.
    void dropOnTheCloudPicturesUploads()
    {
        PaneViewWorld world;
        QVERIFY(world.exposed);
        world.whenDialogOpens([](QDialog *dialog) {
            viewroad::clickSpyNamedButton(dialog, "PvLumigridTipsWidget_OkBtn");
        });
        const QStringList files { world.folder.filePath("a.jpg"), world.folder.filePath("b.jpg") };
        PaneViewWorld::drop(world.pane()->title(ListCloudPicture), files);
        // The upload may start after the drop event has returned, so it is waited for.
        QVERIFY(QTest::qWaitFor([&world] { return !world.cloud.uploads().isEmpty(); }, kWaitMs));
        QVERIFY(world.texts.contains("Whether to upload to the cloud image?"));
        // Both files must arrive as one upload of two, in the order dropped, not as two uploads.
        QCOMPARE(world.cloud.uploads(), QList<QStringList> { files });
    }

    // A picture dropped on a folder row moves into that folder.
    void dropOnAFolderMovesThePicture()
    {
        PaneViewWorld world;
        QVERIFY(world.exposed);
        PvDirListSubLabel *desktop = world.pane()->folderSection()->rows().first();
        // The row's folder need not exist on the machine running the test, and the move needs a
        // real target.
        QVERIFY(QDir().mkpath(desktop->path()));
        world.whenDialogOpens([](QDialog *dialog) {
            viewroad::clickSpyNamedButton(dialog, "PvLumigridTipsWidget_OkBtn");
        });
        const QString moved = QDir(desktop->path()).filePath("c.jpg");
        // Clears a copy left by an earlier run that failed before its own cleanup; otherwise the
        // wait below would succeed without any move.
        QFile::remove(moved);
        PaneViewWorld::drop(desktop, { world.folder.filePath("c.jpg") });
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(moved); }, kWaitMs));
        // Checked apart from the target, since a copy that left the original behind would pass the
        // first wait.
        QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(world.folder.filePath("c.jpg")); },
                                kWaitMs));
        QVERIFY(world.texts.contains("Are you sure move this pictures to folder?"));
        QFile::remove(moved);
    }
};

QTEST_MAIN(TestSourcePaneView)

#include "tst_sourcepaneview.moc"
