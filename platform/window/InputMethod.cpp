/*
 * Clears the input method attribute of a single widget.
 */
#include "platform/window/InputMethod.h"

#include <QWidget>

void disableInputMethod(QWidget *widget)
{
    if (widget)
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
}
