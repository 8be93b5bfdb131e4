#include "app/titlebar/PvVersionChangesLabel.h"

PvVersionChangesLabel::PvVersionChangesLabel(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void PvVersionChangesLabel::triggerShow()
{
}
