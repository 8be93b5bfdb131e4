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
    // The step-by-step album guide over the two targets, not yet shown; it records by itself
    // that it has been shown.
    virtual QWidget *createBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second,
                                            QWidget *parent)
        = 0;
};
