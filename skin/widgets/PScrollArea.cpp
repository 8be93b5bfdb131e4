#include "skin/widgets/PScrollArea.h"

#include <QEvent>
#include <QScrollBar>

PScrollArea::PScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    verticalScrollBar()->installEventFilter(this);
}

PScrollArea::~PScrollArea() = default;

bool PScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        m_userScrolled = 1;
    if (watched == verticalScrollBar()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_userScrolled = 1;
        // The scroll bar sits over content that may have set another cursor.
        setCursor(Qt::ArrowCursor);
    }
    return QScrollArea::eventFilter(watched, event);
}
