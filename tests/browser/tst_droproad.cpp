// The drop road through the real window: two pictures of the shown folder, dropped as file URLs
// on the folder tree's row of one of its sub-folders and confirmed in the real dialog, move
// there; a name already taken there gets the copy name and the picture there keeps its bytes;
// the shown folder is listed again without them.
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "tests/browser/support/DropWorld.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/support/FileBytes.h"

#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

using namespace dropworld;
using viewroad::clickCentre;

class TestDropRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The scale is pinned before a window is built, so that sizes and click positions do not
        // follow the screen the test runs on.
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void picturesDroppedOnASubFolderRowMoveThere()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString a = pictures + "/trip";
        const QString b = a + "/best";
        QVERIFY(QDir().mkpath(b));
        QVERIFY(viewroad::writeColourPicture(a + "/x.jpg", QSize(40, 30), Qt::red));
        QVERIFY(viewroad::writeColourPicture(a + "/y.jpg", QSize(40, 30), Qt::green));
        QVERIFY(viewroad::writeColourPicture(a + "/z.jpg", QSize(40, 30), Qt::blue));
        // The sub-folder already has an x.jpg, in another colour, so the dropped x.jpg meets a
        // taken name while y.jpg meets none.
        QVERIFY(viewroad::writeColourPicture(b + "/x.jpg", QSize(40, 30), Qt::yellow));
        const QByteArray movedX = bytesOf(a + "/x.jpg");
        const QByteArray keptX = bytesOf(b + "/x.jpg");
        // Without differing bytes the later comparisons could not tell the moved picture from the
        // one that stayed.
        QVERIFY(movedX != keptX);

        DropWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        PvSubTitleWidget *section = world.view->sourcePane()->folderSection();
        // The row is looked up by name again at each use; the waits below repeat this lookup until
        // the clicked parent has shown its sub-folders.
        auto rowNamed
            = [section](const QString &name) { return viewroad::shownFolderRow(section, name); };
        QVERIFY(rowNamed("pictures"));
        clickCentre(rowNamed("pictures"));
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed("trip"), kWaitMs);
        clickCentre(rowNamed("trip"));
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed("best"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(world.listed(), QStringList({ "x.jpg", "y.jpg", "z.jpg" }),
                                  kWaitMs);
        QCOMPARE(world.view->sourcePane()->currentFolderPath(), a);

        PvDirListSubLabel *target = rowNamed("best");
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(a + "/x.jpg"), QUrl::fromLocalFile(a + "/y.jpg") });
        const QPoint at = target->rect().center();
        // The drag enter goes to the row itself and has to be accepted first, as in a real drag,
        // where a refused enter brings no drop.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        // The answerer has to exist before the drop is sent, so that the confirmation finds its
        // answer whenever it opens.
        DialogAnswerer answerer(1);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());

        QTRY_COMPARE_WITH_TIMEOUT(world.listed(), QStringList { "z.jpg" }, kWaitMs);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().contains("Are you sure move these pictures to folder?"));
        // The listing is sorted by name, and a blank sorts before a dot, so "x - copy file.jpg"
        // comes ahead of "x.jpg".
        QCOMPARE(QDir(b).entryList(QDir::Files, QDir::Name),
                 QStringList({ "x - copy file.jpg", "x.jpg", "y.jpg" }));
        // These two comparisons show which picture got which name: the old x.jpg kept its own, the
        // newcomer took the copy name.
        QCOMPARE(bytesOf(b + "/x.jpg"), keptX);
        QCOMPARE(bytesOf(b + "/x - copy file.jpg"), movedX);
        QCOMPARE(QDir(a).entryList(QDir::Files, QDir::Name), QStringList { "z.jpg" });
    }
};

QTEST_MAIN(TestDropRoad)
#include "tst_droproad.moc"
