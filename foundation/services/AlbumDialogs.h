#pragma once

#include <QPointer>
#include <memory>

class UserAgreementDialog;
class QWidget;

// The album dialogs the foundation helpers open.
class AlbumDialogs
{
public:
    virtual ~AlbumDialogs() = default;
    virtual std::unique_ptr<UserAgreementDialog> createUserAgreementDialog(QWidget *parent) = 0;
    // Runs the notice about the old automatic backup modally: 1 when the user chose to move the
    // pictures, 2 when not to, another value when it was closed otherwise.
    virtual int runOldBackupPhotoMoveDialog(QWidget *parent) = 0;
    // Shows the step-by-step album guide over the two targets; it records by itself that it has
    // been shown and is deleted when it closes.
    virtual void showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                                      QWidget *parent)
        = 0;
};
