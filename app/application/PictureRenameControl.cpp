/*
 * Connects one rename dialog to the controller and the plug-in manager. openDialog() makes the
 * control and the dialog and ties their lifetimes together; the dialog then works through the
 * RenameControl interface.
 */
#include "app/application/PictureRenameControl.h"

#include "actions/dialogs/PvRenameWidget.h"
#include "app/controller/PMultiControl.h"
#include "app/plugins/PhotoPluginManager.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "image/model/ImageWrapper.h"

namespace {

// The one kind openBatchTool() accepts.
constexpr int kBatchRenameTool = 1;

} // namespace

PictureRenameControl::PictureRenameControl(PMultiControl &control, PhotoPluginManager &plugins,
                                           const QSharedPointer<ImageWrapper> &picture)
    : m_control(control)
    , m_plugins(plugins)
    , m_picture(picture)
{
}

void PictureRenameControl::openDialog(PMultiControl &control, PhotoPluginManager &plugins,
                                      PSettings &settings, QWidget *parent,
                                      const QSharedPointer<ImageWrapper> &picture)
{
    if (!picture)
        return;
    // The dialog's constructor needs the control, so the control is made first without a parent
    // and given to the dialog afterwards.
    auto *renameControl = new PictureRenameControl(control, plugins, picture);
    auto *dialog = new PvRenameWidget(*renameControl, settings, parent);
    renameControl->setParent(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Closing deletes the dialog and, as its child, the control. show() does not wait for that, so
    // openDialog() returns while the dialog is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->loadFileName();
    dialog->show();
}

void PictureRenameControl::notifyImageChanged(QSharedPointer<ImageWrapper> picture)
{
    m_control.notifyImageChanged(picture);
}

bool PictureRenameControl::openBatchTool(int kind)
{
    PhotoAppInfo entry;
    // The kind is tested first, so the app list is searched only for the batch tool. False means
    // nothing was launched.
    if (kind != kBatchRenameTool || !m_plugins.getAppInfo(QStringLiteral("Batch Rename"), &entry))
        return false;
    // The picture is dereferenced here; openDialog() has already turned a null one away.
    m_control.launchAppEntry(entry, QStringLiteral("rename"), m_picture->filePath());
    return true;
}
