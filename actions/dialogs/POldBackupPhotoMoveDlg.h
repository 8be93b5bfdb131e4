#pragma once

#include "actions/dialogs/PvBaseTipsWidget.h"

class QLabel;

// Asks a user with automatic-backup records of the old form whether the old backup pictures
// move into the cloud album's new backup folder: exec() answers 1 to migrate, 2 not to (which
// pauses the backup) and 0 when the user logged out meanwhile. Escape does not dismiss it; it
// has no close button. Whoever creates it connects the login manager's logout to onLogouted.
class POldBackupPhotoMoveDlg : public PvBaseTipsWidget
{
    Q_OBJECT

public:
    explicit POldBackupPhotoMoveDlg(QWidget *parent);

    QLabel *textLabel() const { return m_textLabel; }

public slots:
    void onLogouted();

protected slots:
    void onOkBtnClicked();
    void onCancelBtnClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void updateSkin() override;

private:
    void buildWidgets();

    QLabel *m_textLabel = nullptr;
};
