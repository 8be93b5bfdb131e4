#include "app/frame/KMainWindow.h"

#include <QEvent>

KMainWindow::KMainWindow(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinMaxButtonsHint)
{
}

bool KMainWindow::event(QEvent *event)
{
    // The edge is drawn only while the window is not maximised, so a state change repaints it.
    if (event->type() == QEvent::WindowStateChange)
        update();
    return QWidget::event(event);
}
