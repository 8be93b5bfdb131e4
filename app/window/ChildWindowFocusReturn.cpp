#include "app/window/ChildWindowFocusReturn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

ChildWindowFocusReturn::ChildWindowFocusReturn(QWidget &mainWindow, QShortcut &escape,
                                               std::function<void()> focusPage)
    : QObject(&mainWindow)
    , m_mainWindow(mainWindow)
    , m_escape(escape)
    , m_focusPage(std::move(focusPage))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &ChildWindowFocusReturn::onFocusWindowChanged);
}

bool ChildWindowFocusReturn::isEscapeArmed() const
{
    return !m_escapeHeldBack;
}

bool ChildWindowFocusReturn::isChildWindow(const QWidget *widget) const
{
    if (!widget || widget == &m_mainWindow || !widget->isWindow())
        return false;
    // isAncestorOf stops at the child's own window.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent == &m_mainWindow)
            return true;
    }
    return false;
}

void ChildWindowFocusReturn::onFocusWindowChanged(QWindow *window)
{
    QWidget *widget = nullptr;
    for (QWidget *topLevel : QApplication::topLevelWidgets()) {
        if (window && topLevel->windowHandle() == window)
            widget = topLevel;
    }
    if (!isChildWindow(widget) || m_watched.contains(widget))
        return;
    // A short-lived window (the waiting tip of a quick delete) can be gone before the system
    // hands it the focus.
    if (!widget->isVisible()) {
        returnFocusLater(widget);
        return;
    }
    m_watched.removeAll(nullptr);
    m_watched.append(widget);
    widget->installEventFilter(this);
}

bool ChildWindowFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()
        && m_watched.contains(static_cast<QWidget *>(watched))) {
        auto *child = static_cast<QWidget *>(watched);
        m_watched.removeAll(child);
        child->removeEventFilter(this);
        returnFocusLater(child);
    } else if (m_escapeHeldBack) {
        // A shortcut takes its key before the key press is sent, so its override is what shows.
        const bool keyEvent
            = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        const bool otherKey = keyEvent && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape;
        const bool click = event->type() == QEvent::MouseButtonPress;
        if ((otherKey || click) && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == &m_mainWindow)
            armEscape();
    }
    return QObject::eventFilter(watched, event);
}

void ChildWindowFocusReturn::returnFocusLater(QWidget *closedChild)
{
    // After the hide is done: a child that opens another window in its place keeps it.
    QPointer<QWidget> closed(closedChild);
    QMetaObject::invokeMethod(
        this, [this, closed] { returnFocus(closed); }, Qt::QueuedConnection);
}

void ChildWindowFocusReturn::returnFocus(QWidget *closedChild)
{
    const QWindow *focused = QGuiApplication::focusWindow();
    const bool heldByClosed = !focused || !focused->isVisible()
        || (closedChild && closedChild->windowHandle() == focused);
    const bool mainFocused = focused && focused == m_mainWindow.windowHandle();
    if (!m_mainWindow.isVisible() || (!heldByClosed && !mainFocused)
        || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    m_mainWindow.activateWindow();
    if (m_focusPage)
        m_focusPage();
    if (!m_escapeHeldBack) {
        m_escapeHeldBack = true;
        m_escape.setEnabled(false);
        // Watched only while Escape is held back: the first click or other key re-arms it.
        qApp->installEventFilter(this);
    }
}

void ChildWindowFocusReturn::armEscape()
{
    m_escapeHeldBack = false;
    m_escape.setEnabled(true);
    qApp->removeEventFilter(this);
}
