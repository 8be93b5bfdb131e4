// The browsing view's cloud work over the real view: uploads of the selection with their limit
// and their wait for a login, and a logout closing the dialog the view has open.
#include "browser/overlays/PvLumigridTip.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "browser/sourcepane/ListCommonTitleType.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/view/PictureFileChooser.h"
#include "cloud/ipc/PSorrelIpcClient.h"
#include "cloud/ipc/SorrelClientControl.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/GridMetrics.h"
#include "image/tips/ImageTip.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/OpacityPushButton.h"
#include "tests/browser/support/MenuViewWorld.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/cloud/support/FakeSorrelLibrary.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace viewworld;

// The view as a page with that many pictures selected; the grid itself stops at 500.
class SelectingView : public PvMultiPhotoView
{
public:
    using PvMultiPhotoView::PvMultiPhotoView;
    // Stands in for the grid's own selection, so a test can hand the view 1001 paths without files
    // or cells behind them.
    QStringList selectedFiles() const override { return selection; }
    QStringList selection;
};

// Takes the place of the file dialog. An empty answer is what a cancelled dialog gives, and it is
// the default until a test sets one.
class AnsweringFiles : public PictureFileChooser
{
public:
    // Each call appends three entries to one flat list: the first call fills 0 to 2 (title, start
    // folder, filter), the second 3 to 5.
    QStringList openFileNames(QWidget *, const QString &title, const QString &start,
                              const QString &filter) override
    {
        asked << title << start << filter;
        return answer;
    }
    QStringList asked;
    QStringList answer;
};

// A cloud client that is down until it is started; it comes up only when the test says so.
class StartingClient : public SorrelClientControl
{
public:
    using SorrelClientControl::SorrelClientControl;
    bool isRunning() override { return running; }
    // Only counts the request. running stays false until the test sets it, so a second upload
    // before that finds the client down again.
    void start() override { ++starts; }
    bool running = false;
    int starts = 0;
};

// Adds the login, agreement, shell and collector wiring the cloud paths use to the menu world, and
// swaps its view for a SelectingView. The cloudClient pointer is not owned: the client has to
// outlive the world.
struct CloudWorld : MenuWorld
{
    explicit CloudWorld(SorrelClientControl *cloudClient = nullptr)
    {
        // The view gets services in its constructor, so the client and the file chooser are put in
        // place before the new view is made below.
        services.cloudClient = cloudClient;
        menus.pictureFiles = &files;
        HelperServices wired;
        wired.login = &login;
        agreement.state.agreed = true;
        wired.cloud = &agreement;
        shell.settingsObject = &settings;
        wired.shell = &shell;
        wired.collector = &collector;
        // The installed helpers are pointers into this object and its base, reached by the view
        // through process-wide state. The destructor takes them out again.
        HelperServices::install(wired);
        // The base class has already built a plain view, and it goes before the replacement takes
        // its pointer. Afterwards view and selecting name the same object: view for the calls,
        // selecting to set the selection.
        delete view;
        view = selecting = new SelectingView(services, &window);
        view->resize(window.size());
        view->initView();
        view->show();
    }
    // The body runs before the members are destroyed, so the empty set is installed while
    // agreement, shell and collector still exist.
    ~CloudWorld() { HelperServices::install(HelperServices()); }

    // pictures(2) gives /pictures/0.jpg and /pictures/1.jpg. The tests only compare the paths as
    // strings; they create no such files.
    static QStringList pictures(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << QStringLiteral("/pictures/%1.jpg").arg(i);
        return paths;
    }

    FakeCloudAgreement agreement;
    FakeShell shell;
    RecordingCollector collector;
    AnsweringFiles files;
    // Not owned here; the window is the view's parent.
    SelectingView *selecting = nullptr;
};

// Gives the add events in the order posted, type before action: "scan/cloud" is type scan with
// action cloud. Events of other names are passed over.
QStringList addEvents(const CloudWorld &world)
{
    QStringList seen;
    for (const PostedEvent &event : world.collector.events) {
        if (event.name == QLatin1String("pcview_album_add"))
            seen << event.fields.value("type") + "/" + event.fields.value("action");
    }
    return seen;
}

// Here the action comes first, the other way round from addEvents: "show/all" is action show with
// type all.
QStringList actionEvents(const CloudWorld &world)
{
    QStringList seen;
    for (const PostedEvent &event : world.collector.events) {
        if (event.name == QLatin1String("pcview_album_action"))
            seen << event.fields.value("action") + "/" + event.fields.value("type");
    }
    return seen;
}

} // namespace

// Qt Test runs the private slots in turn, and a slot whose name ends in _data supplies the rows of
// its namesake. The worlds are built inside the slots, so a selection, login or event does not
// carry over to the next test.
class TestViewCloud : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The fixed scale and cell size keep the layout independent of the
    // screen and of a stored cell size.
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    // The rows sit on both sides of the limit: 1000 is the largest selection sent, and 1001 the
    // first refused.
    void uploadLimit_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("sent");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1001") << 1001 << false;
    }

    void uploadLimit()
    {
        QFETCH(int, selected);
        QFETCH(bool, sent);
        CloudWorld world;
        // A user is logged in already, so the count alone decides whether the upload goes out.
        world.login.user = QStringLiteral("user1");
        world.selecting->selection = CloudWorld::pictures(selected);
        world.view->onUploadFilesToCloud();
        if (sent) {
            // The expected value is a list holding one list: the whole selection has to go in a
            // single upload, not in several batches.
            QCOMPARE(world.cloud.uploads(), QList<QStringList> { world.selecting->selection });
            QVERIFY(world.view->lastTip().isEmpty());
        } else {
            // Over the limit the selection is refused as a whole; it is not cut down to the first
            // 1000.
            QVERIFY(world.cloud.uploads().isEmpty());
            QCOMPARE(world.view->lastTip(),
                     QStringLiteral("More than 1000 images are not supported"));
        }
        QCOMPARE(world.login.loginRequests, 0);
    }

    // Nothing selected is told before the login is looked at; the hint shows in the bubble.
    void nothingSelectedIsToldEvenLoggedOut()
    {
        CloudWorld world;
        // The bubble's isVisible() below is true only when its window is shown too, so the window
        // has to be up first.
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.view->onUploadFilesToCloud();
        QCOMPARE(world.view->lastTip(), QStringLiteral("please you select the pictures"));
        QCOMPARE(world.login.loginRequests, 0);
        QVERIFY(world.cloud.uploads().isEmpty());
        PvLumigridTip *bubble = world.view->tipBubble();
        // QVERIFY leaves the test function when it fails, so a missing bubble ends the test here
        // and is not dereferenced below.
        QVERIFY(bubble);
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->hint()->text(), QStringLiteral("please you select the pictures"));
    }

    // An upload asked for without a user turns into one login request. The upload is kept until
    // the login signal, then run and forgotten.
    void uploadAskedLoggedOutRunsOnceAfterTheLogin()
    {
        CloudWorld world;
        world.selecting->selection = CloudWorld::pictures(2);
        world.view->onUploadFilesToCloud();
        QCOMPARE(world.login.loginRequests, 1);
        // Its login is reported as the upload's.
        QCOMPARE(world.login.loginSource, 19);
        QVERIFY(world.cloud.uploads().isEmpty());

        // The user is set before the signal, since the kept upload looks at the login again when
        // it runs.
        world.login.user = QStringLiteral("user1");
        emit world.login.logined();
        QCOMPARE(world.cloud.uploads(), QList<QStringList> { world.selecting->selection });
        // The selection is unchanged, so an upload still kept after the first signal would go out
        // again and make the count 2.
        emit world.login.logined();
        QCOMPARE(world.cloud.uploads().size(), 1);
    }

    // The cloud client down: the upload starts it and runs again at its login-status event,
    // once.
    void uploadWaitsForTheCloudClient()
    {
        // The fake library's state is shared by the whole process and is cleared before a client
        // is built on it.
        fakesorrel::reset();
        PSorrelIpcClient ipc(fakesorrel::functions());
        ipc.connectEvents();
        // Declared in the order ipc, client, world, since locals are destroyed in reverse: the
        // world goes before the client it points to, and the client before ipc.
        StartingClient client(ipc);
        CloudWorld world(&client);
        world.login.user = QStringLiteral("user1");
        world.selecting->selection = CloudWorld::pictures(2);
        world.view->onUploadFilesToCloud();
        // Asked twice while the client is down: each request calls start(), but only one upload
        // may follow. Two waiting entries would send two.
        world.view->onUploadFilesToCloud();
        QCOMPARE(client.starts, 2);
        QVERIFY(world.cloud.uploads().isEmpty());

        // running has to be true before the event. The upload checks the client again when it
        // reruns, and finding it down would start it a third time.
        client.running = true;
        emit fakesorrel::state().events->LoginStatusChange();
        QCOMPARE(world.cloud.uploads(), QList<QStringList> { world.selecting->selection });
        emit fakesorrel::state().events->LoginStatusChange();
        QCOMPARE(world.cloud.uploads().size(), 1);
        QCOMPARE(client.starts, 2);
    }

    // The empty page of the cloud pictures offers local pictures: its button opens the file
    // chooser on the desktop folder, and the pictures picked are uploaded.
    void emptyCloudPageUploadsPickedPictures()
    {
        CloudWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.login.user = QStringLiteral("user1");
        world.files.answer = CloudWorld::pictures(2);
        PvMiddleWidget *middle = world.view->middleWidget();
        // The last argument is the kind of source to show, here the cloud pictures.
        middle->onClicked(QString(), QString(), 2);
        // The grid's signal is emitted by hand, so the page for an empty listing appears without
        // waiting for one.
        emit middle->grid()->sigNoImage();
        PvNoImageLabel *page = middle->outerEmptyPage();
        QCOMPARE(page->mode(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(page->button()->isVisible(), kWaitMs);
        QTest::mouseClick(page->button(), Qt::LeftButton);
        // value() gives an empty string past the end of the list, so a chooser that never opened
        // fails the comparison instead of asserting inside Qt.
        QCOMPARE(world.files.asked.value(0), QStringLiteral("Select File"));
        QCOMPARE(world.files.asked.value(1), world.chooser.desktopFolder());
        QVERIFY(world.files.asked.value(2).contains("*.jpg"));
        // What goes out is the chooser's answer. The view's own selection is empty in this test.
        QCOMPARE(world.cloud.uploads(), QList<QStringList> { world.files.answer });

        // Nothing picked sends nothing.
        world.files.answer.clear();
        // The one upload counted is the earlier one; the second click adds none.
        QTest::mouseClick(page->button(), Qt::LeftButton);
        QCOMPARE(world.cloud.uploads().size(), 1);
    }

    // A finished batch of another user, or an empty one, tells nothing; with the cloud pictures
    // shown they are listed again instead of a notice.
    void uploadNoticeOnlyForTheUsersBatch_data()
    {
        // reloads is the number of further cloud page requests the batch may cause: 1 with the
        // cloud pictures shown, otherwise 0.
        QTest::addColumn<QString>("batchUser");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("cloudShown");
        QTest::addColumn<int>("reloads");
        QTest::newRow("another user") << "user2" << 3 << false << 0;
        QTest::newRow("nothing uploaded") << "user1" << 0 << false << 0;
        QTest::newRow("cloud pictures shown") << "user1" << 3 << true << 1;
    }

    void uploadNoticeOnlyForTheUsersBatch()
    {
        QFETCH(QString, batchUser);
        QFETCH(int, count);
        QFETCH(bool, cloudShown);
        QFETCH(int, reloads);
        CloudWorld world;
        world.login.user = QStringLiteral("user1");
        if (cloudShown)
            world.view->sourcePane()->onTitleClicked(ListCloudPicture);
        // Counted after the click on the cloud row, so requests made by the click are not taken
        // for the batch's.
        const int listed = world.cloud.pages().size();
        // Closes and notes any dialog that runs, so an unwanted notice fails the check below
        // instead of blocking the test.
        viewroad::ModalCloser closer;
        world.view->onFileBatchUploadSuccess(batchUser, count);
        QVERIFY(!closer.asked);
        QTRY_COMPARE_WITH_TIMEOUT(world.cloud.pages().size(), listed + reloads, kWaitMs);
    }

    // The notice's "go to see" opens the cloud pictures; "never notify" with "I know" keeps it
    // away from then on.
    void uploadNoticeGoesToTheCloudPictures()
    {
        CloudWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.login.user = QStringLiteral("user1");
        QString content;
        // The notice runs its own event loop inside onFileBatchUploadSuccess(), which returns only
        // once it is closed. The click is therefore queued beforehand and happens from within that
        // loop.
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; },
                                  kWaitMs);
            QWidget *dialog = QApplication::activeModalWidget();
            // The texts are gathered before the click, because the dialog cannot be read once the
            // call has returned.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                content += label->text();
            viewroad::clickSpyNamedButton(dialog, "PvLumigridTipsWidget_OkBtn");
        });
        world.view->onFileBatchUploadSuccess(QStringLiteral("user1"), 3);
        QVERIFY2(content.contains("3 pictures have been successfully uploaded to Redor Ivevuru"),
                 qPrintable(content));
        QCOMPARE(world.view->currentSourceKind(), int(ListCloudPicture));
        // The notice goes where the pane's own row goes: the row shows as the one chosen.
        QVERIFY(world.view->sourcePane()->title(ListCloudPicture)->isSelected());
        QCOMPARE(addEvents(world), QStringList { "scan/cloud" });

        // Dropped so that the last comparison sees the second notice's events alone.
        world.collector.events.clear();
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; },
                                  kWaitMs);
            QWidget *dialog = QApplication::activeModalWidget();
            // The click goes near the left edge, where the box is drawn. The default is the
            // widget's centre, which can lie outside the area a check box reacts to.
            if (QCheckBox *never = dialog->findChild<QCheckBox *>())
                QTest::mouseClick(never, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            viewroad::clickSpyNamedButton(dialog, "PvLumigridTipsWidget_CancelBtn");
        });
        // Away from the cloud pictures first: with them shown, the batch would be listed again and
        // no notice would appear.
        world.view->sourcePane()->onTitleClicked(ListAll);
        world.view->onFileBatchUploadSuccess(QStringLiteral("user1"), 2);
        QVERIFY(!world.settings.fileBatchUploadFinishTipShow());
        QCOMPARE(addEvents(world), QStringList({ "never/cloud", "already/cloud" }));
    }

    // Showing the view the first time, a folder, all pictures or a source is reported with the
    // kind of place shown.
    void showingIsReportedWithItsPlace()
    {
        CloudWorld world;
        world.login.user = QStringLiteral("user1");
        // The view was shown by the world's constructor, so it is hidden to make the next show() a
        // real one.
        world.view->hide();
        // This property asks for one report. The first show() posts it and sets the property back
        // to false, so the second hide and show add nothing.
        world.view->setProperty("show_in", true);
        world.view->show();
        world.view->hide();
        world.view->show();
        QCOMPARE(actionEvents(world), QStringList { "show/all" });
        QVERIFY(!world.view->property("show_in").toBool());

        world.collector.events.clear();
        // Three places in turn: the folder of a given file (other), an empty path (whole) and a
        // source (cloud).
        world.view->showPath(world.folder.filePath("a.jpg"), false);
        world.view->showPath(QString(), false);
        world.view->middleWidget()->onClicked(QString(), QString(), ListCloudPicture);
        QCOMPARE(actionEvents(world), QStringList({ "show/other", "show/whole", "show/cloud" }));
    }

    // The rename dialog is registered while it runs; the logout ends it with 65535 after a new
    // name was typed, and nothing is renamed.
    void logoutClosesTheRenameDialog()
    {
        CloudWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.login.user = QStringLiteral("user1");
        // Stays -1 if the dialog never finishes, which no expected result equals.
        int result = -1;
        bool registered = false;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; },
                                  kWaitMs);
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The lambda writes to locals of the test. They are still alive then, because
            // onAlbumRename() returns only after the dialog has finished.
            connect(dialog, &QDialog::finished, [&](int code) { result = code; });
            registered = world.view->isDialogOpen();
            QLineEdit *edit = dialog->findChild<QLineEdit *>();
            // With a new name typed, an unchanged name cannot be the reason that nothing is
            // renamed.
            if (edit)
                QTest::keyClicks(edit, QStringLiteral("holiday"));
            emit world.login.logouted();
        });
        world.view->onAlbumRename(7);
        QVERIFY(registered);
        // 65535 is neither QDialog::Accepted (1) nor Rejected (0), so an end by logout can be told
        // from the user's own answer.
        QCOMPARE(result, 65535);
        QVERIFY(world.cloud.renames().isEmpty());
        QVERIFY(!world.view->isDialogOpen());
    }

    // Return confirms the typed name. It is sent trimmed, " holiday " as "holiday", for the album
    // id given to onAlbumRename(), and one menu event is posted.
    void renameConfirmedIsSent()
    {
        CloudWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        world.login.user = QStringLiteral("user1");
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; },
                                  kWaitMs);
            QWidget *dialog = QApplication::activeModalWidget();
            if (QLineEdit *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr) {
                QTest::keyClicks(edit, QStringLiteral(" holiday "));
                QTest::keyClick(edit, Qt::Key_Return);
            }
        });
        world.view->onAlbumRename(7);
        // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas inside would split the macro's arguments.
        QCOMPARE(world.cloud.renames(), (QList<QPair<qint64, QString>> { { 7, "holiday" } }));
        QCOMPARE(world.collector.events.size(), 1);
        QCOMPARE(world.collector.events.first().name, QStringLiteral("pcview_album_cloudalbum"));
        QCOMPARE(world.collector.events.first().fields.value("type"), QStringLiteral("menu"));
        QCOMPARE(world.collector.events.first().fields.value("action"), QStringLiteral("rename"));
    }
};

// Supplies main() with a QApplication. The .moc file is included after it because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestViewCloud)
#include "tst_viewcloud.moc"
