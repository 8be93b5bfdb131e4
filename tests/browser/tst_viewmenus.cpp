// The browsing view's right-click menus over a folder of generated pictures: a right click on a
// cell opens the picture menu, whose Delete (confirmed in the real dialog) sends the picture to
// the trash and whose Copy, pasted from the empty-space menu, adds a copy; the grid follows both.
#include "actions/menus/PvMultiTopMenuWidget.h"
#include "actions/menus/PvPasteMenu.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/CommandPushButton.h"
#include "skin/widgets/PAction.h"
#include "tests/browser/support/MenuViewWorld.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/foundation/support/FakeHelperServices.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace viewworld;

// A right click below and right of the last cell, where the grid shows no picture.
PvPasteMenu *rightClickEmptySpace(MenuWorld &world)
{
    PvFilesListWidget *last = nullptr;
    if (!QTest::qWaitFor([&] { return (last = world.cellOf(world.folder.filePath("c.jpg"))); },
                         kWaitMs))
        return nullptr;
    QWidget *content = last->parentWidget();
    const QPoint empty = last->geometry().bottomRight() + QPoint(30, 30);
    if (content->childAt(empty))
        return nullptr;
    QTest::mouseClick(content, Qt::RightButton, Qt::NoModifier, empty);
    PvPasteMenu *paste = world.view->middleWidget()->pasteMenu();
    if (!paste || !QTest::qWaitFor([paste] { return paste->isVisible(); }, kWaitMs))
        return nullptr;
    return paste;
}

QStringList selectedNames(PvMultiPhotoArea &grid)
{
    QStringList names;
    for (const QString &path : grid.selectedFiles())
        names << QFileInfo(path).fileName();
    return names;
}

QStringList listed(PvMultiPhotoArea &grid)
{
    QStringList names;
    for (int i = 0; i < grid.entryCount(); ++i)
        names << QFileInfo(grid.entryAt(i).path).fileName();
    names.sort();
    return names;
}

} // namespace

class TestViewMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
    }

    void deleteFromThePictureMenu()
    {
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.showFolder());
        const QString b = world.folder.filePath("b.jpg");
        PvCommonMenu *menu = world.rightClick(b);
        QVERIFY(menu);
        QCOMPARE(menu->menuType(), MenuLocalSingle);
        QCOMPARE(menu->property("files").toStringList(), QStringList { b });

        // The confirmation is the real dialog; its yes is clicked once it runs.
        bool confirmed = false;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; },
                                  kWaitMs);
            confirmed = viewroad::clickSpyNamedButton(QApplication::activeModalWidget(),
                                                      "PvLumigridTipsWidget_OkBtn");
        });
        QTest::mouseClick(menu->topBar()->button(PvMultiTopMenuWidget::DeleteAction),
                          Qt::LeftButton);
        QVERIFY(confirmed);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*world.grid()), QStringList({ "a.jpg", "c.jpg" }),
                                  kWaitMs);
        QVERIFY(!QFileInfo::exists(b));
        const QString trashFiles = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files";
        QVERIFY(QFileInfo::exists(trashFiles + "/b.jpg"));
    }

    void copyThenPasteIntoTheFolder()
    {
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.showFolder());
        PvCommonMenu *menu = world.rightClick(world.folder.filePath("a.jpg"));
        QVERIFY(menu);
        QTest::mouseClick(menu->topBar()->button(PvMultiTopMenuWidget::CopyAction), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), kWaitMs);

        // A real right click on the grid's empty space brings the paste menu.
        PvPasteMenu *paste = rightClickEmptySpace(world);
        QVERIFY(paste);
        QTRY_VERIFY_WITH_TIMEOUT(paste->isVisible(), kWaitMs);
        auto *pasteAction = paste->findChild<PAction *>("PvPasteMenu_PAction_Paste");
        QVERIFY(pasteAction);
        QVERIFY(pasteAction->isVisible());
        QVERIFY(pasteAction->isEnabled());
        QTest::mouseClick(paste, Qt::LeftButton, Qt::NoModifier,
                          paste->actionGeometry(pasteAction).center());

        QTRY_COMPARE_WITH_TIMEOUT(listed(*world.grid()),
                                  QStringList({ "a - copy file.jpg", "a.jpg", "b.jpg", "c.jpg" }),
                                  kWaitMs);
        QVERIFY(QFileInfo::exists(world.folder.filePath("a - copy file.jpg")));
    }

    // A plain right click on a cell that is not selected makes it the selection first; on a
    // selected cell the menu serves the whole selection.
    void rightClickSelectsItsCell()
    {
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.showFolder());
        for (const char *name : { "a.jpg", "c.jpg" }) {
            PvFilesListWidget *cell = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] { return (cell = world.cellOf(world.folder.filePath(name))) != nullptr; },
                kWaitMs));
            QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        }
        QCOMPARE(selectedNames(*world.grid()), QStringList({ "a.jpg", "c.jpg" }));
        PvFilesListWidget *c = world.cellOf(world.folder.filePath("c.jpg"));
        QTest::mouseClick(c, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        QTRY_VERIFY_WITH_TIMEOUT(world.view->isPictureMenuVisible(), kWaitMs);
        PvCommonMenu *menu = world.view->middleWidget()->pictureMenu();
        QCOMPARE(menu->menuType(), MenuLocalMultiple);
        QCOMPARE(menu->property("files").toStringList().size(), 2);
        menu->hide();

        const QString b = world.folder.filePath("b.jpg");
        QTest::mouseClick(world.cellOf(b), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        QTRY_VERIFY_WITH_TIMEOUT(world.view->isPictureMenuVisible(), kWaitMs);
        QCOMPARE(selectedNames(*world.grid()), QStringList { "b.jpg" });
        menu = world.view->middleWidget()->pictureMenu();
        QCOMPARE(menu->menuType(), MenuLocalSingle);
        QCOMPARE(menu->property("files").toStringList(), QStringList { b });
        menu->hide();
    }

    // The menus' usage events reach the collector as right-click events of the folder's kind.
    void menusReportTheirUse()
    {
        MenuWorld world;
        FakeShell shell;
        shell.settingsObject = &world.settings;
        RecordingCollector collector;
        HelperServices wired;
        wired.shell = &shell;
        wired.collector = &collector;
        ScopedHelperServices scoped(wired);
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.showFolder());
        PvCommonMenu *menu = world.rightClick(world.folder.filePath("a.jpg"));
        QVERIFY(menu);
        QTest::mouseClick(menu->topBar()->button(PvMultiTopMenuWidget::CopyAction), Qt::LeftButton);
        QStringList seen;
        for (const PostedEvent &event : collector.events) {
            if (event.name == "pcview_album_rightclick")
                seen << event.fields.value("action") + "/" + event.fields.value("type") + "/"
                        + event.fields.value("button");
        }
        QVERIFY2(seen.contains("show/other/"), qPrintable(seen.join(", ")));
        QVERIFY2(std::any_of(seen.cbegin(), seen.cend(),
                             [](const QString &e) { return e.endsWith("/other/copy"); }),
                 qPrintable(seen.join(", ")));
    }

    // Nothing to delete asks nothing; with the hint switched off the answer is yes at once. A
    // dialog that ran anyway is closed (answer 0) and noted.
    void confirmDeleteWithoutAsking()
    {
        MenuWorld world;
        viewroad::ModalCloser closer;
        QVERIFY(!world.view->confirmDelete(0, false));
        world.settings.setDelTipShow(false);
        QVERIFY(world.view->confirmDelete(2, false));
        QVERIFY(!closer.asked);
    }

    void pasteIsOfferedOnlyForAFolderWithFiles()
    {
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QApplication::clipboard()->clear();
        QVERIFY(world.showFolder());
        PvPasteMenu *paste = rightClickEmptySpace(world);
        QVERIFY(paste);
        auto *pasteAction = paste->findChild<PAction *>("PvPasteMenu_PAction_Paste");
        QVERIFY(pasteAction->isVisible());
        // No picture menu was needed yet, so nothing can be pasted through one.
        QVERIFY(!pasteAction->isEnabled());
        paste->hide();
    }
};

QTEST_MAIN(TestViewMenus)
#include "tst_viewmenus.moc"
