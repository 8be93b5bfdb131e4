#pragma once

#include "foundation/services/AlbumDialogs.h"

#include <functional>

class AgreementConsent;
class PLoginManager;
class ShellAccess;
class WebViewContainerFactory;

// The album dialogs of the program for the foundation's album prompts. The agreement dialog shows
// the agreement page in a web view of the factory and records consent through the consent calls;
// the migration notice ends when the user logs out; the beginner guide shows without blocking and
// deletes itself when it closes.
class PhotoAlbumDialogs : public AlbumDialogs
{
public:
    struct Services
    {
        PLoginManager &login;
        const ShellAccess &shell;
        AgreementConsent &consent;
        WebViewContainerFactory &webViews;
        // Shows a hint in the main window's picture view.
        std::function<void(const QString &)> showTip;
    };

    explicit PhotoAlbumDialogs(Services services);

    std::unique_ptr<UserAgreementDialog> createUserAgreementDialog(QWidget *parent) override;
    int runOldBackupPhotoMoveDialog(QWidget *parent) override;
    void showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                              QWidget *parent) override;

private:
    Services m_services;
};
