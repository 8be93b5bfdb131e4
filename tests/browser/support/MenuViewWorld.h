/*
 * Builds a browsing view that a test drives with simulated mouse clicks. The constructor writes
 * the pictures, sets the thumbnail answer, builds the view and shows the window; the test then
 * calls showFolder() and, once that returns true, rightClick() to get the picture menu. Both spin
 * the event loop while they wait and report a timeout as false or null. The order of the members
 * matters, since later ones are built from references or addresses of earlier ones.
 */
#pragma once

// The real browsing view with real menus, toolbar, dialogs, trash and skin in a window of its own
// over a temporary folder of three generated pictures; settings, cloud, login and tools are fakes.
#include "actions/menus/FileClipboard.h"
#include "actions/menus/PvCommonMenu.h"
#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/toolbar/ToolbarServices.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/EntryControl.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "tests/actions/support/FilterFakes.h"
#include "tests/actions/support/QuietMenuPeers.h"
#include "tests/browser/support/GridFakes.h"
#include "tests/browser/support/ToolbarFakes.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace viewworld {

// An upper limit for one wait, which ends as soon as its condition holds. rightClick() waits
// twice, so it can take up to 20 seconds to fail.
constexpr int kWaitMs = 10000;

// The view in a window of its own over a folder of three pictures.
struct MenuWorld
{
    MenuWorld()
    {
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" })
            viewroad::writeColourPicture(folder.filePath(name), QSize(8, 8), Qt::darkCyan);
        // Set before the view exists, so no request from it can find the function unset. Every
        // path gets the same flat image.
        thumbnails.image = [](const QString &) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return image;
        };
        view = viewroad::buildView(window, services, QSize(900, 600));
        window.show();
    }

    // Runs while the services member is being initialised, so it may use only members declared
    // above that one.
    BrowserServices withSkin(BrowserServices services)
    {
        services.toolbar = &toolbar.services;
        services.skinTable = &skinTable;
        services.pictures = &pictures;
        return services;
    }

    // Goes through view, so it works only after the constructor has built it.
    PvMultiPhotoArea *grid() const { return view->middleWidget()->grid(); }

    PvFilesListWidget *cellOf(const QString &path) const
    {
        return viewroad::shownCell(*grid(), path);
    }

    bool showFolder()
    {
        // The wait below covers a listing that is still running when showPath() returns.
        view->showPath(folder.filePath("a.jpg"), false);
        return QTest::qWaitFor([this] { return grid()->isListingFinished(); }, kWaitMs);
    }

    // The picture picked with Ctrl+click, then a real right click on its cell: the picture menu
    // comes up for the selection.
    PvCommonMenu *rightClick(const QString &path)
    {
        PvFilesListWidget *cell = nullptr;
        // Each try looks the cell up again and stores it, so the clicks go to the cell found last.
        // Null is returned if no cell turns up, and also if the menu does not show in time.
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
    viewroad::QuietController controller;
    quietmenus::NoPictureTools tools;
    quietmenus::NoMenuCloud noCloud;
    quietmenus::NoChooser chooser { QStringLiteral("/nonexistent/Desktop") };
    quietmenus::NoDialogEvents events;
    platform::FreedesktopTrash trash;
    // Wraps the application's own clipboard, so a QApplication must exist before a MenuWorld is
    // made.
    FileClipboard clipboard { *QApplication::clipboard() };
    platform::FakeSettingsStore store;
    PSettings settings { store };
    platform::EntryControl entries;
    BrowserMenuServices menus {
        noCloud, trash, clipboard, chooser, settings, tools, entries, events
    };
    ToolbarPeers toolbar { settings };
    PhotoOptionRoot skinTable;
    PhotoSkinResourceLoader pictures { QString(), 1.99 };
    BrowserServices services
        = withSkin(BrowserServices { formats, cloud, login, thumbnails, controller, &menus });
    // Declared after everything the services refer to, so it is destroyed before them, along with
    // any child widgets.
    QWidget window;
    PvMultiPhotoView *view = nullptr;
};

} // namespace viewworld
