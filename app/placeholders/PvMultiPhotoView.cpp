/*
 * Keeps two weak pointers and a start flag behind an otherwise empty widget. initView schedules
 * the controller's onDelayInit, setOpenDialog feeds isDialogOpen, the display calls do nothing and
 * the pane getters return null.
 */
#include "app/placeholders/PvMultiPhotoView.h"

#include "app/controller/PMultiControl.h"

#include <QTimer>

namespace {

// The controller finishes its start once the view's panes exist.
constexpr int kControllerDelayInitMs = 100;

} // namespace

PvMultiPhotoView::PvMultiPhotoView(PMultiControl *control, QWidget *parent)
    : QWidget(parent)
    , m_control(control)
{
}

bool PvMultiPhotoView::initView()
{
    // The controller is the timer's context, so the call is dropped if it is destroyed within the
    // delay.
    if (!m_initialised && m_control)
        QTimer::singleShot(kControllerDelayInitMs, m_control.data(), &PMultiControl::onDelayInit);
    m_initialised = true;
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
    // QPointer clears itself, so a destroyed dialog counts as closed.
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
