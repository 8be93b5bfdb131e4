// The application side of the browser's right-click menus: the wallpaper sub-menu it makes is
// the window menu's, bound to the window controller's placements and opening beside its menu.
#include "actions/PhotoMenu.h"
#include "app/application/PhotoApplication.h"
#include "app/application/PhotoContext.h"
#include "app/application/PhotoSeams.h"
#include "app/window/PictureMenuBridge.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PAction.h"
#include "tests/app/support/ControlWorld.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeWebViewContainer.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

class TestPictureMenuBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fake store goes in before the application is built, so settings read through the
        // instance during construction or styling come from it.
        platform::SettingsStore::setInstance(&m_store);
        m_app = std::make_unique<PhotoApplication>(m_argc, m_argv);
        m_app->setupStyle();
        // A fixed factor keeps the pixel positions compared below independent of the screen's
        // scaling.
        setDpiScaleFactorOverride(1.0);
    }

    void cleanupTestCase()
    {
        // The application goes first, while the store is still installed; then the static pointer
        // is cleared because m_store dies with this object.
        m_app.reset();
        platform::SettingsStore::setInstance(nullptr);
    }

    void wallpaperMenuRunsTheControllersPlacements()
    {
        ControlWorld world;
        ImageFormats formats;
        FakeWebViewContainerFactory webViews;
        PhotoContext context(*m_app->settings(), m_store, *m_app, formats, webViews);
        QuietCloudAlbumService cloud;
        PictureMenuBridge bridge(context, world.control.get(), cloud);
        PhotoMenu parent;
        parent.setGeometry(100, 100, 200, 300);
        PhotoMenu *menu = bridge.makeWallpaperMenu(&parent);
        QVERIFY(menu);
        // As a child of the picture menu it is deleted along with it, so the test does not delete
        // it.
        QCOMPARE(menu->parent(), &parent);
        QStringList names;
        for (QAction *action : menu->actions()) {
            names << action->objectName();
            // Each placement is one of the controller's commands, which it follows.
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        }
        // The order counts as well: index 1, triggered below, is Tile.
        QCOMPARE(names,
                 QStringList({ "PvSetDesktopMenu_PAction_Center", "PvSetDesktopMenu_PAction_Tile",
                               "PvSetDesktopMenu_PAction_Stretch", "PvSetDesktopMenu_PAction_Fit",
                               "PvSetDesktopMenu_PAction_Fill" }));
        // The signal is looked up by name at run time because the variable's static type is only
        // PhotoMenu.
        QSignalSpy finished(menu, SIGNAL(setFinished()));
        menu->actions().at(1)->trigger();
        QCOMPARE(finished.size(), 1);

        // Opened right of the picture menu it keeps to that menu's right edge.
        const int panel = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
        // The parent's right edge is 100 + 200 = 300, so the requested x of 320 is not kept; a
        // panel width of 4 would give 292.
        menu->popup(QPoint(320, 120));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->x(), parent.x() + parent.width() - 2 * panel);
        menu->hide();
    }

private:
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PhotoApplication> m_app;
    // Qt keeps a reference to argc and uses argv while the application lives, so both are members
    // and not locals.
    int m_argc = 1;
    char m_name[24] = "tst_picturemenubridge";
    char *m_argv[2] = { m_name, nullptr };
};

// initTestCase builds the application itself, and Qt allows just one at a time.
QTEST_APPLESS_MAIN(TestPictureMenuBridge)
#include "tst_picturemenubridge.moc"
