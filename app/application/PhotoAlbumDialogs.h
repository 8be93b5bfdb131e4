#pragma once

#include "foundation/services/AlbumDialogs.h"

class PLoginManager;
class ShellAccess;

// The album dialogs of the program for the foundation's album prompts. The migration notice
// ends when the user logs out; the beginner guide shows without blocking and deletes itself when
// it closes. The agreement dialog is not built yet: none is made.
class PhotoAlbumDialogs : public AlbumDialogs
{
public:
    PhotoAlbumDialogs(PLoginManager &login, const ShellAccess &shell);

    std::unique_ptr<UserAgreementDialog> createUserAgreementDialog(QWidget *parent) override;
    int runOldBackupPhotoMoveDialog(QWidget *parent) override;
    void showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                              QWidget *parent) override;

private:
    PLoginManager &m_login;
    const ShellAccess &m_shell;
};
