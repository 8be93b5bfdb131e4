/*
 * Provides the behaviour of the main window that subclasses build on: geometry kept in the
 * settings, title bar requests, skin switching, caption clicks and messages from other processes.
 * Several virtual methods are mere defaults that do nothing or refuse. A message travels from the
 * receiver, bound to the current native handle, through windowMessage() to a signal carrying the
 * path. State changes are handled in two steps, an immediate repaint and a queued save of the
 * geometry.
 */
#include "app/frame/PhotoMainWindow.h"

#include "app/application/PhotoContext.h"
#include "app/application/PhotoSkinHost.h"
#include "app/frame/PhotoResizeBorder.h"
#include "app/frame/PhotoShadowBorder.h"
#include "app/frame/ServicePages.h"
#include "app/instance/ForwardedRequest.h"
#include "app/titlebar/PTitleBar.h"
#include "foundation/core/FunctionTraceScope.h"
#include "foundation/core/PCommand.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/settings/DarkSkinName.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "platform/window/WindowMessageReceiver.h"
#include "skin/application/KSApplication.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

PhotoMainWindow::PhotoMainWindow(PhotoContext &context, QWidget *parent)
    : KMainWindow(parent)
    , m_context(context)
{
    setFocusPolicy(Qt::WheelFocus);
    m_lastGeometry = m_context.settings().lastGeometry();
    setGeometry(m_lastGeometry);
    m_restoreGeometry = m_context.settings().restoreGeometry();
    setNativeFrame(true);
    m_resizeBorder = new PhotoResizeBorder(this);
    m_shadow = new PhotoShadowBorder(this);
    m_receiver = new platform::WindowMessageReceiver(
        [this](quint32 tag, const QByteArray &bytes) {
            // The reply starts at 0, so a message nobody handles is answered differently from
            // kOpenPathHandled, which is 1. The call is virtual, so a subclass can add its own
            // tags.
            quint8 reply = 0;
            windowMessage(tag, bytes, &reply);
            return reply;
        },
        this);
    connect(m_receiver, &platform::WindowMessageReceiver::messageRefused, this,
            [](const QString &reason) {
                photoLog(2, "PhotoMainWindow::windowMessage", "photo", "%s", reason);
            });
}

PhotoMainWindow::~PhotoMainWindow() = default;

PCommand *PhotoMainWindow::command(int commandId) const
{
    // An id that is not in the map gives null, so callers must test the result.
    return m_commandMap.value(commandId, nullptr);
}

void PhotoMainWindow::showTip(const QString &)
{
}

void PhotoMainWindow::refreshTip()
{
}

QString PhotoMainWindow::appTitle() const
{
    return tr("Ovra Images");
}

void PhotoMainWindow::onCloseVetoed()
{
}

bool PhotoMainWindow::canClose(bool)
{
    // The base window refuses, so a window that does not override this gets onCloseVetoed() from
    // beforeClose().
    return false;
}

void PhotoMainWindow::closeWindow()
{
    close();
}

void PhotoMainWindow::setShadowVisible(bool visible)
{
    if (!m_shadow)
        return;
    m_shadow->setForceHide(!visible);
    m_shadow->follow();
}

void PhotoMainWindow::saveLastGeometry()
{
    // Member and settings are updated together so that they keep the same rectangle.
    m_lastGeometry = geometry();
    m_context.settings().setLastGeometry(m_lastGeometry, true);
}

void PhotoMainWindow::saveNormalGeometry()
{
    saveLastGeometry();
}

void PhotoMainWindow::beforeClose()
{
    if (!canClose(false))
        onCloseVetoed();
}

void PhotoMainWindow::connectTitleBar(PTitleBar *titleBar)
{
    connect(titleBar, &PTitleBar::minimizeRequested, this, &PhotoMainWindow::onMinimize);
    connect(titleBar, &PTitleBar::maximizeRequested, this, &PhotoMainWindow::onMaximize);
    connect(titleBar, &PTitleBar::closeRequested, this, &PhotoMainWindow::onCloseRequested);
}

// The order matters to listeners: closeClicked() comes first, then the veto hook, then the close
// itself. close() returns false when the close event was ignored, and the program then keeps
// running.
void PhotoMainWindow::onCloseRequested()
{
    emit closeClicked();
    beforeClose();
    if (close())
        QCoreApplication::exit(0);
}

void PhotoMainWindow::detachInputMethod()
{
    // No per-window input context to detach here: the window just takes the keyboard focus.
    setFocus();
}

quint32 PhotoMainWindow::messageHandle() const
{
    // internalWinId() reads the handle without creating one, whereas winId() would force a native
    // window into being. The attribute tells whether the widget has been created yet.
    return testAttribute(Qt::WA_WState_Created) ? quint32(internalWinId()) : 0;
}

void PhotoMainWindow::onSkinChanged()
{
    update();
    emit signals_skinChanged();
}

void PhotoMainWindow::onMinimize()
{
    showMinimized();
}

// Works as a toggle, shared by the title bar button, the double click on the caption and the
// system menu.
void PhotoMainWindow::onMaximize()
{
    PSettings &settings = m_context.settings();
    if (isMaximized()) {
        showNormal();
        // A valid stored rectangle overrides the place showNormal() goes back to; an invalid one,
        // such as a default QRect, leaves that place alone.
        if (m_restoreGeometry.isValid()) {
            setGeometry(m_restoreGeometry);
            raise();
            settings.setRestoreGeometry(m_restoreGeometry, true);
        }
    } else {
        showMaximized();
    }
    // The state is read back from the widget after the switch, so the setting holds what the
    // window reports.
    settings.setWindowMaximized(isMaximized(), false);
}

void PhotoMainWindow::triggerCloseMainWindow(bool)
{
    close();
}

void PhotoMainWindow::triggerSettings(bool)
{
}

void PhotoMainWindow::triggerUseHelp(bool checked)
{
    if (m_servicePages)
        m_servicePages->triggerUseHelp(checked);
}

void PhotoMainWindow::triggerFeedback(bool checked)
{
    if (m_servicePages)
        m_servicePages->triggerFeedback(checked);
}

void PhotoMainWindow::triggerChangeSkinBlack(bool)
{
    ChangeSkin(kDarkSkinName);
    // Both skins use the same shadow colour and differ in alpha: 122 of 255, about 48 percent,
    // here, and 51, or 20 percent, for the default skin.
    m_shadow->setShadowColor(QColor(13, 13, 13, 122));
}

void PhotoMainWindow::triggerChangeSkinWhtie(bool)
{
    ChangeSkin(QString());
    m_shadow->setShadowColor(QColor(13, 13, 13, 51));
}

void PhotoMainWindow::ChangeSkin(const QString &skinName)
{
    PHOTO_TRACE_FUNCTION();
    PhotoSkinHost &skin = m_context.skin();
    const QStringList skins = QDir(skin.skinsFolderPath(0))
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    // The empty name needs no folder, as it stands for the default skin. Any other name must match
    // a folder name exactly, including case.
    const bool offered = skinName.isEmpty() || skins.contains(skinName);
    if (!offered) {
        update();
        return;
    }
    // Widgets ask the settings which skin is on while they restyle, so the name is stored before
    // the skin goes out to them; a skin that failed to load must not become the one the next
    // start tries, so the name it replaced comes back then.
    PSettings &settings = m_context.settings();
    const QString previous = settings.skin();
    settings.setSkin(skinName);
    if (skin.changeSkin(skinName))
        onSkinChanged();
    else
        settings.setSkin(previous);
    update();
}

bool PhotoMainWindow::windowMessage(quint32 tag, const QByteArray &bytes, quint8 *reply)
{
    // Foreign tags leave the reply untouched and return false, so an override can tell that the
    // message is still open.
    if (tag != kOpenPathTag)
        return false;
    *reply = kOpenPathHandled;
    emit imageFilePathChanged(ForwardedRequest::decode(bytes));
    // Queued, so that the window is restored from the event loop after this call has returned its
    // answer.
    if (isMinimized())
        QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    return true;
}

void PhotoMainWindow::listenForMessages()
{
    const quint32 handle = messageHandle();
    // Nothing is done without a handle, or when the receiver is already bound to this one.
    if (handle == 0 || handle == m_listeningHandle)
        return;
    // The handle is remembered only on success, so a failed attempt is repeated at the next handle
    // change.
    if (m_receiver->listen(handle))
        m_listeningHandle = handle;
}

bool PhotoMainWindow::event(QEvent *event)
{
    // Messages are addressed to the native handle, so the window answers on it as soon as it
    // has one and follows it when it is replaced.
    if (event->type() == QEvent::WinIdChange)
        listenForMessages();
    return KMainWindow::event(event);
}

void PhotoMainWindow::paintEvent(QPaintEvent *event)
{
    if (!isFramePaintSuppressed() && !isMaximized()) {
        QPainter painter(this);
        painter.setPen(QColor(8, 14, 23, 51));
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its line. At a factor of 1 the inset is 0.5, which puts a one
        // pixel line fully on the outermost pixels; without it, half would fall outside the
        // window.
        const qreal inset = 0.5 * dpiScaleFactor();
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
    KMainWindow::paintEvent(event);
}

void PhotoMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        update();
        // repaint() draws at once, while update() alone would wait for the event loop.
        repaint();
        event->ignore();
        // Once the restore or maximise has taken effect, its geometry is the one to keep.
        QMetaObject::invokeMethod(this, &PhotoMainWindow::onStateApplied, Qt::QueuedConnection);
    }
    KMainWindow::changeEvent(event);
}

void PhotoMainWindow::onStateApplied()
{
    // Saved before the signal goes out, so that slots reading the settings find the new geometry.
    saveLastGeometry();
    emit signals_resizeWindow();
}

bool PhotoMainWindow::isOnCaption(const QPoint &globalPos) const
{
    // The same question the press that moves the window asks: does the widget there call
    // itself caption?
    long answer = 0;
    // The answer counts only when hitTest() also returns true. The cast is needed because this
    // method is const and the call takes a plain pointer.
    return skin::KSApplication::hitTest(const_cast<PhotoMainWindow *>(this), globalPos, nullptr,
                                        &answer)
        && answer == skin::KSApplication::kHitCaption;
}

void PhotoMainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isOnCaption(event->globalPos())) {
        onMaximize();
        event->accept();
        return;
    }
    KMainWindow::mouseDoubleClickEvent(event);
}

void PhotoMainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isSysMenuSuppressed() && isOnCaption(event->globalPos())) {
        showSysMenu(event->globalPos());
        event->accept();
        return;
    }
    KMainWindow::contextMenuEvent(event);
}

void PhotoMainWindow::showSysMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    populateSysMenu(&menu);
    // exec() blocks in its own event loop until the menu closes, so the menu can live on the
    // stack.
    menu.exec(globalPos);
}

void PhotoMainWindow::populateSysMenu(QMenu *menu)
{
    // Read once while the menu is filled; a menu kept longer would not follow later state changes.
    const bool maximized = isMaximized();
    QAction *restore = menu->addAction(tr("Restore"), this, &QWidget::showNormal);
    QAction *move = menu->addAction(tr("Move"), this, [this] {
        // The native window may not exist yet. When it does, the window system takes over the
        // move.
        if (windowHandle())
            windowHandle()->startSystemMove();
    });
    QAction *size = menu->addAction(tr("Size"), this, [this] {
        // A menu entry gives no edge to drag, so the lower right corner is used and the top left
        // stays in place.
        if (windowHandle())
            windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    });
    QAction *minimize = menu->addAction(tr("Minimize"), this, &PhotoMainWindow::onMinimize);
    QAction *maximize = menu->addAction(tr("Maximize"), this, &PhotoMainWindow::onMaximize);
    menu->addSeparator();
    QAction *closeAction = menu->addAction(tr("Close"), this, &QWidget::close);
    // A maximised window offers Restore but not Move, Size or Maximize; otherwise it is the
    // reverse. Maximize calls the toggle, so disabling it while maximised also keeps that entry
    // from restoring the window.
    restore->setEnabled(maximized);
    move->setEnabled(!maximized);
    size->setEnabled(!maximized);
    minimize->setEnabled(true);
    maximize->setEnabled(!maximized);
    menu->setDefaultAction(closeAction);
}
