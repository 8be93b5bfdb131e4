/*
 * Decides whether the user must be asked something before cloud album work, and opens the dialogs
 * when so. The small helpers read the installed services at each call: an absent login or
 * agreement service reads as not logged in or not agreed, and a missing main window becomes a null
 * dialog parent. The agreement and old-backup questions run modally and are answered before the
 * function returns.
 */
#include "foundation/settings/AlbumPrompts.h"

#include "foundation/services/AlbumDialogs.h"
#include "foundation/services/CloudAlbumAgreement.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/LoginState.h"
#include "foundation/services/MultiWindowAccess.h"
#include "foundation/services/PhotoViewAccess.h"
#include "foundation/services/ShellAccess.h"
#include "foundation/services/UserAgreementDialog.h"
#include "foundation/settings/BrowserSettings.h"

#include <QWidget>

namespace MultiHelper {

namespace {
MultiWindowAccess *mainWindow()
{
    const ShellAccess *shell = HelperServices::current().shell;
    return shell ? shell->currentMultiWindow() : nullptr;
}

QWidget *mainWindowWidget()
{
    const MultiWindowAccess *window = mainWindow();
    return window ? window->widget() : nullptr;
}

PhotoViewAccess *photoView()
{
    const MultiWindowAccess *window = mainWindow();
    return window ? window->photoView() : nullptr;
}

bool isLoggedIn()
{
    const LoginState *login = HelperServices::current().login;
    return login && login->isLogined();
}

bool hasAgreed()
{
    const CloudAlbumAgreement *cloud = HelperServices::current().cloud;
    return cloud && cloud->userAgreementState().agreed;
}

// The dialog is destroyed before the answer is returned.
bool askForAgreement(bool forBackup, const QString &source, PhotoViewAccess *view)
{
    AlbumDialogs *dialogs = HelperServices::current().dialogs;
    const std::unique_ptr<UserAgreementDialog> dialog
        = dialogs ? dialogs->createUserAgreementDialog(mainWindowWidget()) : nullptr;
    if (!dialog)
        return false;
    dialog->setForBackup(forBackup);
    if (!source.isEmpty())
        dialog->setSource(source);
    // Registered before exec(), whose nested event loop may deliver another request;
    // ensureCloudAgreement() then finds a dialog open and returns false.
    if (view)
        view->setOpenDialog(dialog->dialogObject());
    // Acceptance is read again from the cloud service: a result of 1 with the state still not
    // agreed counts as false.
    return dialog->exec() == 1 && hasAgreed();
}
} // namespace

bool ensureCloudAgreement(bool askUser, bool forBackup, const QString &source)
{
    if (!isLoggedIn()) {
        // login() returns before the outcome is known, so the caller gets false now and has to ask
        // again after the login.
        LoginState *login = HelperServices::current().login;
        if (askUser && login)
            login->login(0);
        return false;
    }
    if (hasAgreed())
        return true;
    if (!askUser)
        return false;
    PhotoViewAccess *view = photoView();
    if (view && view->isDialogOpen())
        return false;
    return askForAgreement(forBackup, source, view);
}

void showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second)
{
    if (!first || !second || !first->isVisible() || !second->isVisible())
        return;
    const PhotoViewAccess *view = photoView();
    if (!view || !view->dirListPane())
        return;
    if (isBeginnerGuideTipShown())
        return;
    if (AlbumDialogs *dialogs = HelperServices::current().dialogs)
        dialogs->showBeginnerGuideTip(first, second, mainWindowWidget());
}

bool promptOldBackupPhotoMove(const QString &userId)
{
    const LoginState *login = HelperServices::current().login;
    // login is not null past isLoggedIn(), which tests the same pointer.
    if (!isLoggedIn() || login->userId() != userId)
        return false;
    if (userId.isEmpty() || !hasOldBackupSettings(userId))
        return true;
    const HelperServices &services = HelperServices::current();
    if (!services.dialogs)
        return false;
    const int answer = services.dialogs->runOldBackupPhotoMoveDialog(mainWindowWidget());
    // Answer 1 passes move as true and 2 passes it as false; with any other value, such as after
    // closing the dialog, the cloud service is not called.
    if ((answer == 1 || answer == 2) && services.cloud)
        services.cloud->historyBackupMove(userId, answer == 1);
    return false;
}

} // namespace MultiHelper
