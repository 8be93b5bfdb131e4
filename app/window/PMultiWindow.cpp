/*
 * Runs the main window from set-up to quit. initView builds the commands, the title bar and the
 * view, places the window and opens the first path; requests from later launches arrive through
 * windowMessage and end in the same view. Moves and resizes restart one timer that writes the
 * window's state when they pause, while state changes and closing save directly. A requested tab
 * waits in m_pendingTab until the first show or a forwarded request tries it.
 */
#include "app/window/PMultiWindow.h"

#include "app/application/PhotoContext.h"
#include "app/application/PhotoSkinHost.h"
#include "app/controller/PMultiControl.h"
#include "app/instance/ForwardedRequest.h"
#include "app/titlebar/PMultiTitleBar.h"
#include "app/window/BrowserWorld.h"
#include "app/window/ChildWindowFocusReturn.h"
#include "app/window/WindowPlacement.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/PvMiddleWidget.h"
#include "cloud/manager/PvCloudMgr.h"
#include "foundation/core/PCommand.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/CommandLineParsing.h"
#include "foundation/settings/GridMetrics.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/KAccountSdkProxy.h"
#include "platform/suite/KCoreApplication.h"
#include "skin/widgets/PShortcut.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Counted from the last move or resize, since each one restarts the timer: events at 0, 100 and
// 200 ms give one save at 450 ms.
constexpr int kStateSaveDelayMs = 250;

// The placement inputs of this desktop. No other program's window placement can be read here,
// so there is no window to cascade from.
WindowPlacement::Input placementInput(const QRect &saved)
{
    WindowPlacement::Input input;
    input.saved = saved;
    // Without a primary screen the area fields keep their defaults.
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary) {
        input.availableArea = primary->availableGeometry();
        input.defaultScreen = primary->geometry();
        input.virtualScreen = primary->virtualSize();
    }
    for (QScreen *screen : QGuiApplication::screens())
        input.screens << screen->geometry();
    input.cascadeStep = dpiScaled(30);
    return input;
}
} // namespace

PMultiWindow::PMultiWindow(PhotoContext &context, QWidget *parent)
    : PhotoMainWindow(context, parent)
{
    m_isLumigridWindow = true;
    setShadowVisible(true);
    m_stateSaveTimer.setSingleShot(true);
    m_stateSaveTimer.setInterval(kStateSaveDelayMs);
    connect(&m_stateSaveTimer, &QTimer::timeout, this, &PMultiWindow::saveWindowState);
}

// Defined here because the header only forward-declares BrowserWorld, and unique_ptr needs the
// complete type to delete it.
PMultiWindow::~PMultiWindow() = default;

void PMultiWindow::initView(PMultiControl *controller, const QString &firstFile,
                            const QString &source)
{
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &PMultiControl::viewDelayInit, this, &PMultiWindow::onDelayInit);
    createActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *titleBar = new PMultiTitleBar(m_context, controller, this);
    m_titleBar = titleBar;
    titleBar->initUI();
    connectTitleBar(titleBar);
    layout->addWidget(titleBar);
    // The services must exist before the view that is built from them, and setView then gives the
    // menus that view. The login is read here, so a later setBrowserLogin has no effect on this
    // object.
    m_browserWorld = std::make_unique<BrowserWorld>(m_context, controller, m_browserLogin,
                                                    *PvCloudMgr::instance());
    m_view = new PvMultiPhotoView(m_browserWorld->services(), this);
    m_browserWorld->setView(m_view);
    layout->addWidget(m_view);

    m_background = m_context.skin().skinPixmap(QStringLiteral("background/white"));
    placeWindow();
    setWindowTitle(tr("Ovra Photo Manager"));
    if (m_controller)
        m_controller->createShortcuts(m_view);

    // The signals are connected before showPath, so that the middle widget already listens when
    // the first path opens.
    if (m_view && m_view->initView()) {
        m_view->setProperty("show_in", true);
        connect(this, &PhotoMainWindow::imageFilePathChanged, m_view->middleWidget(),
                &PvMiddleWidget::onImageFilePathChanged, Qt::UniqueConnection);
        if (m_controller) {
            m_controller->setProperty("multiSource", source);
            connect(m_controller, &PImageControl::imageinfoChanged, m_view->middleWidget(),
                    &PvMiddleWidget::onImageInfoChanged);
        }
        const bool upload = source == QLatin1String("photo_rightclick")
            || source == QLatin1String("photo_floatToolbar");
        m_view->showPath(firstFile, upload);
    }
    // This shows the window at once and so runs showEvent from inside initView. A tab meant for
    // the first show must therefore be set before initView is called.
    if (m_context.settings().isWindowMaximized())
        showMaximized();
    const int viewWidth = m_view ? m_view->minimumWidth() : 0;
    // The view's minimum includes the folder pane at its current width; this swaps that share for
    // dirListPaneWidth. With a minimum of 900, a current pane of 300 and a pane width of 240, the
    // result is 840. Without a view the sum can fall below zero, hence the qMax.
    const int width
        = viewWidth - MultiHelper::dirListPaneCurrentWidth() + MultiHelper::dirListPaneWidth();
    setMinimumSize(qMax(0, width), dpiScaled(400));
    // Until this is set, changeEvent saves nothing, so the activation and state changes of the
    // set-up do not overwrite the stored state.
    m_initialized = true;
}

void PMultiWindow::placeWindow()
{
    PSettings &settings = m_context.settings();
    const QRect placed = WindowPlacement::place(placementInput(settings.lastGeometry()));
    // Kept aside and put back below, so that nothing the placement triggers can replace the
    // remembered restore geometry.
    const QRect remembered = m_restoreGeometry;
    if (settings.isWindowMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setGeometry(placed);
    m_restoreGeometry = remembered;
    settings.setRestoreGeometry(m_restoreGeometry, false);
}

void PMultiWindow::createActions()
{
    struct Binding
    {
        int id;
        void (PhotoMainWindow::*slot)(bool);
    };
    // The slots are named through the base class, but a pointer to a virtual method still calls
    // the override: command 69 ends in this class's triggerSettings.
    const Binding bindings[] = {
        { 30, &PhotoMainWindow::triggerCloseMainWindow },
        { 69, &PhotoMainWindow::triggerSettings },
        { 38, &PhotoMainWindow::triggerFeedback },
        { 37, &PhotoMainWindow::triggerUseHelp },
        { 46, &PhotoMainWindow::triggerChangeSkinBlack },
        { 47, &PhotoMainWindow::triggerChangeSkinWhtie },
    };
    // The commands must be in the map before the shortcuts below ask for 30 and 69.
    for (const Binding &binding : bindings) {
        auto *command = new PCommand(this, binding.id);
        connect(command, &PCommand::triggered, this, binding.slot);
        m_commandMap.insert(binding.id, command);
        command->setEnabled(true);
    }
    auto *escape
        = new PShortcut(QKeySequence(Qt::Key_Escape), this, Qt::WindowShortcut, command(30));
    // Gets the Escape shortcut itself, because it disables it for a while after a child window
    // closes. The callback tests m_view when it runs, as the view does not exist yet at this
    // point.
    m_focusReturn = new ChildWindowFocusReturn(*this, *escape, [this] {
        if (m_view)
            m_view->focusVisiblePage();
    });
    new PShortcut(QKeySequence(Qt::Key_F10), this, Qt::WindowShortcut, command(69));
}

void PMultiWindow::openPicture(const QString &path)
{
    if (m_controller)
        m_controller->openPicture(path);
}

QString PMultiWindow::multiSource() const
{
    return m_controller ? m_controller->property("multiSource").toString() : QString();
}

QSize PMultiWindow::mainWindowSize() const
{
    return savedWindowSize(&m_context.settings());
}

QSize PMultiWindow::savedWindowSize(const PSettings *settings)
{
    // Without settings the size returned is invalid (-1 by -1), not zero.
    if (!settings)
        return QSize();
    if (settings->isWindowMaximized()) {
        QScreen *primary = QGuiApplication::primaryScreen();
        return primary ? primary->availableSize() : QSize();
    }
    return settings->lastGeometry().size();
}

void PMultiWindow::showTip(const QString &text)
{
    if (m_view)
        m_view->showTip(text, true);
}

void PMultiWindow::refreshTip()
{
    if (m_view)
        m_view->refreshTip();
}

void PMultiWindow::closeWindow()
{
}

void PMultiWindow::triggerSettings(bool)
{
    if (m_controller)
        m_controller->launchPhotoTool(QStringLiteral("settingsdialog"), QString(), QString());
}

void PMultiWindow::onDelayInit()
{
    // viewDelayInit may be emitted again; the input method is detached only the first time.
    if (m_delayInitDone)
        return;
    m_delayInitDone = true;
    detachInputMethod();
}

bool PMultiWindow::windowMessage(quint32 tag, const QByteArray &bytes, quint8 *reply)
{
    // A missing option or an empty file list gives empty strings, which handleOpenRequest accepts.
    // Only the first file is used, and the message still goes on to the base class, whose answer
    // is returned.
    if (tag == ForwardedRequest::kTag) {
        QHash<QString, QString> options;
        QStringList files;
        MultiHelper::parseCommandLine(ForwardedRequest::decode(bytes), &options, &files);
        handleOpenRequest(options.value(QStringLiteral("src")), files.value(0),
                          options.value(QStringLiteral("tab")));
    }
    return PhotoMainWindow::windowMessage(tag, bytes, reply);
}

void PMultiWindow::handleOpenRequest(const QString &source, const QString &firstFile,
                                     const QString &tab)
{
    if (m_view && m_view->initView() && m_controller) {
        m_view->setProperty("show_in", true);
        // Every second launch passes here; one connection opens a path once.
        connect(this, &PhotoMainWindow::imageFilePathChanged, m_view->middleWidget(),
                &PvMiddleWidget::onImageFilePathChanged, Qt::UniqueConnection);
        // The first non-empty source is kept; later requests do not replace it.
        if (m_controller->property("multiSource").toString().isEmpty())
            m_controller->setProperty("multiSource", source);
        // A file takes precedence over a tab: a request with both shows the file and ignores the
        // tab. With neither, showPath is called with an empty path.
        if (firstFile.isEmpty() && !tab.isEmpty()) {
            m_pendingTab = tab;
            tryGoToTab(false);
        } else {
            m_view->showPath(firstFile, source == QLatin1String("photo_rightclick"));
        }
    }
    // Runs even when the view could not be initialised, so a second launch still brings the window
    // up.
    bringToFront();
}

// Leaving the maximised state raises a state change, so changeEvent also stores the window as no
// longer maximised.
void PMultiWindow::bringToFront()
{
    // Restores a maximised or minimised window to its normal size, then raises it.
    showNormal();
    raise();
    activateWindow();
}

void PMultiWindow::tryGoToTab(bool waitForAutoLogin)
{
    if (m_pendingTab.isEmpty())
        return;
    photoLog(3, "PMultiWindow::tryGoToTab", "photo", "tab=%s", m_pendingTab);
    // "cloud" is the one tab handled here; any other name is dropped.
    if (m_pendingTab != QLatin1String("cloud")) {
        m_pendingTab.clear();
        return;
    }
    raise();
    activateWindow();
    const auto *frame = qobject_cast<KCoreApplication *>(QCoreApplication::instance());
    const Ledgergate::KAccountSdkProxy *sdk = frame ? frame->getAccountSDK() : nullptr;
    // Gives a pending automatic login one wait of 500 ms, then checks whatever the outcome. The
    // tab stays pending meanwhile.
    if (waitForAutoLogin && sdk && sdk->isNeedAutoLogin())
        QTimer::singleShot(500, this, &PMultiWindow::onCheckStartAndGotoCloudTab);
    else
        onCheckStartAndGotoCloudTab();
}

void PMultiWindow::onCheckStartAndGotoCloudTab()
{
    // Checked again because the tab may have been replaced or cleared during the wait.
    if (m_pendingTab != QLatin1String("cloud"))
        return;
    const char *function = "PMultiWindow::onCheckStartAndGotoCloudTab";
    const LoginState *login = HelperServices::current().login;
    if (!login || !login->isLogined()) {
        photoLog(3, function, "photo", "not login");
    } else if (!m_view || !m_view->sourcePane() || m_view->isDialogOpen()) {
        photoLog(3, function, "photo", "not match");
    } else {
        photoLog(3, function, "photo", "goToCloudTab");
        m_view->sourcePane()->gotoCloudPicture();
    }
    // Cleared on success and on refusal alike, so a request that finds nobody logged in is not
    // retried later.
    m_pendingTab.clear();
}

void PMultiWindow::showEvent(QShowEvent *event)
{
    PhotoMainWindow::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    QWidget *pane = m_view ? m_view->dirListWidget() : nullptr;
    // The pane is the timer's context, so the call is cancelled if the pane is destroyed within
    // the two seconds. On this path the pending tab is not tried.
    if (pane && !MultiHelper::isBeginnerGuideTipShown())
        QTimer::singleShot(2000, pane,
                           [pane] { QMetaObject::invokeMethod(pane, "tryToShowBeginnerGuide"); });
    else
        tryGoToTab(true);
}

void PMultiWindow::saveMaximizedState()
{
    m_context.settings().setWindowMaximized(isMaximized(), true);
}

void PMultiWindow::saveWindowState()
{
    // A direct call, as from closeEvent, makes a waiting timed save needless.
    m_stateSaveTimer.stop();
    saveNormalGeometry();
    saveMaximizedState();
    m_context.settings().setRestoreGeometry(m_restoreGeometry, false);
}

void PMultiWindow::closeEvent(QCloseEvent *event)
{
    emit siganls_closeWindow();
    // The controller can refuse the close; without one the window always closes.
    const bool mayClose = m_controller ? m_controller->closeWindow() : true;
    if (mayClose)
        event->accept();
    else
        event->ignore();
    // Saved even when the close is refused, and before quit ends the event loop.
    saveWindowState();
    if (mayClose)
        QCoreApplication::quit();
}

void PMultiWindow::moveEvent(QMoveEvent *event)
{
    // The first move is not treated as the user's and starts no save.
    if (m_firstMove)
        m_firstMove = false;
    else
        m_stateSaveTimer.start();
    if (isVisible())
        emit signals_moveReduceTips(pos());
    emit signals_moveWindow();
    QWidget::moveEvent(event);
}

void PMultiWindow::resizeEvent(QResizeEvent *event)
{
    if (isVisible()) {
        m_stateSaveTimer.start();
        const QSize old = event->oldSize();
        // Remembers the size before this resize at the window's present position: growing from
        // 1000x700 to 1200x700 at (50,40) stores (50,40) with 1000x700. An old size of -1 means
        // there was none before.
        if (event->size() != old && old.width() != -1 && old.height() != -1)
            m_restoreGeometry = QRect(geometry().topLeft(), old);
        emit signals_moveReduceTips(pos());
        emit signals_resizeWindow();
    }
    PhotoMainWindow::resizeEvent(event);
}

void PMultiWindow::changeEvent(QEvent *event)
{
    // Activation changes also arrive when the window loses focus; only gaining it saves the
    // geometry.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_initialized)
        saveNormalGeometry();
    if (event->type() == QEvent::WindowStateChange && m_initialized) {
        saveNormalGeometry();
        saveMaximizedState();
    }
    PhotoMainWindow::changeEvent(event);
}

void PMultiWindow::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, since a widget can have
        // only one active painter.
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Stays an empty brush, which fills nothing, when the skin is not dark and the background
        // picture is missing.
        QBrush brush;
        if (m_context.skin().isDarkSkinLoaded())
            brush = QColor(QStringLiteral("#222429"));
        else if (!m_background.isNull())
            brush = m_background.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Pushes the antialiased edges outside the window: with a grow of 1, an 800 pixel wide
        // window is filled from -1 over 802 pixels.
        const int grow = dpiScaled(1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawRect(rect().adjusted(-grow, -grow, grow, grow));
    }
    PhotoMainWindow::paintEvent(event);
}
