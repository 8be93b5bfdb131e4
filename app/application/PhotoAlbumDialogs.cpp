#include "app/application/PhotoAlbumDialogs.h"

#include "account/login/PLoginManager.h"
#include "actions/dialogs/PBeginnerGuideTip.h"
#include "actions/dialogs/POldBackupPhotoMoveDlg.h"
#include "foundation/services/UserAgreementDialog.h"

PhotoAlbumDialogs::PhotoAlbumDialogs(PLoginManager &login, const ShellAccess &shell)
    : m_login(login)
    , m_shell(shell)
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

void PhotoAlbumDialogs::showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                                             QWidget *parent)
{
    auto *guide = new PBeginnerGuideTip(m_shell, first, second, parent);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->show();
}
