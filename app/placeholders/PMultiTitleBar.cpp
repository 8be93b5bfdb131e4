/*
 * Reserves a strip of fixed height, 48 passed through dpiScaled().
 */
#include "app/placeholders/PMultiTitleBar.h"

#include "platform/suite/DpiScale.h"

PMultiTitleBar::PMultiTitleBar(PMultiControl *, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(dpiScaled(48));
}

void PMultiTitleBar::initLayout()
{
}
