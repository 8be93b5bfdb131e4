// The empty page and the tip bubble in the real browsing view: an empty folder picked in the
// source pane shows the empty page that takes dropped pictures for that folder, and a hint
// appears in the bubble over the view and fades away.
#include "browser/overlays/PvLumigridTip.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "foundation/settings/GridMetrics.h"
#include "image/tips/ImageTip.h"
#include "image/tips/TipAnimationManager.h"
#include "platform/suite/DpiScale.h"
#include "tests/browser/support/MenuViewWorld.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace {

using namespace viewworld;

// The user's Pictures folder, one of the source pane's roots, made empty.
QString emptyPicturesFolder()
{
    const QString pictures = QDir::fromNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QDir(pictures).removeRecursively();
    QDir().mkpath(pictures);
    return pictures;
}

// A real click on the source pane's row of that folder.
bool clickFolderRow(MenuWorld &world, const QString &folder)
{
    for (PvDirListSubLabel *row : world.view->sourcePane()->folderSection()->rows()) {
        if (row->path() == folder && row->isVisible()) {
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
            return true;
        }
    }
    return false;
}

QImage areaOf(QWidget &widget, const QRect &area)
{
    return widget.grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestEmptyRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        // The program's picture suffixes, as the registry gives them.
        m_shell.hasRegistry = true;
        m_shell.filters = QStringList { "*.jpg", "*.png" };
        HelperServices services;
        services.shell = &m_shell;
        m_services = std::make_unique<ScopedHelperServices>(services);
    }

    void cleanupTestCase() { m_services.reset(); }

    void emptyFolderShowsTheDropPage()
    {
        const QString empty = emptyPicturesFolder();
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(clickFolderRow(world, empty));
        PvMiddleWidget *middle = world.view->middleWidget();
        QTRY_COMPARE_WITH_TIMEOUT(middle->outerIndex(), int(PvMiddleWidget::OuterEmptyPage),
                                  kWaitMs);
        PvNoImageLabel *page = middle->outerEmptyPage();
        QCOMPARE(page->mode(), 1);
        QVERIFY(page->isVisible());
        QVERIFY(page->acceptDrops());
        QCOMPARE(page->textLabel()->text(), QStringLiteral("no picture"));
        // Pictures dropped there go to the view for the folder shown.
        QCOMPARE(middle->pictureDropView(), world.view);
        QCOMPARE(middle->dropTarget(), empty);
        // The function panel leaves with the top page.
        QVERIFY(!world.view->isFuncGuideAreaShown());
    }

    // A picture dropped from a file manager on that page moves into the folder, which then
    // shows it.
    void droppedPictureMovesIntoTheEmptyFolder()
    {
        const QString empty = emptyPicturesFolder();
        MenuWorld world;
        // The user asked not to confirm moves.
        world.settings.setBatchMoveTipShow(false);
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(clickFolderRow(world, empty));
        PvMiddleWidget *middle = world.view->middleWidget();
        QTRY_COMPARE_WITH_TIMEOUT(middle->outerIndex(), int(PvMiddleWidget::OuterEmptyPage),
                                  kWaitMs);
        PvNoImageLabel *page = middle->outerEmptyPage();
        const QString picture = world.folder.filePath("a.jpg");
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(picture) });
        const QPoint centre = page->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(page, &drop);

        const QString moved = QDir(empty).filePath("a.jpg");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(moved).isFile(), kWaitMs);
        QVERIFY(!QFileInfo::exists(picture));
        QTRY_COMPARE_WITH_TIMEOUT(middle->outerIndex(), int(PvMiddleWidget::TopPage), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(middle->grid()->entryCount(), 1, kWaitMs);
        QCOMPARE(middle->grid()->entryAt(0).path, moved);
    }

    void hintShowsInTheBubbleAndFades()
    {
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.showFolder());
        world.view->showTip(QStringLiteral("Copied to the clipboard"), true);
        PvLumigridTip *bubble = world.view->tipBubble();
        QVERIFY(bubble);
        ImageTip *hint = bubble->hint();
        QCOMPARE(hint->text(), QStringLiteral("Copied to the clipboard"));
        const QRect box
            = QRect(bubble->mapTo(world.view, hint->tipRect().topLeft()), hint->tipRect().size());
        QVERIFY(world.view->rect().contains(box.center()));
        const QImage shown = areaOf(*world.view, box);

        TipAnimationManager *fader = hint->animation();
        for (int tick = 0; tick < 40 && fader->timer().isActive(); ++tick)
            fader->onTimeOut();
        QVERIFY(!fader->timer().isActive());
        const QImage faded = areaOf(*world.view, box);
        QVERIFY(shown != faded);

        // A second hint takes the place of the first.
        world.view->showTip(QStringLiteral("please you select the pictures"), true);
        QCOMPARE(world.view->tipBubble(), bubble);
        QCOMPARE(hint->text(), QStringLiteral("please you select the pictures"));
        QVERIFY(areaOf(*world.view, box) != faded);
    }

private:
    FakeShell m_shell;
    std::unique_ptr<ScopedHelperServices> m_services;
};

QTEST_MAIN(TestEmptyRoad)
#include "tst_emptyroad.moc"
