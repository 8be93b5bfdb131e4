// The cloud albums of the real browsing view over the real cloud manager on its own thread and
// the album service on loopback: the signed-in user's albums come into the source pane, its "+"
// makes one more that the service stores and the view opens, and the function panel's album
// picker offers them all for a selected picture.
#include "actions/menus/FileClipboard.h"
#include "actions/panel/PvAddToAblumMenu.h"
#include "actions/panel/PvAlbumLabel.h"
#include "actions/panel/PvAlbumsWidget.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/FuncGuideBridge.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "cloud/manager/PvCloudMgr.h"
#include "cloud/manager/UserAgreement.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/network/DefaultCaTrust.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/EntryControl.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "skin/widgets/KSvgPushButton.h"
#include "tests/actions/support/FuncGuideFakes.h"
#include "tests/actions/support/QuietMenuPeers.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/cloud/support/SignedInUser.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

constexpr int kWaitMs = ServicePeer::kWaitMs;

// Keeps the order of the list, so comparing two results also compares the order of their albums.
QStringList namesOf(const std::vector<Album_Lists_Item_Result> &albums)
{
    QStringList names;
    for (const Album_Lists_Item_Result &album : albums)
        names << album.name;
    return names;
}

// Types the name into the next modal dialog from within its own loop and takes it.
void answerNextDialog(QObject *owner, const QString &name)
{
    // Must be armed before the click that opens the dialog, since that click does not return while
    // the dialog's loop runs. The timer belongs to `owner`, so it goes with the window if no
    // dialog ever appears.
    auto *poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, name] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QLineEdit *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        // No modal dialog yet, or one without a line edit: keep polling and look again 5 ms later.
        if (!edit)
            return;
        // Stopped before typing, because the key events may let the timer fire again and type the
        // name twice. It is deleted later, as this code runs inside its own signal.
        poll->stop();
        poll->deleteLater();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    poll->start();
}

} // namespace

class TestCloudAlbumView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        QVERIFY(m_services.start());
        // The certificate authority joins the defaults before the sign-in, so the requests from
        // there on are made with it in place.
        QVERIFY(platform::addDefaultCaCertificates(CloudServices::caFile()));
        m_user = std::make_unique<SignedInUser>(m_services);
        QVERIFY(m_user->signIn());
        // Seeds the service before a view exists: two albums, which the first case counts up from,
        // and the user's consent, without which the "+" would not go straight to the name.
        for (const QString &command :
             { QStringLiteral("addalbum ann trips"), QStringLiteral("addalbum ann family"),
               QStringLiteral("agree ann 20230217") })
            QVERIFY(m_services.album().command(command));
        // The pane's "pictures" row: the user's picture folder.
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(QDir().mkpath(pictures));
        QVERIFY(
            viewroad::writeColourPicture(pictures + "/a.png", QSize(40, 30), Qt::darkCyan, "PNG"));
        // Made without passing a parent, since Qt refuses to move an object that has one to
        // another thread. From the move on, its queued slots run on m_thread, so the cases wait
        // for results instead of reading them directly.
        m_manager = new PvCloudMgr(*m_user);
        m_thread.start();
        m_manager->moveToThread(&m_thread);
        m_shell.hasRegistry = true;
        // The filter must match a.png, the one picture that the cases wait for in the folder.
        m_shell.filters = QStringList { QStringLiteral("*.png") };
        HelperServices helpers;
        helpers.login = m_user.get();
        helpers.cloud = m_manager;
        helpers.shell = &m_shell;
        // Installed last, when the objects behind the pointers exist. The set is global and points
        // into this test object, so cleanupTestCase has to clear it.
        HelperServices::install(helpers);
    }

    void cleanupTestCase()
    {
        // The order matters. The global pointers are cleared first, the manager's deletion is
        // posted to its own thread, and then that thread is told to quit. After wait() the manager
        // is gone and the members it was built on can be destroyed.
        HelperServices::install(HelperServices());
        m_manager->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }

    void albumsAreListedMadeAndOffered()
    {
        QWidget window;
        BrowserServices services = viewServices();
        PvMultiPhotoView *view = viewroad::showView(window, services, QSize(1000, 700));
        QVERIFY(view);
        PvDirListWidget *pane = view->sourcePane();
        // The sign-in took place in initTestCase, before this view existed, so the signal is
        // repeated by hand to make the pane fetch the albums.
        emit m_user->logined();
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(pane->albums()).size(), 2, kWaitMs);
        QStringList listed = namesOf(pane->albums());
        // Sorted first, so the check does not depend on the order in which the service lists the
        // two seeded albums.
        listed.sort();
        QCOMPARE(listed, (QStringList { "family", "trips" }));
        // Consent came from the service at the login, so the "+" asks for a name at once.
        QTRY_VERIFY_WITH_TIMEOUT(m_manager->userAgreementState().agreed, kWaitMs);

        answerNextDialog(&window, QStringLiteral("holiday"));
        QTest::mouseClick(pane->title(ListCloudAlbums)->addButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(pane->albums()).size(), 3, kWaitMs);
        // The new album stands at the front of the pane's list, which is why its id can be taken
        // from there for the check that the view opened it.
        QCOMPARE(namesOf(pane->albums()).first(), QStringLiteral("holiday"));
        const qint64 made = pane->albums().front().albumid;
        QTRY_COMPARE_WITH_TIMEOUT(view->middleWidget()->albumId(), made, kWaitMs);
        // The service refuses a second album of the same name, so a failing command proves that
        // "holiday" was stored there and not just shown in the pane.
        QVERIFY(!m_services.album().command(QStringLiteral("addalbum ann holiday")));

        // Back to a folder, a picture selected: the panel's picker lists the three.
        PvDirListSubLabel *folder = viewroad::shownFolderRow(pane->folderSection(), "pictures");
        QVERIFY(folder);
        viewroad::clickCentre(folder);
        QVERIFY(viewroad::waitForLoadedCells(view->middleWidget()->grid(), 1, kWaitMs));
        PvFilesListWidget *cell = view->middleWidget()->grid()->cells().at(0);
        // With Ctrl the click toggles the cell's selection; a plain click on the picture would
        // just be reported. The selection is what brings the panel into its single-picture mode.
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, cell->rect().center());
        PvFuncGuideArea *panel = view->funcGuideArea();
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->mode(), int(PvFuncGuideArea::SingleLocal), kWaitMs);
        QVERIFY(viewroad::clickSpyNamedButton(panel, "PvFuncGuideArea_AddToAlbumBtn"));
        PvAddToAblumMenu *picker = panel->albumMenu();
        QVERIFY(picker);
        QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), kWaitMs);
        std::vector<qint64> ids;
        for (const Album_Lists_Item_Result &album : pane->albums())
            ids.push_back(album.albumid);
        // Ids are compared as a sequence: the picker must offer the same albums as the pane, and
        // in the same order.
        QCOMPARE(picker->albumsWidget()->albumIds(), ids);
        QVERIFY(!picker->grab().isNull());
        picker->close();
    }

    // The panel's side of the view answers the albums the pane holds, in the pane's order.
    void theBridgeAnswersThePanesAlbums()
    {
        QWidget window;
        BrowserServices services = viewServices();
        PvMultiPhotoView *view = viewroad::showView(window, services, QSize(1000, 700));
        QVERIFY(view);
        FuncGuideBridge bridge(*view, *m_manager, m_controller);
        // Still empty although the service holds albums: the bridge answers from what the pane has
        // loaded and does not fetch by itself.
        QVERIFY(bridge.cloudAlbums().empty());
        emit m_user->logined();
        // Three are the two seeded albums and the "holiday" made by the case before. The cases
        // share one service and run in the order of their declaration, so moving or leaving out
        // that case changes this number.
        QTRY_COMPARE_WITH_TIMEOUT(int(view->sourcePane()->albums().size()), 3, kWaitMs);
        QCOMPARE(namesOf(bridge.cloudAlbums()), namesOf(view->sourcePane()->albums()));
    }

    // A picture shown by its path after an album was open: its folder's page belongs to no
    // album, so the panel offers adding the picture to one, as after a click on the folder's row.
    void folderShownByPathAfterAnAlbumIsNoAlbum()
    {
        QWidget window;
        BrowserServices services = viewServices();
        PvMultiPhotoView *view = viewroad::showView(window, services, QSize(1000, 700));
        QVERIFY(view);
        PvDirListWidget *pane = view->sourcePane();
        emit m_user->logined();
        // Waits for the rows and not just for the album data, because a row is what gets clicked
        // next.
        QTRY_VERIFY_WITH_TIMEOUT(!pane->albumList()->rows().isEmpty(), kWaitMs);
        viewroad::clickCentre(pane->albumList()->rows().constFirst());
        // The album has to be open first; otherwise the -1 expected below could be a value left
        // from the start.
        QTRY_COMPARE_WITH_TIMEOUT(view->middleWidget()->albumId(), pane->albums().front().albumid,
                                  kWaitMs);

        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        view->showPath(pictures + "/a.png", false);
        // Compared without a retry: the page must have dropped its album by the time showPath
        // returns, before the folder's cells are loaded.
        QCOMPARE(view->middleWidget()->albumId(), qint64(-1));
        QVERIFY(viewroad::waitForLoadedCells(view->middleWidget()->grid(), 1, kWaitMs));
        PvFilesListWidget *cell = view->middleWidget()->grid()->cells().at(0);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, cell->rect().center());
        PvFuncGuideArea *panel = view->funcGuideArea();
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(panel->mode(), int(PvFuncGuideArea::SingleLocal), kWaitMs);
        QVERIFY(viewroad::clickSpyNamedButton(panel, "PvFuncGuideArea_AddToAlbumBtn"));
        PvAddToAblumMenu *picker = panel->albumMenu();
        QVERIFY(picker);
        QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), kWaitMs);
        picker->close();
    }

private:
    // Filled by position, so the order must follow the fields of BrowserServices. The cases get
    // new views over the same members, and what one case changes in the service is seen by the
    // next.
    BrowserServices viewServices()
    {
        return BrowserServices { m_formats,    *m_manager, *m_user,  m_store,
                                 m_controller, &m_menus,   &m_files, &m_settings };
    }

    // Declaration order is construction order: m_settings needs m_settingsStore, and m_menus is
    // built from the members above it. On the way down m_user goes before the services it signed
    // in to.
    CloudServices m_services;
    std::unique_ptr<SignedInUser> m_user;
    QThread m_thread;
    PvCloudMgr *m_manager = nullptr;
    FakeShell m_shell;
    ImageFormats m_formats;
    platform::FreedesktopThumbnailCache m_store;
    viewroad::QuietController m_controller;
    FakeLocalFiles m_files;
    platform::FakeSettingsStore m_settingsStore;
    PSettings m_settings { m_settingsStore };
    quietmenus::NoPictureTools m_tools;
    quietmenus::NoMenuCloud m_noMenuCloud;
    quietmenus::NoChooser m_chooser { QStringLiteral("/nonexistent/Desktop") };
    quietmenus::NoDialogEvents m_events;
    platform::FreedesktopTrash m_trash;
    FileClipboard m_clipboard { *QApplication::clipboard() };
    platform::EntryControl m_entries;
    BrowserMenuServices m_menus { m_noMenuCloud, m_trash, m_clipboard, m_chooser,
                                  m_settings,    m_tools, m_entries,   m_events };
};

int main(int argc, char **argv)
{
    // Requests to the album service are signed through the account SDK the frame holds.
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    // Built after the application object, because the initialiser of m_clipboard asks QApplication
    // for the clipboard.
    TestCloudAlbumView test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cloudalbumview.moc"
