/*
 * Checks the right-click menus for local and cloud pictures, the paste menu and the download row.
 * FakeWorld plays both host interfaces: it supplies selections, menu entries and commands, and
 * writes each request it records as a string to calls or events. A test fills the world first,
 * then builds a menu from services(), finds an entry by object name, triggers it and compares the
 * recorded strings. The order matters because the menus under test are given their entries and
 * command states through the world, which init() replaces before each test.
 */
#include "actions/menus/FileClipboard.h"
#include "actions/menus/FolderChooser.h"
#include "actions/menus/PictureMenuHost.h"
#include "actions/menus/PvCloudViewMenu.h"
#include "actions/menus/PvLumigridMenu.h"
#include "actions/menus/PvMultiActionWidget.h"
#include "actions/menus/PvMultiMenuWidget.h"
#include "actions/menus/PvMultiTopMenuWidget.h"
#include "actions/menus/PvPasteMenu.h"
#include "actions/menus/TopMenuHost.h"
#include "foundation/core/PCommand.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "foundation/helpers/PhotoMenuCfgItem.h"
#include "foundation/settings/PSettings.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/CommandPushButton.h"
#include "tests/actions/support/QuietMenuPeers.h"
#include "tests/support/FakeSettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Stands in for the wallpaper submenu. Its setFinished signal is emitted by hand in
// wallpaperEntryFollowsItsCommand, so no desktop background is touched.
class WallpaperMenu : public PhotoMenu
{
    Q_OBJECT

public:
    using PhotoMenu::PhotoMenu;

signals:
    void setFinished();
};

// The browser and the controller around the menu, recording what the menu asks of them.
class FakeWorld : public TopMenuHost, public PictureMenuHost
{
public:
    FakeWorld()
    {
        // Commands exist for these ids alone. For any other id command() returns null, so a menu
        // entry that starts to use a new command needs its id added here.
        for (int id : { 5, 20, 48, 60, 77 })
            commands.insert(id, new PCommand(&owner, id));
    }
    // The body of a destructor runs before the members are destroyed, so the commands are deleted
    // while the owner object passed to them is still alive.
    ~FakeWorld() override { qDeleteAll(commands); }

    // TopMenuHost
    QWidget *mainWindow() override { return nullptr; }
    QStringList selectedFiles() override { return selection; }
    QList<qint64> selectedCloudFileIds() override { return cloudIds; }
    QList<CloudDownloadEntry> selectedCloudPictures() override
    {
        QList<CloudDownloadEntry> pictures;
        // File names are derived from the ids, so id 100 becomes "cloud-100.jpg" and a test can
        // tell from the name which picture came first.
        for (const qint64 id : qAsConst(cloudIds))
            pictures.append({ id, QStringLiteral("cloud-%1.jpg").arg(id) });
        return pictures;
    }
    QString currentFolder() override { return {}; }
    qint64 currentAlbumId() override { return -1; }
    // Answers no without opening a dialog, so a test run never waits for a user.
    bool confirmDelete(int, bool) override { return false; }
    int confirmDialog(const QString &) override { return 2; }
    void deleteAlbum(qint64) override { }
    void showTip(const QString &text, bool) override { calls << "tip:" + text; }
    // A fixed source name, which is why the recorded events have "picture" as their middle part.
    QString sourceName(const QString &) override { return QStringLiteral("picture"); }
    void triggerSaveAs(bool) override { }
    void showWaitingTip(bool, std::function<void()>) override { }
    void hideWaitingTip() override { }
    void reportRightClick(const QString &action, const QString &type,
                          const QString &button) override
    {
        // Joins the three parts with slashes, as in "click/picture/copy". An empty button leaves a
        // trailing slash, as in "show/picture/".
        events << action + "/" + type + "/" + button;
    }
    void reportCloudAlbum(const QString &, const QString &) override { }

    // PictureMenuHost
    void viewPicture(const QString &path) override { calls << "viewPicture:" + path; }
    void openEditor(const QString &path, const QString &source) override
    {
        calls << "openEditor:" + path + ":" + source;
    }
    void launchApp(const PhotoAppInfo &entry, const QString &source,
                   const QStringList &files) override
    {
        // Records the app's name, the source and the files joined by commas, so one string shows
        // both what was launched and the order of the files.
        calls << "launchApp:" + entry.name + ":" + source + ":" + files.join(',');
    }
    PCommand *command(int id) override { return commands.value(id); }
    QVector<PhotoMenuCfgItem> menuEntries(bool multiple) override
    {
        // A menu for several pictures gets listB and a menu for one picture gets listA. The lists
        // differ so that a mix-up shows in the entries.
        return multiple ? listB : listA;
    }
    // For an unknown name it returns false and leaves the output untouched, which is how a test
    // makes a tool count as not installed.
    bool appInfo(const QString &name, PhotoAppInfo *out) override
    {
        if (!knownApps.contains(name))
            return false;
        out->name = name;
        return true;
    }
    void openWithTool(const QString &tool, const QString &source) override
    {
        calls << "openWithTool:" + tool + ":" + source;
    }
    void openCloudFile(qint64 fileId) override { calls << QString("openCloudFile:%1").arg(fileId); }
    void downloadCloudFiles(const QList<CloudDownloadEntry> &pictures,
                            const QString &folder) override
    {
        // The grid's name goes with each id.
        const QString first = pictures.isEmpty() ? QString() : pictures.first().fileName;
        // Only the number of pictures, the first name and the folder are recorded; listing 2000
        // names would make a failed comparison unreadable.
        calls << QString("download:%1:%2:").arg(pictures.size()).arg(first) + folder;
    }
    PhotoMenu *makeWallpaperMenu(QWidget *parent) override
    {
        // The pointer is kept so that a test can inspect the submenu and emit its signal. It is
        // null until a menu asks for the submenu, and a later request overwrites it.
        wallpaper = new WallpaperMenu(parent);
        return wallpaper;
    }

    QObject owner;
    QStringList selection;
    QList<qint64> cloudIds;
    QHash<int, PCommand *> commands;
    QVector<PhotoMenuCfgItem> listA;
    QVector<PhotoMenuCfgItem> listB;
    QSet<QString> knownApps;
    WallpaperMenu *wallpaper = nullptr;
    QStringList calls;
    QStringList events;
};

class NoChooser : public FolderChooser
{
public:
    // Returns the suggested folder at once, as if the user had accepted it, so no dialog blocks
    // the run. Downloads therefore end up in "/downloads".
    QString existingDirectory(QWidget *, const QString &, const QString &start) override
    {
        return start;
    }
    QString desktopFolder() override { return QStringLiteral("/desktop"); }
    QString downloadsFolder() override { return QStringLiteral("/downloads"); }
};

PhotoMenuCfgItem item(const QString &name, const QString &icon = {}, const QString &shortcut = {})
{
    PhotoMenuCfgItem entry;
    entry.name = name;
    entry.icon = icon;
    entry.shortcut = shortcut;
    return entry;
}

// Describes a menu as a list of names in display order: a dash for a separator, the qtspyName of
// the submenu for an entry that opens one, and the object name otherwise. Hidden actions are
// listed too, since actions() does not filter by visibility.
QStringList objectNames(const QMenu &menu)
{
    QStringList names;
    for (QAction *action : menu.actions())
        names << (action->isSeparator() ? QStringLiteral("-")
                      : action->menu()  ? action->menu()->property("qtspyName").toString()
                                        : action->objectName());
    return names;
}

// Returns the first action with exactly this object name, or null. Tests use the result directly,
// so the names in the data tables must match the menu's spelling, including spaces as in "Batch
// Rename".
QAction *byObjectName(const QMenu &menu, const QString &name)
{
    for (QAction *action : menu.actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace

class TestPictureMenus : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the scale factor at 1, so pixel values such as the left margin of 8 hold on any
    // screen.
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    // Gives each test a fresh world with empty recordings. Menus are local to the tests and hold
    // on to the world through services(), so they are gone before it is replaced.
    void init()
    {
        m_world = std::make_unique<FakeWorld>();
        // Of these five entries the separator and three others reach the menu: Crop is a known
        // app, while Rename and appCenter appear although they are not in knownApps. Pic to Pdf is
        // left out.
        m_world->listA
            = { item("Crop", "16x16/bEdit", "Ctrl+E"), item("separator"),
                item("Pic to Pdf", "16x16/kPic2Pdf", "Ctrl+Alt+F"), item("Rename", "mRename", "F2"),
                item("appCenter", "16x16/bOldAppCenter", "Ctrl+Y") };
        m_world->listB = { item("Batch Rename", "mRename", "F2"), item("PhotoPrint") };
        // "Pic to Pdf" is not in the app list.
        m_world->knownApps = { "Crop", "Batch Rename", "PhotoPrint" };
    }

    // The expected lists fix the order as well as the content. Entries from listA or listB sit
    // between the menu's fixed ones; the menu for several pictures has no view, wallpaper, folder
    // or information entry.
    void localMenus_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("single") << int(MenuLocalSingle)
                                << QStringList { "PvCommonMenu_QWidgetAction_FixedWidget",
                                                 "-",
                                                 "PvLumigridMenu_PAction_UploadToCloud",
                                                 "-",
                                                 "PvLumigridMenu_PAction_ViewPhoto",
                                                 "PvLumigridMenu_PAction_Crop",
                                                 "-",
                                                 "PvLumigridMenu_PAction_Rename",
                                                 "PvLumigridMenu_PAction_appCenter",
                                                 "-",
                                                 "PvLumigridMenu_setDesktopBg",
                                                 "PvLumigridMenu_PAction_OpenPicFolder",
                                                 "PvLumigridMenu_PAction_ViewPicInfo" };
        QTest::newRow("multiple") << int(MenuLocalMultiple)
                                  << QStringList { "PvCommonMenu_QWidgetAction_FixedWidget",
                                                   "-",
                                                   "PvLumigridMenu_PAction_UploadToCloud",
                                                   "-",
                                                   "PvLumigridMenu_PAction_Batch Rename",
                                                   "PvLumigridMenu_PAction_PhotoPrint" };
    }
    void localMenus()
    {
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        auto menu = makeMenu(MenuType(type));
        QCOMPARE(objectNames(*menu), entries);
        // The copy, cut and paste bar is a widget inside the menu, so it has to be checked by
        // itself; objectNames() sees just the action that carries it.
        QCOMPARE(menu->topBar()->property("qtspyName").toString(),
                 QString("PvCommonMenu_fixedWidget"));
        if (type == MenuLocalSingle) {
            QAction *rename = byObjectName(*menu, "PvLumigridMenu_PAction_Rename");
            // The shortcut comes from the list entry's text "F2", converted to a key sequence.
            QCOMPARE(rename->shortcut(), QKeySequence("F2"));
            QCOMPARE(rename->property("controlName").toString(), QString("photo/cmd/ReName"));
        }
    }

    void wallpaperEntryFollowsItsCommand()
    {
        PCommand *wallpaper = m_world->commands.value(20);
        // Disabled before the menu is built, so the first check covers the state taken over at
        // construction. Enabling it afterwards covers the second path, where an existing menu
        // follows its command.
        wallpaper->setEnabled(false);
        auto menu = makeMenu(MenuLocalSingle);
        QVERIFY(!m_world->wallpaper->isEnabled());
        wallpaper->setEnabled(true);
        QVERIFY(m_world->wallpaper->isEnabled());
        emit m_world->wallpaper->setFinished();
        QCOMPARE(m_world->events, QStringList({ "click/picture/background" }));
    }

    // Each case gives the menu type, the entry, the files passed in, the requests expected at the
    // host and the button name expected in the click event. An empty calls list means the host
    // must not be asked for anything.
    void triggering_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("button");
        QTest::newRow("view, no files")
            << int(MenuLocalSingle) << "PvLumigridMenu_PAction_ViewPhoto" << QStringList()
            << QStringList { "viewPicture:" } << "preview";
        // The number of files picks the route for Crop: one file opens in the editor, while two go
        // to the app's launch with both paths. The event is the same for either.
        QTest::newRow("crop, one file")
            << int(MenuLocalSingle) << "PvLumigridMenu_PAction_Crop" << QStringList { "/p/a.jpg" }
            << QStringList { "openEditor:/p/a.jpg:album_rightclick" } << "Crop";
        QTest::newRow("crop, two files")
            << int(MenuLocalSingle) << "PvLumigridMenu_PAction_Crop"
            << QStringList { "/p/a.jpg", "/p/b.jpg" }
            << QStringList { "launchApp:Crop:album_rightclick:/p/a.jpg,/p/b.jpg" } << "Crop";
        QTest::newRow("tool of list B")
            << int(MenuLocalMultiple) << "PvLumigridMenu_PAction_PhotoPrint"
            << QStringList { "/p/a.jpg", "/p/b.jpg" }
            << QStringList { "launchApp:PhotoPrint:album_rightclick:/p/a.jpg,/p/b.jpg" }
            << "PhotoPrint";
        QTest::newRow("folder") << int(MenuLocalSingle) << "PvLumigridMenu_PAction_OpenPicFolder"
                                << QStringList { "/p/a.jpg" } << QStringList() << "location";
    }
    void triggering()
    {
        QFETCH(int, type);
        QFETCH(QString, entry);
        QFETCH(QStringList, files);
        QFETCH(QStringList, calls);
        QFETCH(QString, button);
        auto menu = makeMenu(MenuType(type));
        // The files must be set before the trigger, because the entry reads them from this
        // property when it runs. After the trigger the property is expected to be reset.
        menu->setProperty("files", files);
        byObjectName(*menu, entry)->trigger();
        QCOMPARE(m_world->calls, calls);
        QCOMPARE(m_world->events, QStringList({ "click/picture/" + button }));
        QCOMPARE(menu->property("files").toString(), QString());
    }

    // The menu does not upload by itself: it emits uploadFilesToCloud and leaves the work to its
    // owner. The click is still recorded by the menu.
    void uploadAsksTheOwner()
    {
        auto menu = makeMenu(MenuLocalMultiple);
        QSignalSpy upload(menu.get(), &PvLumigridMenu::uploadFilesToCloud);
        byObjectName(*menu, "PvLumigridMenu_PAction_UploadToCloud")->trigger();
        QCOMPARE(upload.count(), 1);
        QCOMPARE(m_world->events, QStringList({ "click/picture/backup" }));
    }

    // A real click on the bar's Copy puts the menu's selection on the clipboard and hides the
    // menu.
    void topBarCopyFromTheShownMenu()
    {
        auto menu = makeMenu(MenuLocalMultiple);
        menu->popup(QPoint(40, 40));
        // The click needs a menu that is really on screen, since a mouse event is delivered to a
        // position in a visible widget.
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QVERIFY(!menu->canPaste());
        QTest::mouseClick(menu->topBar()->button(PvMultiTopMenuWidget::CopyAction), Qt::LeftButton);
        QVERIFY(!menu->isVisible());
        // Looks for the copy event alone, because opening the menu may add other events to the
        // list.
        QVERIFY(m_world->events.contains("click/picture/copy"));
    }

    void ownerHandsOutFourMenus()
    {
        // Declared before the menus so that it is destroyed after them; locals go in reverse order
        // of declaration.
        QWidget owner;
        PvMultiMenuWidget menus(services(), &owner);
        // Valid indexes run from 0 to 3, with the two local menus first and the two cloud menus
        // after them. An index outside that range gives null, on either side.
        QVERIFY(!menus.menu(4));
        QVERIFY(!menus.menu(-1));
        QCOMPARE(menus.menu(0)->property("qtspyName").toString(),
                 QString("PvMultiMenuWidget_PvLumigridMenu_A"));
        QVERIFY(qobject_cast<PvLumigridMenu *>(menus.menu(1)));
        QVERIFY(qobject_cast<PvCloudViewMenu *>(menus.menu(2)));
        QCOMPARE(menus.menu(3)->property("qtspyName").toString(),
                 QString("PvMultiMenuWidget_PvCloudViewMenu_D"));
        // The cloud menus' bar has no copy button, and button() reports that with null.
        QVERIFY(!menus.menu(2)->topBar()->button(PvMultiTopMenuWidget::CopyAction));
    }

    // The download text follows the number of selected items, not the menu type: each case builds
    // the menu for a single picture, and two ids still turn the text into "batch download". The
    // folder entry appears for a path that exists on disk, for which the running test program
    // serves as a file sure to be there.
    void cloudMenuOnShow_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("download");
        QTest::addColumn<bool>("folderShown");
        QTest::newRow("one cloud id") << QStringList { "123" } << "download" << false;
        QTest::newRow("two ids") << QStringList { "1", "2" } << "batch download" << false;
        QTest::newRow("a local file")
            << QStringList { QCoreApplication::applicationFilePath() } << "download" << true;
    }
    void cloudMenuOnShow()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, download);
        QFETCH(bool, folderShown);
        m_world->selection = selection;
        PvCloudViewMenu menu(MenuCloudSingle, services());
        // Called directly in place of popup(), so the entries are adjusted for the selection
        // without putting a menu on screen.
        menu.prepareShow();
        QCOMPARE(menu.downloadRow()->text(), download);
        QCOMPARE(byObjectName(menu, "PvCloudViewMenu_PAction_OpenFolder")->isVisible(),
                 folderShown);
        QVERIFY(!byObjectName(menu, "PvCloudViewMenu_PAction_MoreTools")->isVisible());
    }

    // The limit lies between 2000 and 2001 pictures: 2000 are passed on, 2001 bring a tip and no
    // download. A download click is recorded even when it is refused, while viewing with nothing
    // selected leaves no trace at all.
    void cloudMenuTriggering_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("download, nothing selected")
            << "PvCloudViewMenu_PAction_Download" << 0
            << QStringList { "tip:please you select the pictures" }
            << QStringList { "click/picture/download" };
        QTest::newRow("download 2001") << "PvCloudViewMenu_PAction_Download" << 2001
                                       << QStringList { "tip:Batch download limit exceeded" }
                                       << QStringList { "click/picture/download" };
        QTest::newRow("download 2000") << "PvCloudViewMenu_PAction_Download" << 2000
                                       << QStringList { "download:2000:cloud-100.jpg:/downloads" }
                                       << QStringList { "click/picture/download" };
        QTest::newRow("view, nothing selected")
            << "PvCloudViewMenu_PAction_View" << 0 << QStringList() << QStringList();
        QTest::newRow("view") << "PvCloudViewMenu_PAction_View" << 1
                              << QStringList { "openCloudFile:100" }
                              << QStringList { "click/picture/preview" };
        QTest::newRow("edit") << "PvCloudViewMenu_PAction_Edit" << 1
                              << QStringList { "openWithTool:edit:album_rightclick" }
                              << QStringList { "click/picture/edit" };
    }
    void cloudMenuTriggering()
    {
        QFETCH(QString, entry);
        QFETCH(int, selected);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, events);
        // Fills both selections with the same ids, counted up from 100, because the cloud menu can
        // ask for either form. With one picture selected, the id is 100, which gives
        // "openCloudFile:100".
        for (int i = 0; i < selected; ++i) {
            m_world->cloudIds << 100 + i;
            m_world->selection << QString::number(100 + i);
        }
        PvCloudViewMenu menu(MenuCloudSingle, services());
        byObjectName(menu, entry)->trigger();
        QCOMPARE(m_world->calls, calls);
        QCOMPARE(m_world->events, events);
    }

    // The row paints its own text after the left margin, and its hint makes room for it.
    void downloadRowPaintsItsText()
    {
        PvMultiActionWidget row("download");
        // The extra 20 pixels give the text room to spare, so the count of painted pixels does not
        // depend on a tight fit.
        row.resize(row.sizeHint().width() + 20, row.height());
        QImage image(row.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // DrawChildren without DrawWindowBackground leaves the white fill alone, so any pixel that
        // is not white was painted by the row itself.
        row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int inked = 0;
        // Starts at the image width, past the last column, so the first painted pixel always
        // replaces it through qMin.
        int leftmost = image.width();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::white)) {
                    ++inked;
                    leftmost = qMin(leftmost, x);
                }
            }
        }
        QVERIFY(inked > 20);
        QVERIFY(leftmost >= 8);
        // The hint is the left margin of 8 plus the width of the text in the row's own font, with
        // nothing added on the right.
        QCOMPARE(row.sizeHint().width(), 8 + row.fontMetrics().horizontalAdvance("download"));
    }

    void pasteMenu()
    {
        // A known clipboard text shows that updating the menu leaves the clipboard as it was.
        QApplication::clipboard()->setText("kept");
        PvPasteMenu menu(*m_world);
        QSignalSpy pasted(&menu, &PvPasteMenu::clicked);
        QSignalSpy updated(&menu, &PvPasteMenu::updateArea);
        menu.popup(QPoint(30, 30));
        byObjectName(menu, "PvPasteMenu_PAction_Update")->trigger();
        QCOMPARE(updated.count(), 1);
        // Update and paste have separate signals; an update must not be mistaken for a paste by
        // whoever listens to clicked.
        QCOMPARE(pasted.count(), 0);
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
        byObjectName(menu, "PvPasteMenu_PAction_Paste")->trigger();
        QCOMPARE(pasted.count(), 1);
        // Opening the menu records a show with an empty button, and the two clicks follow in the
        // order they were triggered.
        QCOMPARE(m_world->events,
                 QStringList({ "show/picture/", "click/picture/refresh", "click/picture/paste" }));
    }

    // Qt reserves a column for the longest shortcut next to the entries. When the bar is the
    // widest part, that column would only add empty space beside it, so it is taken off; without
    // shortcuts there is nothing to take off.
    void sizeHintDropsTheShortcutColumnForAWideBar_data()
    {
        QTest::addColumn<bool>("shortcuts");
        QTest::newRow("no shortcuts") << false;
        QTest::newRow("shortcuts") << true;
    }
    void sizeHintDropsTheShortcutColumnForAWideBar()
    {
        QFETCH(bool, shortcuts);
        // The list has to be replaced before makeMenu(), as the menu is built from it.
        m_world->listB = { item("PhotoPrint", "", shortcuts ? "Ctrl+Alt+Shift+P" : "") };
        auto menu = makeMenu(MenuLocalMultiple);
        // A bar wider than the widest entry with its shortcut.
        menu->topBar()->setMinimumWidth(600);
        // Names the base class to bypass the override, which gives the size before the correction.
        // It is taken first, so that the override's handling of the bar cannot affect it.
        const QSize standard = menu->PhotoMenu::sizeHint();
        const QSize hint = menu->sizeHint();
        if (!shortcuts) {
            QCOMPARE(hint, standard);
            return;
        }
        // Measured on the native text, since that is the form a menu displays and its width can
        // differ from the portable form.
        const int shortcut = menu->fontMetrics().horizontalAdvance(
            QKeySequence("Ctrl+Alt+Shift+P").toString(QKeySequence::NativeText));
        QCOMPARE(hint.width(), standard.width() - shortcut);
        // Equal limits mean the bar has been held to one fixed width, and that width stays below
        // the hint's, leaving room for the menu's own edges.
        QCOMPARE(menu->topBar()->minimumWidth(), menu->topBar()->maximumWidth());
        QVERIFY(menu->topBar()->maximumWidth() < hint.width());
    }

private:
    // The world appears twice because it implements both host interfaces, one for the top bar's
    // services and one for the picture menu. It needs the world from init(), so it cannot be used
    // before that.
    PictureMenuServices services()
    {
        return PictureMenuServices { TopMenuServices { *m_world, m_cloud, m_trash, m_clipboard,
                                                       m_chooser, *m_settings },
                                     *m_world };
    }
    std::unique_ptr<PvLumigridMenu> makeMenu(MenuType type)
    {
        return std::make_unique<PvLumigridMenu>(type, services());
    }

    // Declared first and therefore destroyed last, after the services that are handed out together
    // with it.
    std::unique_ptr<FakeWorld> m_world;
    quietmenus::NoMenuCloud m_cloud;
    NoChooser m_chooser;
    platform::FreedesktopTrash m_trash;
    // Initialised when the test object is created, which works because QTEST_MAIN creates the
    // QApplication before it.
    FileClipboard m_clipboard { *QApplication::clipboard() };
    platform::FakeSettingsStore m_store;
    // Built on m_store, which must stay declared above it so that it is constructed earlier and
    // destroyed later. Unlike the world, the settings are kept for the whole run.
    std::unique_ptr<PSettings> m_settings = std::make_unique<PSettings>(m_store);
};

QTEST_MAIN(TestPictureMenus)
#include "tst_picturemenus.moc"
