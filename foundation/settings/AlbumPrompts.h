#pragma once

#include <QPointer>
#include <QString>

class QWidget;

// The questions the browser asks before cloud album work, over the main window. GUI thread only:
// they open dialogs.
namespace MultiHelper {

// True when the logged-in user has accepted the current cloud album agreement, possibly just
// now in the agreement dialog. False without a login (one is started when askUser), when the
// user declines or closes the dialog, without askUser, and while another modal dialog is open.
bool ensureCloudAgreement(bool askUser, bool forBackup, const QString &source);

// Shows the album beginner guide over the two visible targets, once: the guide records that it
// was shown.
void showBeginnerGuideTip(QPointer<QWidget> first, QPointer<QWidget> second);

// Asks the logged-in user what to do with the pictures of the old automatic backup. True when
// nothing had to be asked; false when userId is not the logged-in user or after asking.
bool promptOldBackupPhotoMove(const QString &userId);

} // namespace MultiHelper
