#pragma once

#include <QString>

class QObject;

// The cloud album agreement dialog (a page with accept and decline).
class UserAgreementDialog
{
public:
    virtual ~UserAgreementDialog() = default;
    // Asked before an automatic backup: declining then shows the backup-failed notice.
    virtual void setForBackup(bool forBackup) = 0;
    virtual void setSource(const QString &source) = 0;
    // The dialog as the browsing view registers it while it is open.
    virtual QObject *dialogObject() = 0;
    // Runs modally: 1 after the user accepted, another value otherwise.
    virtual int exec() = 0;
};
