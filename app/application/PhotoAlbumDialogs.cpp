#include "app/application/PhotoAlbumDialogs.h"

#include "account/login/PLoginManager.h"
#include "actions/dialogs/POldBackupPhotoMoveDlg.h"
#include "foundation/core/LogFacade.h"
#include "foundation/services/UserAgreementDialog.h"

PhotoAlbumDialogs::PhotoAlbumDialogs(PLoginManager &login)
    : m_login(login)
{
}

std::unique_ptr<UserAgreementDialog> PhotoAlbumDialogs::createUserAgreementDialog(QWidget *)
{
    return nullptr;
}

int PhotoAlbumDialogs::runOldBackupPhotoMoveDialog(QWidget *parent)
{
    POldBackupPhotoMoveDlg dialog(parent);
    QObject::connect(&m_login, &PLoginManager::logouted, &dialog,
                     &POldBackupPhotoMoveDlg::onLogouted);
    return dialog.exec();
}

void PhotoAlbumDialogs::showBeginnerGuideTip(QPointer<QWidget>, QPointer<QWidget>, QWidget *)
{
    logWriteFmt(3, "", 0, "PhotoAlbumDialogs::showBeginnerGuideTip", "photo",
                "no beginner guide yet", kLogEnd);
}
