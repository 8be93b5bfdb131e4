// clang-format off
#include "tests/app/support/BackgroundSettingsValue.h"
// clang-format on

#include "actions/dialogs/PvRenameWidget.h"
#include "actions/info/PicRoutine.h"
#include "actions/info/PvDetailsItem.h"
#include "actions/info/PvDetailsTabWidget.h"
#include "actions/info/PvPicInfoWidget.h"
#include "actions/menus/PvLumigridMenu.h"
#include "app/application/PvMultiApplication.h"
#include "app/titlebar/PvSetDesktopMenu.h"
#include "app/window/PMultiWindow.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PvTileToolBarTip.h"
#include "skin/widgets/PvTileToolLabel.h"
#include "tests/app/support/RunningApplication.h"
#include "tests/support/FakeWebViewContainer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/VirtualXServer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Upper limit in milliseconds for each wait; the waits poll and end as soon as their condition
// holds.
constexpr int kWaitMs = 20000;

// True once the listing has ended with exactly count cells and each visible cell has loaded.
// Hidden cells are not waited for, as they may stay unloaded while out of view.
bool listed(PvMultiPhotoArea *grid, int count)
{
    if (!grid->isListingFinished() || grid->cells().size() != count)
        return false;
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->isVisible() && !cell->isLoaded())
            return false;
    return true;
}

// Compares whole paths as strings and gives null when no cell matches, which
// rightClickAfterPicking checks before it clicks.
PvFilesListWidget *cellOf(PvMultiPhotoArea *grid, const QString &path)
{
    for (PvFilesListWidget *cell : grid->cells())
        if (cell->path() == path)
            return cell;
    return nullptr;
}

// Gives the first visible top-level widget of the type, or null. Visibility is checked because a
// closed window can stay in Qt's list until it is deleted.
template<typename Widget> Widget *shownTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<Widget *>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// Prefers the tip's text when there is one, and falls back to the label's own text, so a file name
// is compared in full even where the label shows it shortened.
QString wholeValue(PvDetailsItem *row)
{
    const PvTileToolBarTip *tip = row->valueLabel()->tip();
    return tip && !tip->text().isEmpty() ? tip->text() : row->valueLabel()->text();
}

// Sends a real click to the middle of the entry's rectangle, so the menu's own mouse handling
// runs, which trigger() would bypass. The menu has to be shown and the entry must belong to it.
void clickEntry(QMenu *menu, QAction *entry)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

} // namespace

// The picture menu's commands in the real main window act on the picture right clicked, not on
// the one picked before it: the wallpaper becomes that picture, and the details window shows it
// and follows the next picture picked.
class TestPictureMenuRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // These two checks come before anything is changed: the tests set the desktop wallpaper,
        // which must not reach a real session. When initTestCase fails, Qt Test runs none of the
        // test functions.
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").contains("photo-test"));
        QVERIFY(qgetenv("GSETTINGS_BACKEND") == "memory");
        setDpiScaleFactorOverride(1.0);
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
        QVERIFY(m_folder.isValid());
        m_first = m_folder.filePath("a.jpg");
        m_second = m_folder.filePath("b.jpg");
        // Different colours give the two files different bytes, which is how the wallpaper test
        // tells which picture was used.
        for (const auto &[path, colour] :
             { std::pair { m_first, QColor(Qt::red) }, std::pair { m_second, QColor(Qt::blue) } }) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(path, "JPG"));
        }

        PvMultiPhotoView *view = startPhotoView(QSize(1400, 900));
        QVERIFY(view);
        view->showPath(m_first, false);
        m_grid = view->middleWidget()->grid();
        // Both files were saved before the view opened the folder, so exactly two cells are
        // expected; the later tests click them and need them loaded.
        QVERIFY(QTest::qWaitFor([&] { return listed(m_grid, 2); }, kWaitMs));
    }

    void rightClickedPictureBecomesTheWallpaper()
    {
        // a.jpg is picked and b.jpg right clicked, so a command still bound to the earlier pick
        // would set the red picture and fail the byte comparison.
        PvLumigridMenu *pictureMenu = rightClickAfterPicking(m_first, m_second);
        QVERIFY(pictureMenu);
        auto *wallpaperMenu = pictureMenu->findChild<PvSetDesktopMenu *>();
        QVERIFY(wallpaperMenu);
        QVERIFY(wallpaperMenu->isEnabled());
        // The sub-menu is opened by clicking its entry in the picture menu, as a user would, and
        // not by calling popup.
        clickEntry(pictureMenu, wallpaperMenu->menuAction());
        QTRY_VERIFY_WITH_TIMEOUT(wallpaperMenu->isVisible(), kWaitMs);
        auto *stretch = wallpaperMenu->findChild<QAction *>("PvSetDesktopMenu_PAction_Stretch");
        QVERIFY(stretch);
        clickEntry(wallpaperMenu, stretch);

        // A lambda, so that each poll below reads the setting afresh; the stored value is a URL
        // and is turned into a local path.
        const auto wallpaper = [] { return QUrl(backgroundValue("picture-uri")).toLocalFile(); };
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(wallpaper()), bytesOf(m_second), kWaitMs);
        // The desktop shows the program's own copy, which outlives the picture's file.
        QVERIFY2(wallpaper() != m_second, qPrintable(wallpaper()));
        QCOMPARE(backgroundValue("picture-options"), QStringLiteral("stretched"));
        // Waiting for the picture menu to go matters to the next test: shownTopLevel would
        // otherwise find this menu instead of the new one.
        QTRY_VERIFY_WITH_TIMEOUT(!pictureMenu->isVisible(), kWaitMs);
    }

    void detailsShowTheRightClickedPictureAndFollowThePick()
    {
        // The roles are swapped against the wallpaper test: b.jpg is picked, a.jpg right clicked,
        // so the name row must say a.jpg.
        PvLumigridMenu *pictureMenu = rightClickAfterPicking(m_second, m_first);
        QVERIFY(pictureMenu);
        auto *details = pictureMenu->findChild<QAction *>("PvLumigridMenu_PAction_ViewPicInfo");
        QVERIFY(details);
        clickEntry(pictureMenu, details);
        PvPicInfoWidget *dialog = nullptr;
        // The assignment inside the condition keeps the pointer from the poll that succeeded.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = shownDialog()) != nullptr, kWaitMs);
        PvDetailsItem *name = dialog->tabWidget()->generalPage()->nameRow();
        QCOMPARE(wholeValue(name), QStringLiteral("a.jpg"));

        PvFilesListWidget *secondCell = cellOf(m_grid, m_second);
        QTest::mouseClick(secondCell, Qt::LeftButton, {}, secondCell->rect().center());
        // The same row object is read again without waiting, so the open dialog has to update in
        // place while the click is being handled.
        QCOMPARE(wholeValue(name), QStringLiteral("b.jpg"));
        dialog->close();
    }

    // The built-in app list's tools in both forms of the picture menu, in its order; a tool the
    // list does not define ("PhotoSplice") is left out. "Rename" renames the picture.
    void pictureMenusListTheBuiltInTools()
    {
        PvLumigridMenu *single = rightClickAfterPicking(m_second, m_first);
        QVERIFY(single);
        QCOMPARE(
            toolEntries(single),
            QStringList({ "Crop", "PhotoPrint", "Pic Resize2", "Batch PicCompress",
                          "Convert Format", "Rename", "Pic to Txt", "Pic to Pdf", "appCenter" }));
        auto *rename = single->findChild<QAction *>("PvLumigridMenu_PAction_Rename");
        QVERIFY(rename);
        clickEntry(single, rename);
        PvRenameWidget *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = shownTopLevel<PvRenameWidget>()) != nullptr, kWaitMs);
        dialog->close();
        // The dialog must be gone before the grid is clicked again, so that it cannot take the
        // input.
        QTRY_VERIFY_WITH_TIMEOUT(!shownTopLevel<PvRenameWidget>(), kWaitMs);

        PvFilesListWidget *second = cellOf(m_grid, m_second);
        // The right click left a.jpg selected, so a Ctrl click on b.jpg adds to it and makes two.
        QTest::mouseClick(second, Qt::LeftButton, Qt::ControlModifier, second->rect().center());
        QCOMPARE(m_grid->selectedFiles().size(), 2);
        // A right click on a cell that is already selected must keep both selected; the batch
        // entries checked below depend on that.
        QTest::mouseClick(second, Qt::RightButton, {}, second->rect().center());
        PvLumigridMenu *several = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((several = shownTopLevel<PvLumigridMenu>()) != nullptr, kWaitMs);
        QCOMPARE(toolEntries(several),
                 QStringList({ "Batch Cut", "PhotoPrint", "Batch Resize", "Batch Compress",
                               "Batch Convert", "Batch Rename", "Pic to Txt", "Pic to Pdf",
                               "appCenter" }));
        several->close();
    }

    // Qt emits aboutToQuit when exec() returns, and main never calls exec(), so the shutdown slot
    // is invoked by name here. On the same thread the call runs at once.
    void cleanupTestCase() { QMetaObject::invokeMethod(application(), "onAboutToQuit"); }

private:
    // A plain click on picked, then a right click on clicked; the picture menu then shown.
    PvLumigridMenu *rightClickAfterPicking(const QString &picked, const QString &clicked)
    {
        PvFilesListWidget *pickedCell = cellOf(m_grid, picked);
        PvFilesListWidget *clickedCell = cellOf(m_grid, clicked);
        if (!pickedCell || !clickedCell)
            return nullptr;
        QTest::mouseClick(pickedCell, Qt::LeftButton, {}, pickedCell->rect().center());
        // Null is returned at the first step that goes wrong, so callers only need to check the
        // menu.
        if (m_grid->selectedFiles() != QStringList { picked })
            return nullptr;
        QTest::mouseClick(clickedCell, Qt::RightButton, {}, clickedCell->rect().center());
        // A right click on an unselected cell has to replace the selection, not extend it.
        if (m_grid->selectedFiles() != QStringList { clicked })
            return nullptr;
        PvLumigridMenu *menu = nullptr;
        (void)QTest::qWaitFor([&] { return (menu = shownTopLevel<PvLumigridMenu>()) != nullptr; },
                              kWaitMs);
        return menu;
    }

    // The names of the menu's app-list entries, top to bottom.
    static QStringList toolEntries(QMenu *menu)
    {
        // Only entries with a non-empty "name" property are collected; separators and commands
        // without one are skipped.
        QStringList names;
        for (QAction *action : menu->actions())
            if (!action->property("name").toString().isEmpty())
                names << action->property("name").toString();
        return names;
    }

    // Searches the main window's children, since the dialog belongs to that window, and passes
    // over any that are closed but not yet deleted.
    static PvPicInfoWidget *shownDialog()
    {
        for (PvPicInfoWidget *dialog :
             application()->multiWindow()->findChildren<PvPicInfoWidget *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    QTemporaryDir m_folder;
    QString m_first;
    QString m_second;
    PvMultiPhotoArea *m_grid = nullptr;
};

int main(int argc, char **argv)
{
    // GIO chooses its settings backend once, at first use, so this has to be set before the
    // application exists. initTestCase checks that it took effect.
    qputenv("GSETTINGS_BACKEND", "memory");
    // The single picture's menu with the built-in app list is taller than the offscreen
    // platform's 600-pixel screen, where it would fold into two columns; a desktop-sized screen
    // of its own shows it as the user sees it.
    VirtualXServer server;
    // Started before the application, which connects to its display during construction. The
    // screen has room for the 1400 by 900 window the test opens.
    if (!server.start("1600x1200x24")) {
        fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    int result = 0;
    {
        // This block ends before the server does, and its objects go in reverse order: the test,
        // the application, then the factory the application was given.
        FakeWebViewContainerFactory webViews;
        PvMultiApplication app(argc, argv, webViews);
        TestPictureMenuRoad test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_picturemenuroad.moc"
