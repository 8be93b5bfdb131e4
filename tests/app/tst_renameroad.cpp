// Renaming through the real grid: a picture picked with Ctrl+click, the controller's "ReName"
// command, a new name typed and Return; the file has the new name and the grid shows it.
#include "actions/dialogs/PvRenameWidget.h"
#include "app/application/PictureRenameControl.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/GridServices.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/core/PCommand.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/suite/DpiScale.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/browser/support/GridFakes.h"
#include "tests/browser/support/ViewRoad.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWaitMs = 10000;

// Returns the first visible rename dialog, or null when there is none. Hidden ones are passed
// over, so a dialog that was closed but not yet deleted is not taken for the open one.
PvRenameWidget *shownRenameDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<PvRenameWidget *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class RenameRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Scale and cell size are fixed before any grid exists, so the layout, and with it the
        // click position used below, does not depend on the machine's screen or stored settings.
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void renameFromTheGrid()
    {
        QTemporaryDir folder;
        // Real, decodable JPEGs this time, since the grid lists them. The second picture is never
        // touched; it is there so that the entry count at the end can show a lost or doubled
        // entry.
        for (const QString &name : QStringList { "a.jpg", "b.jpg" }) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            QVERIFY(picture.save(folder.filePath(name), "JPG"));
        }
        ImageFormats formats;
        platform::LinkedPhotoKitLibrary photoKit;
        const ImageServices pictures(formats, photoKit);
        RecordingCloud cloud;
        FakeLogin login;
        FakeGridHost gridHost;
        // The host keeps a bare pointer to the cloud, which is declared first and so outlives it.
        gridHost.cloud = &cloud;
        RecordingThumbnails thumbnails;
        const GridServices services { formats, cloud, login, gridHost, gridHost, thumbnails };
        PvMultiPhotoArea grid(services, nullptr, false);
        // The lambda refers to the grid, which is created last and destroyed first; the host must
        // not be asked for its selection after that.
        gridHost.selection = [&grid] { return grid.selectedFiles(); };
        grid.setFixedSize(410, 250);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.loadLocalFolder(folder.path(), 101, false);
        QTRY_VERIFY_WITH_TIMEOUT(grid.isListingFinished(), kWaitMs);

        PvFilesListWidget *cell = nullptr;
        // The condition assigns as it tests: each retry looks the cell up again, and cell keeps
        // the pointer of the try that succeeded.
        QTRY_VERIFY_WITH_TIMEOUT(
            (cell = viewroad::shownCell(grid, folder.filePath("a.jpg"))) != nullptr, kWaitMs);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));

        ControlWorld world([&](ControlServices &control) {
            control.makePicture
                = [&](const QString &path) { return createImageWrapper(pictures, path, true, 0); };
        });
        // A copy of the selection at this moment, so it has to follow the Ctrl+click. A later
        // change in the grid would not reach the control's host.
        world.host.selection = grid.selectedFiles();
        world.host.onRename = [&](const QSharedPointer<ImageWrapper> &picture) {
            PictureRenameControl::openDialog(*world.control, world.plugins, world.settings, nullptr,
                                             picture);
        };
        // The browsing view lists the page again when a picture changed.
        connect(world.control.get(), &PImageControl::imageinfoChanged, &grid,
                [&] { grid.loadLocalFolder(folder.path(), 101, true); });

        // The command returns with the dialog open, which is why it can be looked up on the next
        // line without waiting.
        world.control->commandByName("ReName")->onTriggered(false);
        PvRenameWidget *dialog = shownRenameDialog();
        QVERIFY(dialog);
        QLineEdit *field = dialog->findChild<QLineEdit *>();
        QCOMPARE(field->text(), QString("a"));
        // The old name has to be selected first, because typed keys are inserted into the field:
        // without this "a" would stay as part of the new name.
        field->selectAll();
        QTest::keyClicks(field, "renamed");
        QTest::keyClick(field, Qt::Key_Return);

        // The file is renamed within the handling of Return, so the disk is checked at once. The
        // grid learns of it through imageinfoChanged and lists the folder again, which takes time,
        // so its cell is waited for.
        QVERIFY(QFileInfo(folder.filePath("renamed.jpg")).isFile());
        QVERIFY(!QFileInfo::exists(folder.filePath("a.jpg")));
        QTRY_VERIFY_WITH_TIMEOUT(
            viewroad::shownCell(grid, folder.filePath("renamed.jpg")) != nullptr, kWaitMs);
        // renamed.jpg and b.jpg: a stale a.jpg beside the new name would make it three.
        QCOMPARE(grid.entryCount(), 2);
    }
};

QTEST_MAIN(RenameRoadTest)
#include "tst_renameroad.moc"
