#pragma once

#include "foundation/services/AlbumDialogs.h"

class PLoginManager;

// The album dialogs of the program for the foundation's album prompts. The migration notice is
// the real one and ends when the user logs out; the agreement dialog and the beginner guide are
// not built yet: no agreement dialog is made and the guide only logs that it was asked for.
class PhotoAlbumDialogs : public AlbumDialogs
{
public:
    explicit PhotoAlbumDialogs(PLoginManager &login);

    std::unique_ptr<UserAgreementDialog> createUserAgreementDialog(QWidget *parent) override;
    int runOldBackupPhotoMoveDialog(QWidget *parent) override;
    void showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                              QWidget *parent) override;

private:
    PLoginManager &m_login;
};
