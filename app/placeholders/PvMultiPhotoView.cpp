#include "app/placeholders/PvMultiPhotoView.h"

PvMultiPhotoView::PvMultiPhotoView(PMultiControl *, QWidget *parent)
    : QWidget(parent)
{
}

bool PvMultiPhotoView::initView()
{
    return true;
}

void PvMultiPhotoView::showPath(const QString &, bool)
{
}

void PvMultiPhotoView::showTip(const QString &, bool)
{
}

void PvMultiPhotoView::refreshTip()
{
}

bool PvMultiPhotoView::isDialogOpen() const
{
    return !m_openDialog.isNull();
}

void PvMultiPhotoView::setOpenDialog(QObject *dialog)
{
    m_openDialog = dialog;
}

DirListPaneAccess *PvMultiPhotoView::dirListPane() const
{
    return nullptr;
}

QWidget *PvMultiPhotoView::dirListWidget() const
{
    return nullptr;
}
