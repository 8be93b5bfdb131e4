/*
 * Creates the album dialogs from the services given at construction. The agreement dialog is
 * handed to the caller, the move notice runs here until it closes, and the guide is left on screen
 * on its own. Most services are held as references, so they must outlive this object.
 */
#include "app/application/PhotoAlbumDialogs.h"

#include "account/login/PLoginManager.h"
#include "actions/dialogs/PBeginnerGuideTip.h"
#include "actions/dialogs/POldBackupPhotoMoveDlg.h"
#include "actions/dialogs/PUserAgreementDlg.h"

PhotoAlbumDialogs::PhotoAlbumDialogs(Services services)
    : m_services(std::move(services))
{
}

std::unique_ptr<UserAgreementDialog> PhotoAlbumDialogs::createUserAgreementDialog(QWidget *parent)
{
    return std::make_unique<PUserAgreementDlg>(m_services.consent, m_services.webViews,
                                               m_services.showTip, parent);
}

int PhotoAlbumDialogs::runOldBackupPhotoMoveDialog(QWidget *parent)
{
    POldBackupPhotoMoveDlg dialog(parent);
    // exec() spins its own event loop, so a logout can reach the dialog while this call blocks.
    QObject::connect(&m_services.login, &PLoginManager::logouted, &dialog,
                     &POldBackupPhotoMoveDlg::onLogouted);
    return dialog.exec();
}

void PhotoAlbumDialogs::showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                                             QWidget *parent)
{
    auto *guide = new PBeginnerGuideTip(m_services.shell, first, second, parent);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->show();
}
