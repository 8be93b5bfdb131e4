#pragma once

#include "browser/cell/PvFilesListWidget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/view/BrowserController.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/services/LoginState.h"
#include "image/formats/ImageFormats.h"
#include "platform/thumbnails/FreedesktopThumbnailCache.h"
#include "tests/browser/support/GridFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>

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

// The view's services over a recording cloud, a settable login, the desktop's thumbnail store in
// the test's own cache and the quiet controller.
struct FakeViewServices
{
    ImageFormats formats;
    RecordingCloud cloud;
    FakeLogin login;
    platform::FreedesktopThumbnailCache store;
    QuietController controller;
    BrowserServices services { formats, cloud, login, store, controller };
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

// The shown cell of the grid for that path, if there is one.
inline PvFilesListWidget *shownCell(const PvMultiPhotoArea &grid, const QString &path)
{
    for (PvFilesListWidget *cell : grid.findChildren<PvFilesListWidget *>()) {
        if (cell->path() == path && cell->isVisible())
            return cell;
    }
    return nullptr;
}

// Closes every modal dialog that comes up while it lives; asked tells whether one did.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                asked = true;
                dialog->close();
            }
        });
        m_timer.start();
    }

    bool asked = false;

private:
    QTimer m_timer;
};

// The shown row of the folder section with that name, if there is one.
inline PvDirListSubLabel *shownFolderRow(const PvSubTitleWidget *section, const QString &name)
{
    for (PvDirListSubLabel *row : section->rows())
        if (row->name() == name && row->isVisible())
            return row;
    return nullptr;
}

inline void clickCentre(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The child of parent of that type with that spy name; the last made when there are several.
template<typename Widget> Widget *spyNamedChild(const QWidget *parent, const QString &spyName)
{
    Widget *found = nullptr;
    for (Widget *child : parent->findChildren<Widget *>())
        if (child->property("qtspyName").toString() == spyName)
            found = child;
    return found;
}

// A click on parent's button with that spy name; false when it has none.
inline bool clickSpyNamedButton(const QWidget *parent, const QString &spyName)
{
    QAbstractButton *button = spyNamedChild<QAbstractButton>(parent, spyName);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    return button != nullptr;
}

// True once every answer the cloud had queued before this call has run; with a receiver, once
// what those answers queued for the receiver's thread has arrived there too. A marker answered
// last proves it.
inline bool waitForCloudAnswers(RecordingCloud &cloud, int timeoutMs, QObject *receiver = nullptr)
{
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    cloud.answer([delivered, receiver](RecordingCloud *) {
        if (receiver)
            QMetaObject::invokeMethod(receiver, [delivered] { *delivered = true; });
        else
            *delivered = true;
    });
    return QTest::qWaitFor([delivered] { return delivered->load(); }, timeoutMs);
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
