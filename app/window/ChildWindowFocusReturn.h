#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QShortcut;
class QWidget;
class QWindow;

// Gives the keyboard back to the main window when one of its child windows (a dialog, the
// waiting tip, the picture information window) closes while it held it: the system leaves the
// focus with the closed window or with no window of the program, and the main window's
// shortcuts only work while it is active. Once the focus fell back this way, Escape does not
// close the main window until the user clicks or types another key in it: the Escape that closed
// the child, held or pressed again, is not taken as a wish to quit. GUI thread only.
class ChildWindowFocusReturn : public QObject
{
    Q_OBJECT

public:
    // focusPage gives the keyboard to the main window's page once it is active again.
    ChildWindowFocusReturn(QWidget &mainWindow, QShortcut &escape, std::function<void()> focusPage);

    // Whether Escape closes the main window now.
    bool isEscapeArmed() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFocusWindowChanged(QWindow *window);
    void returnFocusLater(QWidget *closedChild);
    void returnFocus(QWidget *closedChild);
    void armEscape();
    bool isChildWindow(const QWidget *widget) const;

    QWidget &m_mainWindow;
    QShortcut &m_escape;
    std::function<void()> m_focusPage;
    // The child windows that held the keyboard and have not closed since.
    QList<QPointer<QWidget>> m_watched;
    bool m_escapeHeldBack = false;
};
