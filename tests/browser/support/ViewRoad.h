#pragma once

#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/services/LoginState.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QTest>
#include <QWidget>

// What the tests through the real browsing view share: a controller that opens nothing, nobody
// logged in, the view built in a window of its own, and pictures of one colour on disk.
namespace viewroad {

class QuietController : public BrowserController
{
public:
    void onDelayInit() override { }
    void openPicture(const QString &) override { }
    void refreshPicInfo(const QString &) override { }
    void triggerSaveAs(bool) override { }
    QString compressToolName() const override { return QStringLiteral("Pic Compress"); }
};

class NobodyLoggedIn : public LoginState
{
public:
    bool isLogined() const override { return false; }
    QString userId() const override { return QString(); }
    void login(int) override { }
};

// The view built over the services in window, both at size; the window is not shown yet.
inline PvMultiPhotoView *buildView(QWidget &window, const BrowserServices &services,
                                   const QSize &size)
{
    window.resize(size);
    auto *view = new PvMultiPhotoView(services, &window);
    view->resize(window.size());
    return view->initView() ? view : nullptr;
}

// The view built as above and its window on screen; null when either failed.
inline PvMultiPhotoView *showView(QWidget &window, const BrowserServices &services,
                                  const QSize &size)
{
    PvMultiPhotoView *view = buildView(window, services, size);
    window.show();
    return view && QTest::qWaitForWindowExposed(&window) ? view : nullptr;
}

// True once the grid has listed exactly count pictures and every cell has its thumbnail.
inline bool waitForLoadedCells(PvMultiPhotoArea *grid, int count, int timeoutMs)
{
    return QTest::qWaitFor(
        [grid, count] {
            if (!grid->isListingFinished() || grid->cells().size() != count)
                return false;
            for (PvFilesListWidget *cell : grid->cells())
                if (!cell->isLoaded())
                    return false;
            return true;
        },
        timeoutMs);
}

// A picture of one colour written to path in the given format.
inline bool writeColourPicture(const QString &path, const QSize &size, const QColor &colour,
                               const char *format = "JPEG", int quality = -1)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, format, quality);
}

// Each channel of seen within tolerance of wanted's.
inline bool nearColour(const QColor &seen, const QColor &wanted, int tolerance)
{
    return qAbs(seen.red() - wanted.red()) < tolerance
        && qAbs(seen.green() - wanted.green()) < tolerance
        && qAbs(seen.blue() - wanted.blue()) < tolerance;
}

} // namespace viewroad
