// The picture menus' tools reach the browsing view of the application's browser world: the
// right-click menu's "Crop" on one picture starts the editor host on it, and a tool asked for
// through the menus' host runs on the view's selection through the window's controller.
#include "actions/menus/PictureMenuHost.h"
#include "actions/menus/PvCommonMenu.h"
#include "app/application/PhotoApplication.h"
#include "app/application/PhotoContext.h"
#include "app/application/PhotoSeams.h"
#include "app/window/BrowserWorld.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/browser/support/EditorHostTree.h"
#include "tests/browser/support/GridFakes.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr int kWaitMs = 10000;

// The application's browser world over the controller's world, its view in a window.
struct MenuToolsWorld
{
    explicit MenuToolsWorld(PhotoApplication &application, platform::FakeSettingsStore &store)
        : context(*application.settings(), store, application, formats, webViews)
    {
        // The plugin manager is set before the browser world is built on this context.
        context.setPluginManager(&control.plugins);
        browser = std::make_unique<BrowserWorld>(context, control.control.get(), &login, cloud);
        window.resize(1000, 700);
        // The view needs the browser world's services and the browser world needs the view, so the
        // world is built first and given the view afterwards. The window owns the view as its
        // child; the member is a plain pointer.
        view = new PvMultiPhotoView(browser->services(), &window);
        browser->setView(view);
        view->resize(window.size());
        view->initView();
        window.show();
        // Real picture files of 8 by 8 pixels. They are written before pick() shows the folder, so
        // the listing finds both.
        for (const char *name : { "a.jpg", "b.jpg" })
            viewroad::writeColourPicture(folder.filePath(name), QSize(8, 8), Qt::darkCyan);
    }

    PvMultiPhotoArea *grid() const { return view->middleWidget()->grid(); }

    // Null until the grid shows a cell for the path, which is why pick() polls it.
    PvFilesListWidget *cellOf(const QString &path) const
    {
        return viewroad::shownCell(*grid(), path);
    }

    // The folder shown and the pictures picked with Ctrl+click.
    bool pick(const QStringList &names)
    {
        view->showPath(folder.filePath(names.first()), false);
        if (!QTest::qWaitFor([this] { return grid()->isListingFinished(); }, kWaitMs))
            return false;
        // Ctrl+click toggles a cell, so a picture that was already selected would be deselected by
        // the click below.
        grid()->clearSelection();
        for (const QString &name : names) {
            PvFilesListWidget *cell = nullptr;
            const QString path = folder.filePath(name);
            if (!QTest::qWaitFor([&] { return (cell = cellOf(path)) != nullptr; }, kWaitMs))
                return false;
            QTest::mouseClick(cell, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
        }
        // Confirms that each click took effect; a missed one leaves fewer files selected than
        // names given.
        return view->selectedFiles().size() == names.size();
    }

    // The order of these members matters. The context is constructed from the formats and web
    // views, so they come before it. Destruction runs backwards: the window goes first and takes
    // the view with it, then the browser world, then the context and the objects they refer to.
    QTemporaryDir folder;
    ImageFormats formats;
    FakeWebViewContainerFactory webViews;
    ControlWorld control;
    FakeLogin login;
    QuietCloudAlbumService cloud;
    PhotoContext context;
    std::unique_ptr<BrowserWorld> browser;
    QWidget window;
    PvMultiPhotoView *view = nullptr;
};

} // namespace

class TestMenuTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        // The store and the install root are in place before the application is constructed, so it
        // never sees another store.
        platform::SettingsStore::setInstance(&m_store);
        m_store.setValue(platform::SettingsScope::User, QStringLiteral("6.0/Common/InstallRoot"),
                         m_tree.root());
        m_app = std::make_unique<PhotoApplication>(m_argc, m_argv);
        m_app->setupStyle();
        // The scale and cell size are fixed so that the clicks at (40, 40) do not depend on the
        // display; the point lies inside a cell of 88.
        setDpiScaleFactorOverride(1.0);
        MultiHelper::setCachedThumbnailCellSize(88);
        // The editor host runs as a child process and inherits this variable, which tells it where
        // to write its record.
        qputenv("PHOTO_PEER_RECORD", QFile::encodeName(m_records.filePath("editor.json")));
    }

    void cleanupTestCase()
    {
        qunsetenv("PHOTO_PEER_RECORD");
        // The application goes first, while the store it was built on is still installed.
        m_app.reset();
        platform::SettingsStore::setInstance(nullptr);
    }

    void cropEntryStartsTheEditor()
    {
        MenuToolsWorld world(*m_app, m_store);
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.pick({ "b.jpg" }));
        const QString picture = world.folder.filePath("b.jpg");
        QTest::mouseClick(world.cellOf(picture), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        QTRY_VERIFY_WITH_TIMEOUT(world.view->isPictureMenuVisible(), kWaitMs);
        PvCommonMenu *menu = world.view->middleWidget()->pictureMenu();
        QAction *crop = nullptr;
        // The entry is found by its name property, so its visible text can change without breaking
        // the test.
        for (QAction *action : menu->actions()) {
            if (action->property("name").toString() == QLatin1String("Crop"))
                crop = action;
        }
        QVERIFY(crop);
        // Clicks the middle of the entry in the open menu, so the menu's own mouse handling is
        // covered too.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(crop).center());

        const QStringList arguments
            = EditorHostTree::recordedArguments(m_records.filePath("editor.json"));
        // Only positions 0, 4 and the last are compared. value() gives an empty string for a
        // missing position, so a short record fails the comparison without reading past the end.
        QCOMPARE(arguments.value(0), QStringLiteral("Run"));
        QCOMPARE(arguments.value(4), QStringLiteral("-src=album_rightclick"));
        QCOMPARE(arguments.value(arguments.size() - 1), picture);
    }

    // "Crop" on two pictures is the built-in list's "Batch Cut".
    void toolRunsOnTheSelection_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("appId");
        QTest::newRow("resize") << "Pic Resize2"
                                << "/app_id=quornresize";
        QTest::newRow("crop") << "Crop"
                              << "/app_id=quorncrop";
    }

    void toolRunsOnTheSelection()
    {
        QFETCH(QString, tool);
        QFETCH(QString, appId);
        MenuToolsWorld world(*m_app, m_store);
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QVERIFY(world.pick({ "a.jpg", "b.jpg" }));

        // Enters through the menus' host directly, with no menu opened.
        world.browser->services().menus->pictureHost.openWithTool(tool, "album_func");

        QCOMPARE(world.control.starts.starts.size(), 1);
        const QStringList arguments = world.control.starts.starts.first().arguments;
        QVERIFY(arguments.contains(appId));
        QVERIFY(arguments.contains("/src=photo_album_func"));
        // The prefix "/app_params=" is 12 characters long, and what follows it is Base64 of UTF-8
        // text. If the argument is missing, the result is an empty string and the last check fails
        // with it printed.
        const QString parameters = QString::fromUtf8(QByteArray::fromBase64(
            arguments.filter(QRegularExpression("^/app_params=")).value(0).mid(12).toLatin1()));
        // Both paths travel in one quoted parameter, joined by a bar in the order a, b.
        const QString files = world.folder.filePath("a.jpg") + "|" + world.folder.filePath("b.jpg");
        QVERIFY2(parameters.contains("\"/file=" + files + "\""), qPrintable(parameters));
    }

private:
    platform::FakeSettingsStore m_store;
    EditorHostTree m_tree { QStringLiteral(PHOTO_STAGE_DIR "/corebin") };
    QTemporaryDir m_records;
    std::unique_ptr<PhotoApplication> m_app;
    // QApplication keeps a reference to the argument count and uses the argument array for its
    // whole life, so both are members here. The array ends with a null pointer.
    int m_argc = 1;
    char m_name[16] = "tst_menutools";
    char *m_argv[2] = { m_name, nullptr };
};

// Creates no application, because initTestCase() builds the one under test.
QTEST_APPLESS_MAIN(TestMenuTools)
#include "tst_menutools.moc"
