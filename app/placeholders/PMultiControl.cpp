/*
 * Answers the controller's calls without acting: closing is granted, and the other operations
 * ignore their arguments.
 */
#include "app/placeholders/PMultiControl.h"

PMultiControl::PMultiControl(QObject *parent)
    : QObject(parent)
{
}

bool PMultiControl::closeWindow()
{
    return true;
}

void PMultiControl::createShortcuts(QWidget *)
{
}

void PMultiControl::openPicture(const QString &)
{
}

void PMultiControl::launchPhotoTool(const QString &, const QString &, const QString &)
{
}
