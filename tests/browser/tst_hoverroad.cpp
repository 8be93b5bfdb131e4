// The card and the add-picture cell in the real browsing view: a resting pointer on a listed
// picture shows its card; an album's first cell adds local pictures through the file dialog.
#include "browser/cell/PvFileInfoHoverWidget.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/cell/PvInfoItemWidget.h"
#include "browser/cell/PvTextLabel.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/grid/PvSelectFileWidget.h"
#include "browser/sourcepane/PvAlbumListWidget.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvListRightMenu.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/view/AddPictureServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "support/AddPictureFakes.h"
#include "support/ViewRoad.h"
#include "tests/actions/support/FilterFakes.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QLabel>
#include <QLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;
// The album list, the page reply and the expectations must all use this one id.
constexpr qint64 kAlbum = 5;

// A row's value may be split over several line labels. They are joined without a separator,
// because the expected texts are compared unwrapped; a label without a layout gives an empty
// string.
QString rowText(PvInfoItemWidget *row)
{
    QStringList lines;
    QLayout *layout = row->textLabel()->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        // A layout item that holds no widget yields null here and is skipped.
        if (auto *line = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
            lines.append(line->text());
    }
    return lines.join(QString());
}

} // namespace

// The single test goes through its stages in order, from card to album to add cell, and each stage
// works on the view as the last one left it.
class TestHoverRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(
                viewroad::writeColourPicture(m_folder.filePath(QStringLiteral("pic%1.jpg").arg(i)),
                                             QSize(40, 30), QColor::fromHsv(i * 100, 200, 200)));
        }
        // Every path gets the same image, so pictures are told apart by their card texts and
        // paths, not by colour.
        m_thumbnails.image = [](const QString &) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return image;
        };
        m_login.user = QStringLiteral("u1");
        m_helperLogin.logined = true;
        // The view's login and the helpers' login are separate fakes. Both name u1, the user that
        // the cloud replies below are made for.
        m_helperLogin.user = QStringLiteral("u1");
        m_agreement.state.agreed = true;
        HelperServices helpers;
        helpers.login = &m_helperLogin;
        helpers.cloud = &m_agreement;
        m_helpers = std::make_unique<ScopedHelperServices>(helpers);
        // Set by hand, because the initialiser of m_services below leaves this pointer out.
        m_services.addPictures = &m_addPictures;
    }

    // Ends the helper scope while the login and agreement fakes it points to still exist.
    void cleanupTestCase() { m_helpers.reset(); }

    void cardAndAddCellInTheRealView()
    {
        QWidget window;
        PvMultiPhotoView *view = viewroad::showView(window, m_services, QSize(1000, 700));
        QVERIFY(view);
        PvMultiPhotoArea *grid = view->middleWidget()->grid();

        // Given one picture, the view lists its whole folder, hence three cells. Cell 1 is then
        // pic1.jpg.
        view->showPath(m_folder.filePath("pic0.jpg"), false);
        QVERIFY(viewroad::waitForLoadedCells(grid, 3, kWaitMs));
        PvFilesListWidget *rested = grid->cells().at(1);
        // Shortens the delay before the pointer arrives, so that the wait for the card is brief.
        rested->setHoverDelay(10);
        QTest::mouseMove(rested, rested->rect().center());
        // The cell may have no card before the pointer has rested, so the pointer is tested first
        // in each round of the wait.
        QTRY_VERIFY_WITH_TIMEOUT(rested->hoverCard() && rested->hoverCard()->isVisible(), kWaitMs);
        PvFileInfoHoverWidget *card = rested->hoverCard();
        QCOMPARE(rowText(card->nameRow()), QStringLiteral("pic1.jpg"));
        QCOMPARE(rowText(card->pathRow()), m_folder.path());
        // Moving onto the source pane takes the pointer off the cell. The card is hidden, not
        // deleted, so card stays usable.
        QTest::mouseMove(view->sourcePane(), QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(!card->isVisible(), kWaitMs);

        // The cloud lists one album; opening it puts the add cell into slot 0.
        m_cloud.answer([](RecordingCloud *c) {
            auto albums = std::make_shared<Album_Lists_Result>();
            Album_Lists_Item_Result album;
            album.albumid = kAlbum;
            album.name = QStringLiteral("Holiday");
            albums->total = 1;
            albums->items.push_back(album);
            emit c->albumListGet(replyFor("u1"), 0, albums);
        });
        PvAlbumListWidget *albums = view->sourcePane()->albumList();
        QVERIFY(QTest::qWaitFor([&] { return albums->rows().size() == 1; }, kWaitMs));
        PvSubLabelTitle *albumRow = albums->rows().at(0);
        QTest::mouseClick(albumRow, Qt::LeftButton, Qt::NoModifier, albumRow->rect().center());
        // The page must be requested before it is answered. Only the last request counts, and
        // last() may not be called on an empty list.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QList<CloudRequest> pages = m_cloud.pages();
                return !pages.isEmpty() && pages.last().albumId == kAlbum;
            },
            kWaitMs));
        m_cloud.answer([](RecordingCloud *c) {
            auto page = std::make_shared<Album_Photos_Result>();
            page->total = 1;
            Album_Photos_Item_Result item;
            item.albumid = kAlbum;
            // The cell's path will be this id as text, "77", not the file name.
            item.fileid = 77;
            item.fname = QStringLiteral("beach.jpg");
            page->items.push_back(item);
            emit c->albumPhotos(replyFor("u1"), kAlbum, 0, page);
        });
        // Waits until the three local cells have given way to the album's single picture.
        QVERIFY(QTest::qWaitFor(
            [&] { return grid->cells().size() == 1 && grid->cells().at(0)->path() == "77"; },
            kWaitMs));
        PvSelectFileWidget *addCell = grid->addCell();
        QVERIFY(addCell);
        QTRY_VERIFY_WITH_TIMEOUT(addCell->isVisible(), kWaitMs);
        QCOMPARE(addCell->pos(), QPoint(0, 0));
        QCOMPARE(addCell->albumId(), kAlbum);
        // The add cell is not part of cells(): the picture is the first entry there but has index
        // 1, because slot 0 is taken.
        QCOMPARE(grid->cells().at(0)->index(), 1);

        // One dialog round that returns two files. It must be in place before the menu entry is
        // clicked. The files are not in sorted order, so the comparison below also shows that
        // their order is kept.
        m_picker.answers = { { m_folder.filePath("pic2.jpg"), m_folder.filePath("pic0.jpg") } };
        QTest::mouseClick(addCell, Qt::LeftButton, Qt::NoModifier, addCell->rect().center());
        PvListRightMenu *menu = addCell->menu();
        // The click returns with the menu still open, so the test can go on to pick an entry.
        QVERIFY(menu && menu->isVisible());
        // Looked up by object name, which does not depend on the text shown.
        auto *localEntry
            = menu->findChild<QAction *>(QStringLiteral("PvListRightMenu_action_selectLocalPic"));
        QVERIFY(localEntry);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(localEntry).center());
        // The entry's handler has run by the time the click returns, so nothing is awaited.
        // Comparing whole lists also proves that the dialog was opened just once.
        QCOMPARE(m_picker.folders,
                 QStringList { QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) });
        // The dialog's parent is the top-level window, not the cell or the view.
        QCOMPARE(m_picker.parents, QList<QWidget *> { &window });
        QCOMPARE(m_cloud.localAdditions.size(), 1);
        QCOMPARE(m_cloud.localAdditions.at(0).first, kAlbum);
        QCOMPARE(m_cloud.localAdditions.at(0).second,
                 QStringList({ m_folder.filePath("pic2.jpg"), m_folder.filePath("pic0.jpg") }));
        // The whole action reports a single event with these two words.
        const QList<QStringList> localEvent { { "photo_list", "local" } };
        QCOMPARE(m_events.cloudAlbumEvents, localEvent);
    }

private:
    QTemporaryDir m_folder;
    ImageFormats m_formats;
    AlbumAddCloud m_cloud;
    FakeLogin m_login;
    RecordingThumbnails m_thumbnails;
    viewroad::QuietController m_controller;
    FakeLoginState m_helperLogin;
    FakeCloudAgreement m_agreement;
    std::unique_ptr<ScopedHelperServices> m_helpers;
    FixedPanelSkin m_skin;
    RecordingPanelEvents m_events;
    ScriptedPicturePicker m_picker;
    // Refers to the three fakes above, so it must be declared after them; the same goes for
    // m_services and its fakes.
    const AddPictureServices m_addPictures { m_skin, m_events, m_picker };
    BrowserServices m_services { m_formats, m_cloud, m_login, m_thumbnails, m_controller };
};

QTEST_MAIN(TestHoverRoad)
#include "tst_hoverroad.moc"
