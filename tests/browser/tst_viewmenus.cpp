// The browsing view's right-click menus over a folder of generated pictures: a right click on a
// cell opens the picture menu, whose Delete (confirmed in the real dialog) sends the picture to
// the trash and whose Copy, pasted from the empty-space menu, adds a copy; the grid follows both.
#include "actions/dialogs/TipsDialogEvents.h"
#include "actions/menus/FileClipboard.h"
#include "actions/menus/FolderChooser.h"
#include "actions/menus/PictureMenuHost.h"
#include "actions/menus/PvCommonMenu.h"
#include "actions/menus/PvMultiTopMenuWidget.h"
#include "actions/menus/PvPasteMenu.h"
#include "actions/menus/TopMenuCloud.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/helpers/PhotoMenuCfgItem.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/EntryControl.h"
#include "skin/widgets/CommandPushButton.h"
#include "skin/widgets/PAction.h"
#include "tests/browser/support/GridFakes.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kWaitMs = 10000;

class QuietController : public BrowserController
{
public:
    void onDelayInit() override { }
    void openPicture(const QString &) override { }
    void refreshPicInfo(const QString &) override { }
    void triggerSaveAs(bool) override { }
    QString compressToolName() const override { return QStringLiteral("Pic Compress"); }
};

class NoPictureTools : public PictureMenuHost
{
public:
    void viewPicture(const QString &) override { }
    void openEditor(const QString &, const QString &) override { }
    void launchApp(const PhotoAppInfo &, const QString &, const QStringList &) override { }
    PCommand *command(int) override { return nullptr; }
    QVector<PhotoMenuCfgItem> menuEntries(bool) override { return {}; }
    bool appInfo(const QString &, PhotoAppInfo *) override { return false; }
    void openWithTool(const QString &, const QString &) override { }
    void openCloudFile(qint64) override { }
    void downloadCloudFiles(const QList<qint64> &, const QString &) override { }
    PhotoMenu *makeWallpaperMenu(QWidget *) override { return nullptr; }
};

class NoCloud : public TopMenuCloud
{
public:
    void remove(const QList<qint64> &, bool) override { }
    QString albumRemovePhoto(qint64, const QList<qint64> &, bool) override { return {}; }
};

class NoChooser : public FolderChooser
{
public:
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
    QString desktopFolder() override { return {}; }
    QString downloadsFolder() override { return {}; }
};

class NoEvents : public TipsDialogEvents
{
public:
    void reportWindowPopup(const QString &, const QString &) override { }
};

// The view in a window of its own over a folder of three pictures.
struct MenuWorld
{
    MenuWorld()
    {
        for (const QString &name : { "a.jpg", "b.jpg", "c.jpg" }) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            picture.save(folder.filePath(name), "JPG");
        }
        thumbnails.image = [](const QString &) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return image;
        };
        window.resize(900, 600);
        view = new PvMultiPhotoView(services, &window);
        view->resize(window.size());
        view->initView();
        window.show();
    }

    PvMultiPhotoArea *grid() const { return view->middleWidget()->grid(); }

    PvFilesListWidget *cellOf(const QString &path) const
    {
        for (PvFilesListWidget *cell : grid()->findChildren<PvFilesListWidget *>()) {
            if (cell->path() == path && cell->isVisible())
                return cell;
        }
        return nullptr;
    }

    bool showFolder()
    {
        view->showPath(folder.filePath("a.jpg"), false);
        return QTest::qWaitFor([this] { return grid()->isListingFinished(); }, kWaitMs);
    }

    // The picture picked with Ctrl+click, then a real right click on its cell: the picture menu
    // comes up for the selection.
    PvCommonMenu *rightClick(const QString &path)
    {
        PvFilesListWidget *cell = nullptr;
        if (!QTest::qWaitFor([&] { return (cell = cellOf(path)) != nullptr; }, kWaitMs))
            return nullptr;
        QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        QTest::mouseClick(cell, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        if (!QTest::qWaitFor([this] { return view->isPictureMenuVisible(); }, kWaitMs))
            return nullptr;
        return view->middleWidget()->pictureMenu();
    }

    QTemporaryDir folder;
    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    RecordingThumbnails thumbnails;
    QuietController controller;
    NoPictureTools tools;
    NoCloud noCloud;
    NoChooser chooser;
    NoEvents events;
    platform::FreedesktopTrash trash;
    FileClipboard clipboard { *QApplication::clipboard() };
    platform::FakeSettingsStore store;
    PSettings settings { store };
    platform::EntryControl entries;
    BrowserMenuServices menus {
        noCloud, trash, clipboard, chooser, settings, tools, entries, events
    };
    BrowserServices services { formats, cloud, login, thumbnails, controller, &menus };
    QWidget window;
    PvMultiPhotoView *view = nullptr;
};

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
            QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kWaitMs);
            QWidget *dialog = QApplication::activeModalWidget();
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->property("qtspyName").toString() == "PvLumigridTipsWidget_OkBtn") {
                    QTest::mouseClick(button, Qt::LeftButton);
                    confirmed = true;
                }
            }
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

        // The grid reports a right click on its empty space; the middle pane offers paste.
        emit world.grid()->rightClickEmpty();
        PvPasteMenu *paste = world.view->middleWidget()->pasteMenu();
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

    // Nothing to delete asks nothing; with the hint switched off the answer is yes at once. A
    // dialog that ran anyway is closed (answer 0) and noted.
    void confirmDeleteWithoutAsking()
    {
        MenuWorld world;
        bool asked = false;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                asked = true;
                dialog->close();
            }
        });
        closer.start();
        QVERIFY(!world.view->confirmDelete(0, false));
        world.settings.setDelTipShow(false);
        QVERIFY(world.view->confirmDelete(2, false));
        QVERIFY(!asked);
    }

    void pasteIsOfferedOnlyForAFolderWithFiles()
    {
        MenuWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QApplication::clipboard()->clear();
        QVERIFY(world.showFolder());
        emit world.grid()->rightClickEmpty();
        PvPasteMenu *paste = world.view->middleWidget()->pasteMenu();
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
