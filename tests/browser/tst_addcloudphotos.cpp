/*
 * Drives the dialog that picks cloud pictures for an album, with the cloud, login and host
 * replaced by fakes. PickerWorld shows the dialog, waits until its grid has asked the cloud for a
 * page and answers with made-up file ids; Ctrl+clicks then check cells, and OK hands the checked
 * ids to AlbumCloud, which records them. The cases compare those records and the usage events with
 * the ids clicked, and look at the title and at what an empty listing does to the dialog.
 */
#include "actions/filter/PvFilterTitleBar.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/cloudpicker/PvAddCloudPhotosWidget.h"
#include "browser/cloudpicker/PvCloudFilesWisget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "support/GridFakes.h"
#include "tests/actions/support/FilterFakes.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;

// Records the album additions it is asked for.
class AlbumCloud : public RecordingCloud
{
public:
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override
    {
        additions.append({ albumId, fileIds });
        return QStringLiteral("add");
    }
    QList<QPair<qint64, QList<qint64>>> additions;
};

Files_Lists_ResultPtr cloudPage(const QList<qint64> &ids)
{
    auto page = std::make_shared<Files_Lists_Result>();
    page->total = ids.size();
    for (qint64 id : ids) {
        Files_Lists_Item_Result item;
        item.fileid = id;
        item.fname = QStringLiteral("cloud%1.jpg").arg(id);
        page->items.push_back(item);
    }
    return page;
}

// The dialog over a 1000 x 700 window; the placeholder cloud manager pages its file list.
struct PickerWorld
{
    PickerWorld()
    {
        host.cloud = &cloud;
        login.user = QStringLiteral("u1");
        window.resize(1000, 700);
        window.show();
        dialog = std::make_unique<PvAddCloudPhotosWidget>(skin, services, events, &window);
    }
    PvMultiPhotoArea *grid() const { return dialog->picker()->grid(); }
    // Shows the dialog and answers its listing with one page of these ids, then the end.
    void openWith(const QList<qint64> &ids)
    {
        // Counted before show(), since a second opening asks again: with one page asked so far it
        // must wait for the second, not accept the first.
        const int asked = cloud.pages().size();
        dialog->show();
        QVERIFY(QTest::qWaitFor([&] { return cloud.pages().size() == asked + 1; }, kWaitMs));
        cloud.answer([ids](RecordingCloud *c) {
            emit c->cloudPhotosGet(replyFor("u1"), 2, 0, cloudPage(ids));
        });
        QVERIFY(QTest::qWaitFor([&] { return grid()->isListingFinished(); }, kWaitMs));
    }
    PvFilesListWidget *cellOf(const QString &path) const
    {
        for (PvFilesListWidget *cell : grid()->cells())
            if (cell->path() == path)
                return cell;
        return nullptr;
    }
    // Two of these in a row leave both cells selected, which the case with several ids relies on.
    void ctrlClick(const QString &path)
    {
        PvFilesListWidget *cell = cellOf(path);
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, cell->rect().center());
    }
    void pressOk() { QTest::mouseClick(dialog->okButton(), Qt::LeftButton); }

    ImageFormats formats;
    AlbumCloud cloud;
    FakeLogin login;
    FakeGridHost host;
    RecordingThumbnails thumbnails;
    GridServices services { formats, cloud, login, host, host, thumbnails };
    FixedPanelSkin skin;
    RecordingPanelEvents events;
    QWidget window;
    // Declared last so that it goes first: the window is its parent and would otherwise delete it
    // too.
    std::unique_ptr<PvAddCloudPhotosWidget> dialog;
};

} // namespace

class TestAddCloudPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the scale so that pixel widths do not depend on the screen the test runs on.
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void titleNamesTheAlbumAndFitsItsText()
    {
        PickerWorld world;
        QCOMPARE(world.dialog->okButton()->text(), QStringLiteral("ok"));
        world.dialog->setAlbumName(QStringLiteral("Holiday"), 42);
        QLabel *title = world.dialog->titleBar()->titleLabel();
        QCOMPARE(title->text(), QStringLiteral("add pictures to Holiday"));
        QCOMPARE(title->width(), QFontMetrics(title->font()).horizontalAdvance(title->text()));
        QCOMPARE(world.dialog->albumId(), qint64(42));
    }

    // OK with an empty selection still closes the dialog, but neither the cloud nor the usage
    // events hear of it.
    void okWithNothingCheckedSendsNothing()
    {
        PickerWorld world;
        world.dialog->setAlbumName(QStringLiteral("Holiday"), 42);
        world.openWith({ 7, 9 });
        world.pressOk();
        QVERIFY(!world.dialog->isVisible());
        QVERIFY(world.cloud.additions.isEmpty());
        QVERIFY(world.events.cloudAlbumEvents.isEmpty());
    }

    void checkedIdsGoToTheAlbumExactly()
    {
        PickerWorld world;
        // 2^60 + 1 does not fit a double, which would round it to 2^60; the id has to reach the
        // cloud unchanged.
        const qint64 large = (qint64(1) << 60) + 1;
        world.dialog->setAlbumName(QStringLiteral("Holiday"), 42);
        world.openWith({ 3, 7, large });
        world.ctrlClick(QStringLiteral("7"));
        world.ctrlClick(QString::number(large));
        world.pressOk();
        QCOMPARE(world.cloud.additions.size(), 1);
        QCOMPARE(world.cloud.additions.at(0).first, qint64(42));
        QCOMPARE(world.cloud.additions.at(0).second, (QList<qint64> { 7, large }));
        QCOMPARE(
            world.events.cloudAlbumEvents,
            (QList<QStringList> { { QStringLiteral("photo_list"), QStringLiteral("cloud") } }));

        // Another album next time; the selection starts empty again.
        world.dialog->setAlbumName(QStringLiteral("Work"), 43);
        // The same dialog is shown again; id 7, checked before, must not linger and go to album
        // 43.
        world.openWith({ 3, 7 });
        QVERIFY(world.grid()->selectedFiles().isEmpty());
        world.ctrlClick(QStringLiteral("3"));
        world.pressOk();
        QCOMPARE(world.cloud.additions.last().first, qint64(43));
        QCOMPARE(world.cloud.additions.last().second, QList<qint64> { 3 });
    }

    // An empty listing turns the stack to page 1 and disables OK; the next show() undoes both at
    // once, before the cloud has answered.
    void emptyListingShowsNoPictureUntilTheNextShow()
    {
        PickerWorld world;
        world.openWith({});
        QCOMPARE(world.dialog->picker()->stack()->currentIndex(), 1);
        QVERIFY(!world.dialog->okButton()->isEnabled());
        QTest::mouseClick(world.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!world.dialog->isVisible());
        world.dialog->show();
        QVERIFY(world.dialog->okButton()->isEnabled());
        QCOMPARE(world.dialog->picker()->stack()->currentIndex(), 0);
    }
};

QTEST_MAIN(TestAddCloudPhotos)
#include "tst_addcloudphotos.moc"
