/*
 * Builds a bare QWidget; the controller and position arguments are ignored.
 */
#include "app/titlebar/PvLoginButton.h"

PvLoginButton::PvLoginButton(QObject *, int, QWidget *parent)
    : QWidget(parent)
{
}
