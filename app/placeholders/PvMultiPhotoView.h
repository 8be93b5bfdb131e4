#pragma once

#include "foundation/services/PhotoViewAccess.h"

#include <QPointer>
#include <QWidget>

class PMultiControl;
class QWidget;

// Placeholder for the browsing view: an empty area below the title bar. It has no panes, so it
// shows no folder, no hint and no dialog; initView reports success so that the window's
// request handling runs through to the view, and the first one starts the controller's delayed
// start 100 ms later.
class PvMultiPhotoView : public QWidget, public PhotoViewAccess
{
    Q_OBJECT

public:
    PvMultiPhotoView(PMultiControl *control, QWidget *parent);

    bool initView();
    void showPath(const QString &path, bool uploadNow);
    void showTip(const QString &text, bool startTimer);
    void refreshTip();
    bool isDialogOpen() const override;
    void setOpenDialog(QObject *dialog) override;
    // The folder pane; there is none yet.
    QWidget *dirListWidget() const;
    DirListPaneAccess *dirListPane() const override;

private:
    QPointer<QObject> m_openDialog;
    QPointer<PMultiControl> m_control;
    bool m_initialised = false;
};
